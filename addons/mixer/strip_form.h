#pragma once

#include "addons/common/panel/controls.h"

#include <QWidget>

#include <span>

class IMemAPI;

/// What the channel strips and the master strip share: a background with a table of controls on it.
class StripForm : public QWidget {
    Q_OBJECT

public:
    /// Has a bit for each collapsible widget of `uiLayerWidgets`.
    virtual std::uint32_t uiLayerFlags() const { return m_uiLayerFlags; }
    virtual const QWidgetList& uiLayerWidgets() const { return m_uiLayerWidgets; }
    virtual IMemAPI* memAPI() const { return m_memory; }

public slots:
    virtual void setUILayer(QWidget* widget, bool collapsible);
    virtual void modifyOverride() {}
    virtual void openDetail() = 0;
    virtual void languageChange() = 0;

protected:
    enum class Kind { Dial, Switch, Popup, Fader, DetailButton };

    struct Control {
        Kind kind;
        const char* name;
        QPoint position;
        ControlImage image;
        const char* address;
    };

    StripForm(QWidget* parent, const char* name, const char* frameName, const QString& image);

    QWidget* frame() const { return m_frame; }
    /// The order of the table is the tab order.
    void addControls(std::span<const Control> controls);
    void storeMemAPI(IMemAPI* memory) { m_memory = memory; }
    void changeEvent(QEvent* event) override;

private:
    void addControl(const Control& control);

    QWidget* const m_frame;
    IMemAPI* m_memory = nullptr;
    QWidgetList m_uiLayerWidgets;
    std::uint32_t m_uiLayerFlags = 0;
};
