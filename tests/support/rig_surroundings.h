#pragma once

#include "interfaces/client_services.h"
#include "interfaces/host_preferences.h"
#include "interfaces/preferences.h"
#include "platform/com/com_object.h"
#include "platform/transport/midi_transport.h"

#include <functional>
#include <mutex>

// What the host bridge gives a service, reduced to what a test wants to set and see. All but
// RecordingClientServices are safe from any thread.

/// A port pair of a host with one input and one output.
class RecordingPorts final : public TMIDIProxyInOut, public IMIDIPortAccessor {
public:
    static constexpr std::uint32_t InputNumber = 11;
    static constexpr std::uint32_t OutputNumber = 12;

    /// `peer`, if any, is given what is sent, on the sending thread and with the service's locks held.
    explicit RecordingPorts(std::function<void(ByteView)> peer = {});

    /// The ports that the host has. The pair starts out connected to them.
    const PortIds available{QUuid::createUuid(), QUuid::createUuid()};

    /// What was sent since the last call.
    std::vector<Bytes> takeSent();

    bool send(ByteView message) override;
    int deliver(ByteView, bool, bool) override { return 0; }
    QUuid portId(int direction) const override;
    int connectPorts(const PortIds& ports, int pairIndex) override;
    void setPassesChannelMessages(bool passes) override { m_passesChannelMessages = passes; }
    bool passesChannelMessages() const override { return m_passesChannelMessages; }

    QUuid portIdByText(const QString& text, bool output) const override { return portMap(output).key(text); }
    QString portTextById(const QUuid& id) const override { return portMap(id == available.output).value(id); }
    int portCount(bool) const override { return 1; }
    TSystemMIDIMap portMap(bool output) const override;

private:
    const std::function<void(ByteView)> m_peer;
    mutable std::mutex m_mutex;
    PortIds m_connected = available;
    std::vector<Bytes> m_sent;
    std::atomic<bool> m_passesChannelMessages = false;
};

/// The host's own preferences: each record is there once it has been written.
class StoredHostPreferences final : public ComObject<IVDPreferences> {
public:
    HRESULT GetPreference(const GUID& id, void* value, std::uint32_t size) override;
    HRESULT SetPreference(const GUID& id, const void* value, std::uint32_t size) override;

private:
    std::mutex m_mutex;
    QMap<QUuid, QByteArray> m_records;
};

class StoredPreferences final : public IPrefsQuery {
public:
    StoredHostPreferences host;
    /// Stands for the layout of the windows in the host's project.
    std::atomic<qint32> layout = 0;

    QVariant PQ_value(int key) override;
    QUuid PQ_portGuid(bool output) override;
    HRESULT PQ_setValue(int key, const QVariant& value) override;
    HRESULT PQ_hostPreferences(IVDPreferences** preferences) override;
    HRESULT PQ_save(QDataStream& stream) override;
    HRESULT PQ_load(QDataStream& stream) override;
    HRESULT PQ_saveLayout(QDataStream& stream) override;
    HRESULT PQ_loadLayout(QDataStream& stream) override;

private:
    std::mutex m_mutex;
    QMap<int, QVariant> m_values;
};

/// Notes the windows and commands that are asked for. It opens nothing.
class RecordingClientServices final : public IClientServices {
public:
    using Window = std::pair<QUuid, int>;

    std::vector<Window> opened;
    std::vector<QWidget*> closed;
    /// What CS_findEditor() finds and CS_openEditor() hands out.
    QMap<Window, QWidget*> editors;

    HRESULT CS_openEditor(const QUuid* guid, int index, QWidget** editor, const QRect*, bool) override;
    HRESULT CS_findEditor(const QUuid* guid, int index, QWidget** editor) override;
    HRESULT CS_closeEditor(QWidget* editor) override;

    HRESULT CS_workspace(QWidget**) override { return E_NOTIMPL; }
    HRESULT CS_addOnFolder(IGenericEditorPluginInterface*, QString*) override { return E_NOTIMPL; }
    HRESULT CS_findAddOn(const QUuid*, IGenericEditorPluginInterface**) override { return E_NOTIMPL; }
    HRESULT CS_reparentEditor(QWidget*, QWidget*, const QPoint*, bool) override { return E_NOTIMPL; }
    HRESULT CS_restoreLayout(bool) override { return E_NOTIMPL; }
    HRESULT CS_popupMenuByName(const QString&, QMenu**) override { return E_NOTIMPL; }
    HRESULT CS_popupMenuById(int, QMenu**) override { return E_NOTIMPL; }
    HRESULT CS_activeEditor(QWidget**) override { return E_NOTIMPL; }
    HRESULT CS_rescanMidiPorts() override { return E_NOTIMPL; }
    HRESULT CS_closeTopLevel() override { return E_NOTIMPL; }
    HRESULT CS_showHelp(const QString&) override { return E_NOTIMPL; }
    HRESULT CS_saveLayout(QDataStream&) override { return E_NOTIMPL; }
    HRESULT CS_loadLayout(QDataStream&) override { return E_NOTIMPL; }
    CompIVDInitialise* CS_owner() override { return nullptr; }
};
