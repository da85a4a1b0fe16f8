/*
 * Finds the instrument address for a block name and a parameter name. The row tables are gathered
 * into one Registry, built on the first call of FindNamedAddressBlock() and constant from then on,
 * so lookups need no lock. The reference count neither builds nor frees it, but only decides
 * whether lookups answer: at zero, even a known name gives nothing.
 */
#include "service/addresses/address_registry.h"

#include "service/memory/instrument_layout.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <span>

namespace {

// The text need only last for the call that adds the row, since add() copies it into a
// std::string; the names put together at run time depend on this. The low byte must lie within 0
// to 255, as add() narrows it without a check.
struct Row {
    const char* name;
    int low;
};

// The low bytes have gaps, such as 0x13 and 0x15, so they cannot be derived from a row's place in
// the table.
constexpr Row CommonRows[] = {
    {"kCommARPMIDISw", 0x11},       {"kCommARPMIDICh", 0x12},     {"kCommARPType", 0x14},
    {"kCommARPSw", 0x16},           {"kCommARPHold", 0x17},       {"kCommARPUnitMulti", 0x18},
    {"kCommARPNoteLmtLo", 0x19},    {"kCommARPNoteLmtHi", 0x1A},  {"kCommARPVeloLmtLo", 0x1B},
    {"kCommARPVeloLmtHi", 0x1C},    {"kCommARPKeyMode", 0x1D},    {"kCommARPVeloMode", 0x1E},
    {"kCommARPChangeTiming", 0x1F}, {"kCommARPQuantValue", 0x20}, {"kCommARPQuantStrength", 0x21},
    {"kCommARPVeloRate", 0x22},     {"kCommARPGateRate", 0x24},   {"kCommARPSwing", 0x26},
    {"kCommARPSF1Type", 0x2A},      {"kCommARPSF2Type", 0x2C},    {"kCommARPSF3Type", 0x2E},
    {"kCommARPSF4Type", 0x30},      {"kCommARPSF5Type", 0x32},    {"kCommARPKnobFunc", 0x34},
    {"kCommKnobA", 0x3E},           {"kCommKnobB", 0x3F},         {"kCommEQLoGain", 0x41},
    {"kCommEQLoMidGain", 0x42},     {"kCommEQHiMidGain", 0x43},   {"kCommEQHiGain", 0x44},
    {"kCommAssign1", 0x45},         {"kCommAssign2", 0x46},       {"kCommAssign1CtrlNo", 0x58},
    {"kCommAssign2CtrlNo", 0x59},   {"kCommBCCtrlNo", 0x5A},      {"kCommFC2CtrlNo", 0x5B},
    {"kCommFC1CtrlNo", 0x5C},       {"kCommRBMode", 0x5D},        {"kCommRBCtrlNo", 0x5E},
    {"kCommInsertConnect", 0x5F},   {"kCommInsertPartSw", 0x60},  {"kCommInsEFPlugin", 0x64},
};

// Each band begins four bytes after the one before: band 3 at 0x08, band 4 at 0x0C. These two have
// no shape row, which leaves 0x0B and 0x0F without a name.
constexpr Row MasterEqRows[] = {
    {"kEQGain1", 0x00}, {"kEQFreq1", 0x01}, {"kEQQ1", 0x02},     {"kEQShape1", 0x03}, {"kEQGain2", 0x04},
    {"kEQFreq2", 0x05}, {"kEQQ2", 0x06},    {"kEQShape2", 0x07}, {"kEQGain3", 0x08},  {"kEQFreq3", 0x09},
    {"kEQQ3", 0x0A},    {"kEQGain4", 0x0C}, {"kEQFreq4", 0x0D},  {"kEQQ4", 0x0E},     {"kEQGain5", 0x10},
    {"kEQFreq5", 0x11}, {"kEQQ5", 0x12},    {"kEQShape5", 0x13},
};

// The first row is also the answer for kMixPart without a parameter name, so it has to stay first.
// The others are searched by name and may stand in any order.
constexpr Row PartRows[] = {
    {"kPartBankSelMSB", 0x00},     {"kPartBankSelLSB", 0x01},     {"kPartPrgNo", 0x02},
    {"kPartRcvCh", 0x03},          {"kPartPartMode", 0x04},       {"kPartVeloLmtLo", 0x05},
    {"kPartVeloLmtHi", 0x06},      {"kPartNoteLmtLo", 0x07},      {"kPartNoteLmtHi", 0x08},
    {"kPartPBRngUp", 0x09},        {"kPartPBRngLo", 0x0A},        {"kPartVeloSnsDepth", 0x0B},
    {"kPartVeloSnsOfst", 0x0C},    {"kPartVolume", 0x0D},         {"kPartPan", 0x0E},
    {"kPartDetune", 0x10},         {"kPartRevSend", 0x12},        {"kPartChoSend", 0x13},
    {"kPartDryLevel", 0x15},       {"kPartNoteShift", 0x16},      {"kPartCutoff", 0x17},
    {"kPartResonance", 0x18},      {"kPartPortamentoSw", 0x1A},   {"kPartPortamentoTime", 0x1B},
    {"kPartPortamentoMode", 0x1C}, {"kPartOutputSel", 0x1E},      {"kPartRcvSw1", 0x1F},
    {"kPartRcvSw2", 0x20},         {"kPartRcvSw3", 0x21},         {"kPartAEGDecay2Lvl", 0x22},
    {"kPartAEGAttackTime", 0x23},  {"kPartVoicePanSw", 0x24},     {"kPartAEGDecay2Time", 0x25},
    {"kPartAEGReleaseTime", 0x26}, {"kPartFEGDecay2Lvl", 0x27},   {"kPartFEGAttackTime", 0x28},
    {"kPartFEGDecay2Time", 0x2A},  {"kPartFEGReleaseTime", 0x2B}, {"kPartFEGDepth", 0x2C},
    {"kPartEQLoFreq", 0x2E},       {"kPartEQLoGain", 0x30},       {"kPartEQMidFreq", 0x32},
    {"kPartEQMidGain", 0x34},      {"kPartEQResonance", 0x35},    {"kPartEQHiFreq", 0x36},
    {"kPartEQHiGain", 0x38},
};

constexpr Row PartSwitchRows[] = {
    {"kPartMute", 0x00},
    {"kPartSolo", 0x01},
    {"kPartInsert", 0x02},
};

// Shares the block kEditorSwitches with PartSwitchRows, under another address part. Low byte 0x01
// is therefore kPartSolo under 0x01 and kPartArpeggioSw under 0x02. A name may occur in only one
// of the two tables, because the search stops at the first match.
constexpr Row ReceiveSwitchRows[] = {
    {"kPartArpeggioSw", 0x01},   {"kPartControlSw", 0x02},    {"kPartBankSw", 0x03},
    {"kPartProgramSw", 0x04},    {"kPartAfterTouchSw", 0x05}, {"kPartPitchBendSw", 0x06},
    {"kPartVolSw", 0x08},        {"kPartPanSw", 0x09},        {"kPartSustnSw", 0x0B},
    {"kPartModSw", 0x0D},        {"kPartFootCtrl1Sw", 0x12},  {"kPartFootCtrl2Sw", 0x10},
    {"kPartFootSwitchSw", 0x11}, {"kPartBreathSw", 0x13},     {"kPartAssign1Sw", 0x14},
    {"kPartAssign2Sw", 0x15},    {"kPartRibbonSw", 0x16},
};

// Two bytes apart, the last parameter lies at 2 * 16 = 0x20, so an effect's further rows begin at
// 0x22.
constexpr int EffectParameterCount = 16;

class Registry {
public:
    Registry()
    {
        // Added before CommonRows, which makes it the entry that kCommon gives without a parameter
        // name. A block can mix both forms of address part: this one is below 256, the others of
        // kCommon are 0x3600.
        add("kCommon", 0x00, {"kCommMasterVol", 0x00});
        addAll("kCommon", 0x3600, CommonRows);
        addEffect("kCommonReverb", 0x3601, "kRev", {{"kRevReturn", 0x22}, {"kRevPan", 0x23}});
        addEffect("kCommonChorus", 0x3602, "kCho",
                  {{"kChoReturn", 0x22}, {"kChoPan", 0x23}, {"kChoChoToRev", 0x24}});
        addEffect("kCommonInsA", 0x3603, "kInsA", {});
        addEffect("kCommonInsB", 0x3604, "kInsB", {});
        addAll("kCommonEQ", 0x3610, MasterEqRows);
        addEffect("kCommonMasterEF", 0x3611, "kMasterEF", {{"kMasterEFSw", 0x22}});
        // Below 256, so the middle byte is left to the name's digits: "05kMixPart/kPartVolume"
        // stands for 37 05 0D.
        addAll("kMixPart", 0x37, PartRows);
        addAll("kEditorSwitches", 0x01, PartSwitchRows);
        addAll("kEditorSwitches", 0x02, ReceiveSwitchRows);

        // The voice in the edit buffer.
        addVoiceName("kNormalCommonExtra", 0x4000, "kNrmComVoiceName");
        addVoiceName("kDrumCommonExtra", 0x4600, "kDrmComVoiceName");
        addVoiceName("kPluginCommonExtra", 0x4C00, "kPlgComVoiceName");
        add("kNormalAudition", 0x4000, {"kNrmAudPhraseNumber", 0x0E});
        add("kDrumAudition", 0x4600, {"kDrmAudPhraseNumber", 0x0E});
        add("kPluginAudition", 0x4C00, {"kPlgAudPhraseNumber", 0x0E});
        add("kNormalElement", 0x41, {"kNrmElmWaveNumber", 0x03});
        add("kDrumKey", 0x47, {"kDrmKeyWaveNumber", 0x06});
    }

    // The pointer stays valid as long as the registry, since nothing is added after the
    // constructor.
    const std::vector<NamedAddressEntry>* find(std::string_view block) const
    {
        const auto found = m_blocks.find(block);
        return found == m_blocks.end() ? nullptr : &found->second;
    }

private:
    // The block comes into being with its first entry, so no block in the map is empty. Every
    // entry gets size 1.
    void add(std::string_view block, std::uint16_t addressPart, const Row& row)
    {
        m_blocks[block].push_back({row.name, {addressPart, static_cast<std::uint8_t>(row.low), 1}});
    }

    void addAll(std::string_view block, std::uint16_t addressPart, std::span<const Row> rows)
    {
        for (const Row& row : rows)
            add(block, addressPart, row);
    }

    /// The type, then the numbered parameters, two bytes apart, then the others.
    void addEffect(std::string_view block, std::uint16_t addressPart, const std::string& prefix,
                   std::initializer_list<Row> others)
    {
        // The joined string lives until the end of the statement, long enough for add() to copy
        // it. The type goes in first and so answers for the bare block name.
        add(block, addressPart, {(prefix + "Type").c_str(), 0});
        for (int n = 1; n <= EffectParameterCount; ++n)
            add(block, addressPart, {(prefix + "Param" + std::to_string(n)).c_str(), 2 * n});
        addAll(block, addressPart, others);
    }

    void addVoiceName(std::string_view block, std::uint16_t addressPart, const std::string& prefix)
    {
        // Names count from 1 and low bytes from 0: kNrmComVoiceName1 is at 0x00.
        for (int n = 1; n <= VoiceNameLength; ++n)
            add(block, addressPart, {(prefix + std::to_string(n)).c_str(), n - 1});
    }

    // The keys only refer to their text, so a block name must outlive the registry, as the
    // constructor's string literals do.
    std::map<std::string_view, std::vector<NamedAddressEntry>> m_blocks;
};

std::atomic<int> references = 0;

} // namespace

int AddRefNamedAddressRegistry()
{
    return ++references;
}

// Each release must pair with an earlier AddRefNamedAddressRegistry(). The count does not stop at
// zero, and from below it one new reference would not make the lookups answer again.
int ReleaseNamedAddressRegistry()
{
    return --references;
}

const std::vector<NamedAddressEntry>* FindNamedAddressBlock(std::string_view block)
{
    // Made even if no reference is held. Threads that arrive during the first call wait until it
    // is complete.
    static const Registry registry;
    return references > 0 ? registry.find(block) : nullptr;
}

std::optional<NamedAddress> LookupNamedAddress(std::string_view block, std::string_view parameter)
{
    const auto* entries = FindNamedAddressBlock(block);
    if (!entries)
        return std::nullopt;
    // begin() can be read without a check because no block is empty. Names must match exactly,
    // including case.
    const auto entry = parameter.empty() ? entries->begin()
                                         : std::ranges::find(*entries, parameter, &NamedAddressEntry::name);
    return entry == entries->end() ? std::nullopt : std::optional(entry->address);
}
