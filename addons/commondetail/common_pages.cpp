/*
 * Builds the table that lays out the Common Detail window: eight pages, each with a name, images,
 * a number and a list of cells. A cell pairs a kind and a label with the address string of the
 * parameter it shows, and an empty cell only takes up a place. Small functions make the cell
 * lists, with the three effect pages sharing one helper, and commonDetailLayout() collects them in
 * page order. Everything is built anew on each call and returned by value, so no state is shared.
 */
#include "addons/commondetail/common_pages.h"

#include "addons/common/panel/controls.h"
#include "addons/common/panel/part_voice.h"

namespace {

using enum CellKind;
using Cells = std::vector<PAGE_CELL>;

Cells arpeggiatorCells()
{
    // Position in the list decides the place, so the two empty cells after the type must stay. The
    // type cell has no address here; the string for it is in CommonAddress.
    return {
        {ArpeggioType, "Type"},
        {},
        {},
        {Switch, "Arp SW", CommonAddress::ArpeggioSwitch},
        {Value, "ARP Swing", "00kCommon/kCommARPSwing"},
        {Value, "Transmit Ch", "00kCommon/kCommARPMIDICh"},
        {Switch, "MIDI Out Sw", "00kCommon/kCommARPMIDISw"},
        {Value, "ARP Hold", "00kCommon/kCommARPHold"},

        {Value, "NoteLimitLow", "00kCommon/kCommARPNoteLmtLo"},
        {Value, "NoteLimitHigh", "00kCommon/kCommARPNoteLmtHi"},
        {Value, "Vel Limit Low", "00kCommon/kCommARPVeloLmtLo"},
        {Value, "Vel Limit High", "00kCommon/kCommARPVeloLmtHi"},
        {Value, "Key Mode", "00kCommon/kCommARPKeyMode"},
        {Value, "Vel Mode", "00kCommon/kCommARPVeloMode"},
        {Value, "ChangeTiming", "00kCommon/kCommARPChangeTiming"},
        {Value, "Unit Multiply", "00kCommon/kCommARPUnitMulti"},

        {Value, "QuantValue", "00kCommon/kCommARPQuantValue"},
        {Value, "QuantStrength", "00kCommon/kCommARPQuantStrength"},
        {Value, "Velocity Rate", "00kCommon/kCommARPVeloRate"},
        {Value, "GateTimeRate", "00kCommon/kCommARPGateRate"},
    };
}

/// `firstRow`, and under it the effect's sixteen parameters. Every cell has an empty one to its right.
Cells effectCells(Cells firstRow, const QString& parameterStem)
{
    // A shorter first row is filled up with empty cells, so the parameters begin at the same place
    // on each effect page. The master effect's two cells become four, and with their empty
    // neighbours eight; a row longer than four would be cut.
    firstRow.resize(4);
    Cells cells;
    for (const PAGE_CELL& cell : firstRow)
        cells.insert(cells.end(), {cell, {}});
    // Labels count from 0 and addresses from 1: n = 0 gives "Param0" with a stem ending in 1, and
    // n = 15 gives "Param15" with 16. With the first row the page has 8 + 32 = 40 cells.
    for (int n = 0; n < 16; ++n) {
        const PAGE_CELL cell{Value, QString("Param%1").arg(n), parameterStem + QString::number(n + 1), true};
        cells.insert(cells.end(), {cell, {}});
    }
    return cells;
}

Cells reverbCells()
{
    // Three cells; effectCells() adds the fourth as an empty one.
    const Cells firstRow = {
        {EffectType, "Type", "FCkCommonReverb/kRevType"},
        {Value, "Return", "FCkCommonReverb/kRevReturn"},
        {Value, "Pan", "FCkCommonReverb/kRevPan"},
    };
    return effectCells(firstRow, "FCkCommonReverb/kRevParam");
}

Cells chorusCells()
{
    // This row already has its four cells, so nothing is added to it.
    const Cells firstRow = {
        {EffectType, "Type", "FCkCommonChorus/kChoType"},
        {Value, "Return", "FCkCommonChorus/kChoReturn"},
        {Value, "Pan", "FCkCommonChorus/kChoPan"},
        {Value, "SendChoToRev", "FCkCommonChorus/kChoChoToRev"},
    };
    return effectCells(firstRow, "FCkCommonChorus/kChoParam");
}

Cells masterEffectCells()
{
    const Cells firstRow = {
        {EffectType, "Type", "FCkCommonMasterEF/kMasterEFType"},
        {Switch, "Switch", "FCkCommonMasterEF/kMasterEFSw"},
    };
    return effectCells(firstRow, "FCkCommonMasterEF/kMasterEFParam");
}

Cells equalizerCells()
{
    // Each band takes four places: gain, frequency, Q and shape. The three middle bands have no
    // shape, and the empty cell in its stead keeps the next band on a multiple of four, so the
    // bands start at cells 0, 4, 8, 12 and 16. The two CommonAddress strings are shared with the
    // panel and must be changed in the header.
    return {
        {Value, "LowGain(dB)", "FCkCommonEQ/kEQGain1"},
        {Value, "LowFreq(kHz)", CommonAddress::LowFrequency},
        {Value, "LowQ", "FCkCommonEQ/kEQQ1"},
        {Value, "LowShape", CommonAddress::LowShape},
        {Value, "LoMdGain(dB)", "FCkCommonEQ/kEQGain2"},
        {Value, "LoMdFreq(kHz)", "FCkCommonEQ/kEQFreq2"},
        {Value, "LoMidQ", "FCkCommonEQ/kEQQ2"},
        {},

        {Value, "MidGain(dB)", "FCkCommonEQ/kEQGain3"},
        {Value, "MidFreq(kHz)", "FCkCommonEQ/kEQFreq3"},
        {Value, "MidQ", "FCkCommonEQ/kEQQ3"},
        {},
        {Value, "HiMdGain(dB)", "FCkCommonEQ/kEQGain4"},
        {Value, "HiMdFreq(kHz)", "FCkCommonEQ/kEQFreq4"},
        {Value, "HiMidQ", "FCkCommonEQ/kEQQ4"},
        {},

        {Value, "HighGain(dB)", "FCkCommonEQ/kEQGain5"},
        {Value, "HighFreq(kHz)", "FCkCommonEQ/kEQFreq5"},
        {Value, "HighQ", "FCkCommonEQ/kEQQ5"},
        {Value, "HighShape", "FCkCommonEQ/kEQShape5"},
    };
}

Cells insertionCells()
{
    Cells cells;
    // The part number leads the address as two hexadecimal digits, padded with a zero: part 0
    // gives "00kEditorSwitches/kPartInsert", part 10 begins with "0a", and 0x13 with "13".
    const auto add = [&cells](const QString& label, int part) {
        cells.push_back(
            {Switch, label, QString("%1kEditorSwitches/kPartInsert").arg(part, 2, 16, QChar('0'))});
    };
    // Labels are one higher than the part in the address: "Part 1" switches part 0.
    for (int part = 0; part < PartCount; ++part)
        add(QString("Part %1").arg(part + 1), part);
    // These four follow the parts in display order, not in number order: 0x13 comes before 0x10.
    add("AD", 0x13);
    add("PLG1", 0x10);
    add("PLG2", 0x11);
    add("PLG3", 0x12);
    return cells;
}

Cells controlNumberCells()
{
    return {
        {Value, "Asgn1Ctrl Num", "FCkCommon/kCommAssign1CtrlNo"},
        {Value, "Asgn2Ctrl Num", "FCkCommon/kCommAssign2CtrlNo"},
        {Value, "FC1 Ctrl Num", "FCkCommon/kCommFC1CtrlNo"},
        {Value, "FC2 Ctrl Num", "FCkCommon/kCommFC2CtrlNo"},
        {Value, "BC Ctrl Num", "FCkCommon/kCommBCCtrlNo"},
        {Value, "RB Ctrl Num", "FCkCommon/kCommRBCtrlNo"},
        {Value, "RB Mode", "FCkCommon/kCommRBMode"},
        {Dummy},
    };
}

} // namespace

DetailLayout commonDetailLayout()
{
    // The name page has no cells in this table, and it stands last although its number, 136, is
    // the smallest.
    std::vector<DetailPage> pages = {
        {"ArpeggiatorPage", "frame3", "varuk_CommonDetailArpeggiator.png", 197, arpeggiatorCells()},
        {"ReverbPage", "frame4", "varuk_CommonDetailReverb.png", 256, reverbCells()},
        {"ChorusPage", "frame6", "varuk_CommonDetailChorus.png", 314, chorusCells()},
        {"MEQPage", "frame6_2", "varuk_CommonDetailMEQ.png", 374, equalizerCells()},
        {"MasterEffectPage", "frame6_3", "varuk_CommonDetailMasterEffect.png", 433, masterEffectCells()},
        {"InsertionSwitchPage", "frame6_4", "varuk_CommonDetailInsertionSw.png", 492, insertionCells()},
        {"ControlNumberPage", "frame6_5", "varuk_CommonDetailControlNumber.png", 551, controlNumberCells()},
        {"MultiNamePage", "frame32", "varuk_CommonDetailName.png", 136, {}},
    };
    return {
        {616, 399}, "varuk_CommonDetailTab.png", "varuk_Com-%1-TabBtn.png", CaptionText, std::move(pages)};
}
