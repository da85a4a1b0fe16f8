#pragma once

#include "host/host_object.h"
#include "platform/com/property_page.h"
#include "platform/com/stream.h"

/// The editor from its creation to its release, with the host object that it talks to. GUI thread.
class EditorPlugin {
public:
    /// Throws HostError.
    explicit EditorPlugin(PortDrivers drivers);
    ~EditorPlugin();

    HostObject& host() { return *m_host; }
    IVDServices& services() { return *m_services; }
    QString title() const { return m_title; }
    QSize pageSize() const { return m_pageSize; }

    /// The page fills `parent`, which must outlive this object.
    void showPage(QWidget* parent);
    void resizePage(const QSize& size);

    /// False if the editor refuses the stream.
    [[nodiscard]] bool load(Bytes stream);
    std::optional<Bytes> save();
    bool isModified();

private:
    void openPage();

    ComPtr<HostObject> m_host;
    ComPtr<IVDInitialise> m_component;
    ComPtr<IVDServices> m_services;
    ComPtr<IPersistStream> m_persistence;
    ComPtr<IPropertyPage> m_page;
    QString m_title;
    QSize m_pageSize;
};

/// On the very first start, when the editor has no ports in its settings yet, gives it these.
void offerFirstPorts(const PortIds& ports, const QString& name);
