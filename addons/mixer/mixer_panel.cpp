/*
 * Lays out the strips, binds them to the memory and turns their signals into requests for editor
 * windows. The memory's own signals take the same route: a window request opens or focuses a
 * window, and its page is then passed to whichever panel is active. Panels are reached by slot
 * name through a connection that lasts for one emission. The strips belong to the panel as child
 * widgets, and the vector merely refers to them.
 */
#include "addons/mixer/mixer_panel.h"

#include "addons/common/add_on_base.h"
#include "addons/mixer/channel_strip.h"
#include "addons/mixer/master_strip.h"
#include "interfaces/editor_windows.h"
#include "platform/system/slips.h"
#include "platform/utilities/utilities.h"
#include "widgets/hotspot_label.h"
#include "widgets/pixmap_switcher.h"

#include <QMetaMethod>

namespace {

constexpr int CommonDetailWindow = 17;
/// With any other mode, the other parts' windows are closed.
constexpr int KeepOtherWindows = -1;

constexpr int StripPitch = 46;

/// The frames of a strip's header. Voice names take turns on an upper and a lower row.
enum HeaderFrame { First, LowerName, UpperName };

} // namespace

LayerIEditorExtensions::LayerIEditorExtensions(IGenericEditorPluginInterface* addOn,
                                               IClientServices* services, QWidget* parent)
    : ImageFrame(parent)
    , PanelExtensions(static_cast<QWidget&>(*this), addOn, services)
{
    setFixedSize(841, 511);
    setFont(panelFont(SmallText));

    // Held in a variable so that the pictures outlive the loop; a discarded result would be gone
    // before the first strip is built.
    const std::vector<ComingImage> pictures = ChannelStrip::decodePictures();
    for (int part = 0; part < PartCount; ++part)
        addStrip(part);
    // Later siblings are stacked above earlier ones, so the name of part 0 would be covered by
    // strip 1. Raising has to wait until all strips exist.
    for (const ChannelStrip* strip : m_strips)
        strip->voiceName().raise();

    m_master = new MasterStripEx(this);
    m_master->move(744, 78);
    connect(m_master, &MasterStrip::openMasterDetail, this, &LayerIEditorExtensions::openCommonDetail);
    addDummyButton(this);
}

void LayerIEditorExtensions::addStrip(int part)
{
    // Strips are 46 pixels apart but names are 72 wide, so neighbours would overlap in one row.
    // With two rows, names in the same row are 92 apart. Part 1, for example, has its strip at x =
    // 52 and its name at (54, 60).
    const bool lower = part % 2 == 1;
    auto* strip = m_strips.emplace_back(new ChannelStripEx(part, this));
    strip->move(6 + part * StripPitch, 4);
    strip->header().setCurrentImage(lower ? LowerName : part == 0 ? First : UpperName);
    strip->partNumber().setText(translated("Part ") + QString::number(part + 1));

    CHotspotLabel& name = strip->voiceName();
    // The label leaves the strip's widget tree, but the strip keeps its pointer and its click
    // connection, so it goes on setting the text and opening the voice dialog.
    name.setParent(this);
    name.move(strip->x() + 2, lower ? 60 : 44);

    connect(strip, &ChannelStrip::openPartDetail, this, &LayerIEditorExtensions::openPartDetail);
    connect(strip, &ChannelStrip::openVoiceDialog, this, &LayerIEditorExtensions::openVoiceDialog);
}

void LayerIEditorExtensions::bind(IMemAPI& memory)
{
    for (ChannelStrip* strip : m_strips) {
        // The index tells the strips apart, as their controls carry the same parameter paths.
        memory.MAPI_connectWidgetTree(strip, strip->partIndex());
        strip->connectMemAPI(&memory);
    }
    memory.MAPI_connectWidgetTree(m_master, 0);
    m_master->setMemAPI(&memory);
    // Comes last because it needs both the bound tree and the stored memory.
    m_master->initComboBoxesFromMemAPI();

    const std::pair<const char*, const char*> links[] = {
        {SIGNAL(openGuiWindow(int, int, int)), SLOT(openGuiWindow(int, int, int))},
        {SIGNAL(remoteControlFocus(int, int, int)), SLOT(remoteControlFocus(int, int, int))},
    };
    for (const auto& [signal, slot] : links)
        VARUK_ENSURE(memory.MAPI_signalSlot(signal, this, slot, true) == S_OK);
}

void LayerIEditorExtensions::openPartDetail(int part)
{
    // Strips count parts from 0, the detail window's commands from 1.
    openEditor(services(), WindowGuid::PartDetail, part + 1);
}

void LayerIEditorExtensions::openCommonDetail()
{
    openEditor(services(), WindowGuid::CommonDetail, 1);
}

void LayerIEditorExtensions::openVoiceDialog(int part)
{
    openEditor(services(), WindowGuid::Dialogs, Command::VoiceList + part);
}

void LayerIEditorExtensions::openGuiWindow(int window, int page, int mode)
{
    // Closing the other windows runs the event loop, in which the editor may be shut down.
    const QPointer alive(this);
    // With sixteen parts, window 5 in mode -1 opens command 5, and in another mode command 21.
    // While the mixer's parent is hidden, the request is dropped whole, page included.
    if (window >= 1 && window <= PartCount) {
        if (parentWidget() && parentWidget()->isHidden())
            return;
        openEditor(services(), WindowGuid::PartDetail,
                   mode == KeepOtherWindows ? window : window + PartCount);
    } else if (window == CommonDetailWindow) {
        openCommonDetail();
    } else {
        setFocus();
        // The focus alone does not activate a window while the user is in another application.
        if (isVisible() && activePanel() != this)
            openEditor(services(), WindowGuid::Mixer, 1);
    }
    if (!alive)
        return;

    // The active panel is looked up only now, so that a window opened above can be the one that
    // gets the page. Both ends live in the GUI thread, so the slot runs within the emission and
    // the connection can be cut right after it.
    const auto connection =
        connectByName(QMetaMethod::fromSignal(&LayerIEditorExtensions::guiWindowChanged), activePanel());
    emit guiWindowChanged(window, page, mode);
    disconnect(connection);
}

void LayerIEditorExtensions::remoteControlFocus(int high, int middle, int low)
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    const QWidget* panel = activePanel();
    // The mixer sets the focus on its own controls directly; another panel is told by signal.
    if (panel == this) {
        focusControl(high, middle, low);
        return;
    }
    const auto connection =
        connectByName(QMetaMethod::fromSignal(&LayerIEditorExtensions::remoteFocusChanged), panel);
    emit remoteFocusChanged(high, middle, low);
    disconnect(connection);
}

QWidget* LayerIEditorExtensions::activePanel() const
{
    // Stays null without services.
    QWidget* editor = nullptr;
    if (services())
        services()->CS_activeEditor(&editor);
    return contentOf(editor);
}

QMetaObject::Connection LayerIEditorExtensions::connectByName(const QMetaMethod& signal,
                                                              const QWidget* panel) const
{
    // A panel that has no such slot does not care.
    const int slot = panel ? panel->metaObject()->indexOfSlot(signal.methodSignature()) : -1;
    // The slot must have the signal's own name and parameter types, such as
    // guiWindowChanged(int,int,int). An empty connection is returned for a null panel too, and
    // disconnecting it later does nothing.
    if (slot < 0)
        return {};
    auto connection = connect(this, signal, panel, panel->metaObject()->method(slot));
    VARUK_ENSURE(connection);
    return connection;
}
