/*
 * Builds the master strip from a table of controls and gives its three effect types sample texts
 * until the memory supplies real ones. The owner binds the widget tree, then hands over the memory
 * with setMemAPI(), then has the pop-up lists filled. The pop-ups are found again by object name,
 * so a name must be the same in the table and wherever it is looked up.
 */
#include "addons/mixer/master_strip.h"

#include "addons/common/panel/memory_texts.h"
#include "interfaces/voice_data.h"
#include "platform/system/slips.h"
#include "widgets/popup.h"

#include "control_images.h" // written from the artwork's table, data/artwork/control_pictures.cpp

namespace {

// Names no picture and gives just the size.
constexpr ControlImage TypeDisplay{nullptr, 0, {71, 11}};

} // namespace

MasterStrip::MasterStrip(QWidget* parent)
    : StripForm(parent, "MasterStrip", "BackGround", "varuk_MasterStrip.png")
{
    static constexpr Control Controls[] = {
        {Kind::Dial, "MasterEqHiDial", {31, 16}, SmallKnob, "00kCommon/kCommEQHiGain"},
        {Kind::Dial, "MasterEqHiMidDial", {31, 47}, SmallKnob, "00kCommon/kCommEQHiMidGain"},
        {Kind::Dial, "MasterEqLowMidDial", {31, 78}, SmallKnob, "00kCommon/kCommEQLoMidGain"},
        {Kind::Dial, "MasterEqLowDial", {31, 109}, SmallKnob, "FBkCommon/kCommEQLoGain"},
        {Kind::Popup, "ReverbType", {9, 149}, TypeDisplay, "FBkCommonReverb/kRevType"},
        {Kind::Popup, "ChorusType", {9, 173}, TypeDisplay, "FBkCommonChorus/kChoType"},
        {Kind::Popup, "ChorusType_2", {9, 208}, TypeDisplay, "00kCommonMasterEF/kMasterEFType"},
        {Kind::Switch, "MasterEffectButton", {29, 245}, OnOffSwitch, "FBkCommonMasterEF/kMasterEFSw"},
        {Kind::Fader, "MasterFader", {37, 276}, MasterFaderThumb, "00kCommon/kCommMasterVol"},
        {Kind::DetailButton, "DetailButton", {51, 413}, DetailSwitch, nullptr},
    };
    addControls(Controls);
    // The first entry spells out std::pair so that the list's type can be deduced; the others are
    // converted to it. Only the chorus list gets two columns.
    for (const auto& [name, columns] : {std::pair{"ReverbType", 1}, {"ChorusType", 2}, {"ChorusType_2", 1}}) {
        if (CPopup* display = popup(name))
            display->setColumnsCount(columns);
    }
    MasterStrip::languageChange();
}

// A null `memory` is stored too, but skips the renaming, as does an object that is no
// IVarukVoiceData. The name is passed as a QString of its own, so the setter is not handed a
// reference to the string it replaces.
void MasterStrip::setMemAPI(IMemAPI* memory)
{
    storeMemAPI(memory);
    // Has the service apply its rule for extensions to the name it holds.
    if (auto* document = memory ? dynamic_cast<IVarukVoiceData*>(memory->MAPI_qself()) : nullptr)
        document->setCurrentFileName(QString(document->getCurrentFileName()));
}

void MasterStrip::openDetail()
{
    emit openMasterDetail();
}

void MasterStrip::initComboBoxesFromMemAPI()
{
    // memAPI() is what setMemAPI() stored, so a call before that fills nothing.
    if (memAPI())
        fillLists(*this);
}

void MasterStrip::languageChange()
{
    setWindowTitle(tr("MasterStrip"));
    const std::pair<const char*, QString> texts[] = {
        {"ReverbType", tr("Hall1")},
        {"ChorusType", tr("Chorus1")},
        {"ChorusType_2", tr("V-Distortion")},
    };
    for (const auto& [name, text] : texts) {
        if (CPopup* display = popup(name))
            display->setText(text);
    }
}

CPopup* MasterStrip::popup(const char* name) const
{
    // Searches at any depth, so the display need not be a direct child of the strip. Callers still
    // test the result for null.
    auto* display = findChild<CPopup*>(name);
    VARUK_ENSURE(display);
    return display;
}
