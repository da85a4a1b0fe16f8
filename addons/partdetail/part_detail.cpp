/*
 * Shows the settings of one part and follows that part's voice. A change of voice arrives in
 * voicesChanged, which sends the voice and bank names to the displays by signals and then shows or
 * hides the cells to suit. The editor version adds the memory: its setLayerNumber stores the part,
 * connects the controls to it and starts the watch again.
 */
#include "addons/partdetail/part_detail.h"

#include "addons/common/panel/controls.h"
#include "addons/partdetail/part_pages.h"
#include "interfaces/editor_windows.h"
#include "widgets/hotspot_label.h"

PartDetail::PartDetail(QWidget* parent)
    : DetailForm(partDetailLayout(), parent)
    , m_partNumber(addLabel({header(), {174, 11}, "PartNumber"}, {20, 16}, Qt::red))
{
    QFont numberFont = panelFont(14);
    numberFont.setBold(true);
    m_partNumber->setFont(numberFont);

    for (const Cell& cell : cells()) {
        if (auto* display = qobject_cast<CHotspotLabel*>(cell.control)) {
            connect(this,
                    cell.record.kind == CellKind::Bank ? &PartDetail::bankTextChanged
                                                       : &PartDetail::voiceTextChanged,
                    display, &CHotspotLabel::setText);
            connect(display, &CHotspotLabel::hotspotClicked, this, &PartDetail::voiceClick);
        }
    }
    PartDetail::languageChange();
    // Runs while the object is still a PartDetail, so no override is reached: this sets the number
    // without binding any memory.
    PartDetail::setLayerNumber(0);
}

void PartDetail::setLayerNumber(int part)
{
    if (part < 0 || part >= PartCount)
        return;
    m_layerNumber = part;
    m_partNumber->setText(QString::number(part + 1));
}

void PartDetail::connectMemAPI(IMemAPI*)
{
    // The parameter is ignored and memAPI() decides, so the memory has to be available there
    // before the call.
    if (!memAPI())
        return;
    m_voice.watch(*memAPI(), m_layerNumber, this, [this](int value) { voicesChanged(value); });
    // Fills the form at once instead of waiting for the first change; the 0 is not read.
    voicesChanged(0);
}

void PartDetail::voicesChanged(int)
{
    if (!memAPI() || !m_voice.isWatched())
        return;
    emit voiceTextChanged(m_voice.name());
    emit bankTextChanged(m_voice.bankName());
    hideUnusedCells();
}

void PartDetail::languageChange()
{
    setWindowTitle(tr("Part Detail"));
}

void PartDetail::hideUnusedCells() const
{
    for (const Cell& cell : cells()) {
        const TMemProxy* proxy = cell.proxy();
        if (!proxy)
            continue;
        const NAMED_ADRS_ITEM& at = proxy->address();
        bool used = true;
        bool notCompare = true;
        memAPI()->MAPI_queryParameter(at.high, at.low, at.middle, &used, &notCompare);
        // The voice also decides on the range and the texts of some, such as the output.
        cell.refresh();
        cell.showControls(used);
        cell.caption->setVisible(used);
    }
}

PartDetailIEditorExtensions::PartDetailIEditorExtensions(IGenericEditorPluginInterface* addOn,
                                                         IClientServices* services, QWidget* parent)
    : PartDetail(parent)
    , PanelExtensions(static_cast<QWidget&>(*this), addOn, services)
{
    connect(this, &PartDetail::voiceClick, this, &PartDetailIEditorExtensions::openVoiceDialog);
}

void PartDetailIEditorExtensions::setLayerNumber(int part)
{
    PartDetail::setLayerNumber(part);
    // The base keeps its old number when it rejects a part, so a mismatch means that there is
    // nothing to bind: 16 leaves the form at its former part.
    if (layerNumber() != part || !memAPI())
        return;
    bind(*memAPI());
    indexControls();
}

void PartDetailIEditorExtensions::openVoiceDialog()
{
    openEditor(services(), WindowGuid::Dialogs, Command::VoiceList + layerNumber());
}

void PartDetailIEditorExtensions::bind(IMemAPI& memory)
{
    // connectMemAPI ends by refreshing the cells that have a proxy, so the widget tree is
    // connected to the part first.
    memory.MAPI_connectWidgetTree(this, layerNumber());
    connectMemAPI(&memory);
}
