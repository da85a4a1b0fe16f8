/*
 * Lists the cells of the seven pages of the part detail form and joins them with their pictures
 * into one layout. The order of a list is the position on the page, eight cells to a row, and an
 * empty entry keeps its place free. It has to agree with the blocks painted by partDetailPages in
 * data/artwork/detail_pages.cpp, or a control ends up under the wrong heading.
 */
#include "addons/partdetail/part_pages.h"

#include "addons/common/panel/controls.h"

namespace {

using enum CellKind;
using Cells = std::vector<PAGE_CELL>;

// Bank and Voice have no address, because PartDetail writes their texts from the watched voice.
// The empty third entry completes the three cells under VOICE; without it Rcv Channel would slip
// out of PLAY, which starts at column 3.
Cells generalCells()
{
    return {
        {Bank, "Bank"},
        {Voice, "Voice Name"},
        {},
        {Value, "Rcv Channel", "FEkMixPart/kPartRcvCh"},
        {Value, "Part Mode", "FEkMixPart/kPartPartMode"},
        {Value, "Output Sel", "FEkMixPart/kPartOutputSel"},
        {Switch, "Voice EL Pan", "FEkMixPart/kPartVoicePanSw"},
        {Value, "Dry Level", "FEkMixPart/kPartDryLevel"},
    };
}

Cells noteAndVelocityCells()
{
    return {
        {Value, "NoteLimit Low", "FEkMixPart/kPartNoteLmtLo"},
        {Value, "NoteLimit High", "FEkMixPart/kPartNoteLmtHi"},
        {Value, "Vel Limit Low", "FEkMixPart/kPartVeloLmtLo"},
        {Value, "Vel Limit High", "FEkMixPart/kPartVeloLmtHi"},
        {Value, "Vel Sns Depth", "FEkMixPart/kPartVeloSnsDepth"},
        {Value, "Vel Sns Offset", "FEkMixPart/kPartVeloSnsOfst"},
    };
}

// Columns 0 and 1 are TUNING, 2 and 3 PITCH BEND, and portamento starts at 4, leaving the eighth
// cell unused.
Cells pitchCells()
{
    return {
        {Value, "Detune(Hz)", "FEkMixPart/kPartDetune"},
        {Value, "NoteShift", "FEkMixPart/kPartNoteShift"},
        {Value, "PB Rng Upper", "FEkMixPart/kPartPBRngUp"},
        {Value, "PB Rng Lower", "FEkMixPart/kPartPBRngLo"},
        {Switch, "Portamnt SW", "FEkMixPart/kPartPortamentoSw"},
        {Value, "PortamntTime", "FEkMixPart/kPartPortamentoTime"},
        {Value, "PortamntMode", "FEkMixPart/kPartPortamentoMode"},
    };
}

// Decay and sustain take the Decay2 addresses, as they do in filterCells.
Cells amplitudeCells()
{
    return {
        {Value, "Attack Time", "FEkMixPart/kPartAEGAttackTime"},
        {Value, "Decay Time", "FEkMixPart/kPartAEGDecay2Time"},
        {Value, "Sustain Level", "FEkMixPart/kPartAEGDecay2Lvl"},
        {Value, "Release Time", "FEkMixPart/kPartAEGReleaseTime"},
    };
}

// The empty fourth entry moves the envelope to columns 4 to 7, under its own heading.
Cells filterCells()
{
    return {
        {Value, "Cutoff", "FEkMixPart/kPartCutoff"},
        {Value, "Resonance", "FEkMixPart/kPartResonance"},
        {Value, "Depth", "FEkMixPart/kPartFEGDepth"},
        {},
        {Value, "Attack Time", "FEkMixPart/kPartFEGAttackTime"},
        {Value, "Decay Time", "FEkMixPart/kPartFEGDecay2Time"},
        {Value, "Sustain Level", "FEkMixPart/kPartFEGDecay2Lvl"},
        {Value, "Release Time", "FEkMixPart/kPartFEGReleaseTime"},
    };
}

// High comes before mid here, as on the painted page, where MID takes the wider block from column
// 4.
Cells equalizerCells()
{
    return {
        {Value, "Low Freq(Hz)", "FEkMixPart/kPartEQLoFreq"},
        {Value, "Low Gain", "FEkMixPart/kPartEQLoGain"},
        {Value, "High Freq(Hz)", "FEkMixPart/kPartEQHiFreq"},
        {Value, "High Gain", "FEkMixPart/kPartEQHiGain"},
        {Value, "Mid Freq(Hz)", "FEkMixPart/kPartEQMidFreq"},
        {Value, "Mid Gain", "FEkMixPart/kPartEQMidGain"},
        {Value, "Mid Resonance", "FEkMixPart/kPartEQResonance"},
    };
}

// Seventeen switches: eight in the first row, Sustn/Sostnt to Assign Knob2 in the second, and
// Ribbon Ctrl with the closing Dummy in the third.
Cells receiveSwitchCells()
{
    return {
        {Switch, "Arpeggio SW", "FEkEditorSwitches/kPartArpeggioSw"},
        {Switch, "Control Chng", "FEkEditorSwitches/kPartControlSw"},
        {Switch, "Bank Select", "FEkEditorSwitches/kPartBankSw"},
        {Switch, "ProgramChng", "FEkEditorSwitches/kPartProgramSw"},
        {Switch, "After Touch", "FEkEditorSwitches/kPartAfterTouchSw"},
        {Switch, "Pitch Bend", "FEkEditorSwitches/kPartPitchBendSw"},
        {Switch, "Vol / Exp", "FEkEditorSwitches/kPartVolSw"},
        {Switch, "Pan", "FEkEditorSwitches/kPartPanSw"},
        {Switch, "Sustn/Sostnt", "FEkEditorSwitches/kPartSustnSw"},
        {Switch, "Mod Wheel", "FEkEditorSwitches/kPartModSw"},
        {Switch, "Foot Ctrl1", "FEkEditorSwitches/kPartFootCtrl1Sw"},
        {Switch, "Foot Ctrl2", "FEkEditorSwitches/kPartFootCtrl2Sw"},
        {Switch, "Foot Switch", "FEkEditorSwitches/kPartFootSwitchSw"},
        {Switch, "Breath Ctrl", "FEkEditorSwitches/kPartBreathSw"},
        {Switch, "Assign Knob1", "FEkEditorSwitches/kPartAssign1Sw"},
        {Switch, "Assign Knob2", "FEkEditorSwitches/kPartAssign2Sw"},
        {Switch, "Ribbon Ctrl", "FEkEditorSwitches/kPartRibbonSw"},
        {Dummy},
    };
}

} // namespace

DetailLayout partDetailLayout()
{
    // The order of the pages gives the numbers in the names of the tab pictures, from 0, so it
    // must match the order in partDetailPages. The fourth values rise by 59, the 56 pixels of a
    // tab picture plus 3, from 197, where the header picture raises the page for the tabs.
    std::vector<DetailPage> pages = {
        {"GeneralPage", "frame3", "varuk_PartDetailGeneral.png", 197, generalCells()},
        {"NoteVel", "frame4", "varuk_PartDetailNoteVelo.png", 256, noteAndVelocityCells()},
        {"PitchPage", "frame6", "varuk_PartDetailPitch.png", 315, pitchCells()},
        {"AEGPage", "frame6_2", "varuk_PartDetailAEG.png", 374, amplitudeCells()},
        {"FEGPage", "frame6_3", "varuk_PartDetailFEG.png", 433, filterCells()},
        {"PartEQPage", "frame6_4", "varuk_PartDetailPartEQ.png", 492, equalizerCells()},
        {"RCV_SWPage", "frame6_5", "varuk_PartDetailRcvSw.png", 551, receiveSwitchCells()},
    };
    // The height of 263 is the header's 40 pixels and the 223 of a page.
    return {{616, 263}, "varuk_PartDetailTab.png", "varuk_Prt-%1-TabBtn.png", SmallText, std::move(pages)};
}
