/*
 * Gives the table-built form its behaviour: arpeggio display, effect parameter names, voice name
 * and cells that depend on other parameters. CommonDetail does the work through a virtual
 * memAPI(), and CommonDetailIEditorExtensions supplies the memory. Binding runs in a fixed order:
 * connect the widget tree, fill the pop-ups, name the parameters, then create the notifiers. From
 * then on, memory changes arrive in the slots, which update the display or refresh single cells.
 */
#include "addons/commondetail/common_detail.h"

#include "addons/common/panel/memory_texts.h"
#include "addons/common/panel/part_voice.h"
#include "addons/common/value_rules.h"
#include "addons/commondetail/common_pages.h"
#include "interfaces/editor_windows.h"
#include "platform/system/translation.h"
#include "platform/utilities/message_box.h"
#include "widgets/hotspot_label.h"
#include "widgets/popup.h"

#include <QLineEdit>

#include <algorithm>

namespace {

constexpr int RowsOfAPopup = 30;

} // namespace

CommonDetail::CommonDetail(QWidget* parent)
    : DetailForm(commonDetailLayout(), parent)
{
    for (const Cell& cell : cells())
        connectCell(cell);
    CommonDetail::languageChange();
}

// Goes by the widget's class, not the record's kind, so every hotspot display shows the arpeggio
// text and reports its clicks as arpClick.
void CommonDetail::connectCell(const Cell& cell)
{
    if (auto* display = qobject_cast<CHotspotLabel*>(cell.control)) {
        connect(this, &CommonDetail::arpTextChanged, display, &CHotspotLabel::setText);
        connect(display, &CHotspotLabel::hotspotClicked, this, &CommonDetail::arpClick);
    } else if (auto* popup = qobject_cast<CPopup*>(cell.control)) {
        connect(popup, qOverload<int>(&CPopup::selectionChanged), this, &CommonDetail::comboSelection);
    } else if (auto* editor = qobject_cast<QLineEdit*>(cell.control)) {
        m_nameEditor = editor;
        connect(this, &CommonDetail::nameTextChanged, editor, &QLineEdit::setText);
        connect(editor, &QLineEdit::returnPressed, this, &CommonDetail::commonNameEnterPressed);
    }
}

void CommonDetail::comboSelection(int)
{
    updateParameterNames(this);
}

void CommonDetail::updateParameterNames(QWidget* frame)
{
    if (!frame || !memAPI())
        return;
    for (const Cell& cell : cells()) {
        // The frame may be the whole form or a single page; only cells beneath it are touched.
        if (!cell.record.namedByMemory || !cell.proxy() || !frame->isAncestorOf(cell.control))
            continue;
        const QString name = currentText(*cell.proxy(), TextKind::ParameterName);
        cell.caption->setText(name);
        cell.caption->setToolTip(name);
        // Another effect type can change the range as well as the name, so the cell is read again
        // before it is shown.
        cell.refresh();
        cell.showControls(!name.isEmpty());
    }
}

void CommonDetail::initComboBoxesFromMemAPI()
{
    if (!memAPI())
        return;
    fillLists(*this);
    // A span of 59 gives (59 + 29) / 30 = 2 columns. A span of 0 gives 0, which max raises to 1.
    for (CPopup* popup : findChildren<CPopup*>())
        popup->setColumnsCount(std::max(1, (valueSpan(*popup) + RowsOfAPopup - 1) / RowsOfAPopup));
    updateParameterNames(this);
    connectMemAPI();
}

void CommonDetail::connectMemAPI()
{
    if (!memAPI())
        return;
    // Only the form's own notifiers go. Those made by fillLists are children of the pop-ups and
    // must survive, since this runs after it.
    qDeleteAll(findChildren<CSimpleNotifier*>(Qt::FindDirectChildrenOnly));
    const auto follow = [this](const QString& address, int index, auto slot) {
        auto* notifier = CSimpleNotifier::Create(*memAPI(), this, address, index, slot);
        notifier->setAlwaysUpdate(true);
        return notifier;
    };

    m_arpeggioType = follow(CommonAddress::ArpeggioType, 0, &CommonDetail::arpChanged);
    follow(CommonAddress::LowShape, 0, &CommonDetail::OnEQShape1Changed);
    for (int part = 0; part < PartCount; ++part)
        follow("FEkEditorSwitches/kPartArpeggioSw", part, &CommonDetail::OnPartArpSwChanged);
    // A pop-up is silent when the memory brings a type that it already shows or does not list.
    for (const Cell& cell : cells()) {
        // The notifier holds on to the page's frame, so a new type renames the parameters of that
        // page alone.
        if (cell.record.kind == CellKind::EffectType)
            follow(cell.record.address, 0,
                   [this, page = cell.control->parentWidget()] { updateParameterNames(page); });
    }

    // Called directly to show the present state without waiting for a change.
    arpChanged(0);
    commonNameChanged(0);
}

// Presets get the memory's text under a heading. User types are numbered from 1: 8200 gives 8200 -
// 8192 + 1, so "User 9". A value between the ranges, such as 2000, leaves the display as it was.
void CommonDetail::arpChanged(int)
{
    if (!m_arpeggioType)
        return;
    const int type = m_arpeggioType->getValue();
    if (type <= LastPresetArpeggio)
        emit arpTextChanged("Preset\n" + currentText(*m_arpeggioType, TextKind::Value));
    else if (type >= FirstUserArpeggio && type <= LastUserArpeggio)
        emit arpTextChanged("User\nUser " + QString::number(type - FirstUserArpeggio + 1));
    else if (type == NoArpeggio)
        emit arpTextChanged(currentText(*m_arpeggioType, TextKind::Value));
}

// The first zero or absent notifier ends the name, so without notifiers it is empty.
void CommonDetail::commonNameChanged(int)
{
    m_name.clear();
    for (const CSimpleNotifier* character : m_nameCharacters) {
        if (!character || character->getValue() == 0)
            break;
        m_name += QChar(character->getValue());
    }
    emit nameTextChanged(m_name);
}

void CommonDetail::commonNameEnterPressed()
{
    if (!m_nameEditor)
        return;
    // Has to come before the check, which would refuse the yen sign because its code 0xA5 is above
    // 0x7F.
    const QString name = m_nameEditor->text().replace(YenSign, '\\');
    if (!isAsciiVoiceName(name)) {
        // Puts back the name last read from the memory.
        m_nameEditor->setText(m_name);
        runMessageBox(QMessageBox::Warning, translated("VARUK RQ Editor"),
                      translated("Use the ASCII characters only"), this);
        return;
    }
    // Writes every position: "abc" sends three codes and then zeros, so nothing of a longer old
    // name remains.
    for (int i = 0; i < std::ssize(m_nameCharacters); ++i) {
        if (m_nameCharacters[i])
            m_nameCharacters[i]->setValue(i < name.size() ? name[i].unicode() : 0);
    }
}

// Unlike arpChanged, takes the memory's text for any type and adds no heading.
void CommonDetail::OnARPTypeBankChanged(int)
{
    if (m_arpeggioType)
        emit arpTextChanged(currentText(*m_arpeggioType, TextKind::Value));
}

void CommonDetail::OnEQShape1Changed(int)
{
    refreshCell(CommonAddress::LowFrequency);
}

// Runs for each of the 16 parts' switches, and all of them refresh the one common switch.
void CommonDetail::OnPartArpSwChanged(int)
{
    refreshCell(CommonAddress::ArpeggioSwitch);
}

void CommonDetail::languageChange()
{
    setWindowTitle(tr("Common Detail"));
}

// Refreshes every cell with this address; if there is none, nothing happens.
void CommonDetail::refreshCell(const char* address) const
{
    for (const Cell& cell : cells()) {
        if (cell.record.address == QLatin1String(address))
            cell.refresh();
    }
}

// CommonDetail is the first base, so the widget is complete when PanelExtensions receives it.
CommonDetailIEditorExtensions::CommonDetailIEditorExtensions(IGenericEditorPluginInterface* addOn,
                                                             IClientServices* services, QWidget* parent)
    : CommonDetail(parent)
    , PanelExtensions(static_cast<QWidget&>(*this), addOn, services)
{
    connect(this, &CommonDetail::arpClick, this, &CommonDetailIEditorExtensions::openArpDialog);
}

void CommonDetailIEditorExtensions::openArpDialog()
{
    openEditor(services(), WindowGuid::Dialogs, Command::ArpeggioSelect);
}

void CommonDetailIEditorExtensions::bind(IMemAPI& memory)
{
    // Must come first: filling the lists and naming the parameters both skip controls that are not
    // bound yet.
    memory.MAPI_connectWidgetTree(this, 0);
    initComboBoxesFromMemAPI();
}
