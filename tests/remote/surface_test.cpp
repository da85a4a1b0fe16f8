// The shipped description, played as a musician would.

#include "tests/remote/remote_fixture.h"
#include "tests/support/waiting.h"

#include <QTimer>

#include <set>
#include <thread>

namespace {

using namespace KeyFunction;

// Last address bytes of a part's parameters, for use with part().
enum PartLow {
    BankLsb = 1,
    Program = 2,
    Volume = 0x0D,
    Pan = 0x0E,
    ReverbSend = 0x12,
    PortamentoTime = 0x1B,
    // Holds several receive switches, one bit each.
    Switches1 = 0x1F
};
// Numbers of the tabs as openPart counts them from the general one.
enum PartTab { General, Pitch = 2, ReceiveSwitches = 6 };
enum CommonTabKey { ArpeggioKey = ShippedKey::FirstCommonTab, ReverbKey, InsertionKey = ArpeggioKey + 5 };

// Each strip has a cell of seven characters, so the text of strip n starts at column 7 * n.
constexpr auto PanLabels = "Pan  1 Pan  2 Pan  3 Pan  4 Pan  5 Pan  6 Pan  7 Pan  8";
constexpr auto PanValues = "C      L20    C      R28    L34    R14    R22    L12";
// Counted from zero: the tenth part, which is the second strip of the second bank.
constexpr int DrumPart = 9;

using Surface = RemoteFixture;

TEST_F(Surface, AFullRefreshShowsTheMultiFromTheFirstWindow)
{
    // Bank, solo mode and window are moved away from their start, so that the refresh has
    // something to put back.
    press(BankUp);
    press(SoloMode);
    openPart(3, Pitch);
    multi.SetPartMute(2, true, false);
    multi.refreshSurface();

    EXPECT_EQ(surface.upper(), PanLabels);
    EXPECT_EQ(surface.lower(), PanValues);
    EXPECT_EQ(surface.lights(FirstSelect, 9), "o........");
    // A strip's light is on while its part sounds, so the muted third part is dark.
    EXPECT_EQ(surface.lights(FirstStrip, 9), "oo.oooooo");
    EXPECT_EQ(surface.lights(Mode, 6), ".o....");
    EXPECT_TRUE(surface.isLit(Remote));
    EXPECT_FALSE(surface.isLit(SoloMode));
    EXPECT_EQ(surface.fader(1), 92);
    EXPECT_EQ(surface.fader(TestSurface::MasterFader), 110);
    EXPECT_EQ(modifications, 0);
}

TEST_F(Surface, AFaderWritesEveryVolumeAndIsNotMovedBack)
{
    // The range is walked from end to end; each move must write its value, show it and cost the
    // instrument one message.
    for (int volume = 0; volume <= 127; ++volume) {
        ASSERT_EQ(play(TestSurface::faderMessage(1, volume)), part(1, Volume).address);
        ASSERT_EQ(value(part(1, Volume)), volume);
        ASSERT_EQ(surface.field(1), std::to_string(volume));
    }
    EXPECT_EQ(surface.upper(), "FADER");
    EXPECT_EQ(surface.lower(), "104    127    108    88     80     90     86     94");
    // The surface still has the position it was first sent. Its own moves are not echoed, as that
    // would drive the fader against the hand.
    EXPECT_EQ(surface.fader(1), 92);
    EXPECT_EQ(instrument.messages.size(), 128U);
    EXPECT_EQ(modifications, 128);

    EXPECT_EQ(play(TestSurface::faderMessage(TestSurface::MasterFader, 33)), at(0, 0, 0).address);
    EXPECT_EQ(value(at(0, 0, 0)), 33);

    // An encoder brings the window back before it edits.
    turn(0, 1);
    EXPECT_EQ(surface.upper(), PanLabels);
    // The turn that restores the window also counts as an edit and takes the pan from C to R1.
    EXPECT_EQ(surface.field(0), "R1");
}

TEST_F(Surface, TheFadersFollowTheMemoryAndTheBank)
{
    // Part 10 lies in the second bank, so its new volume must not move a fader until that bank is
    // chosen.
    multi.edit(part(2, Volume), 127, EditOrigin::Service);
    multi.edit(part(10, Volume), 5, EditOrigin::Service);
    multi.edit(at(0, 0, 0), 64, EditOrigin::Service);
    EXPECT_EQ(surface.fader(2), 127);
    EXPECT_EQ(surface.field(2), "127");
    EXPECT_EQ(surface.fader(TestSurface::MasterFader), 64);

    hold(BankUp);
    EXPECT_EQ(surface.fader(2), 5);
    EXPECT_EQ(surface.upper().substr(0, 13), "Pan  9 Pan 10");
    EXPECT_EQ(surface.lights(FirstSelect), "........");
    // They are sent once more, and then no more; there is no third bank.
    surface.takeMessages();
    release(BankUp);
    // Eight strips and the master.
    EXPECT_EQ(surface.takeMessages().size(), 9U);
    // Already in the last bank, so the key changes nothing and sends nothing.
    press(BankUp);
    EXPECT_TRUE(surface.takeMessages().empty());

    // Strip 2 of the second bank is part 8 + 2 = 10; part 2 on the same strip keeps its volume.
    play(TestSurface::faderMessage(2, 70));
    EXPECT_EQ(value(part(10, Volume)), 70);
    EXPECT_EQ(value(part(2, Volume)), 127);
    press(BankDown);
    EXPECT_EQ(surface.fader(2), 127);
    EXPECT_EQ(surface.lights(FirstSelect), "o.......");
}

TEST_F(Surface, EncodersStepWithinTheRange)
{
    // The rows build on each other. Controller 17 is the second encoder; in the value 0x40 means
    // down and the low four bits give the steps. From L20, 0x04 leads to L16, and 0x4F, 15 steps
    // down, to L31.
    const struct {
        const char* name;
        Bytes message;
        // With All held a step counts ten times: 4 steps from L31 make 40, which ends at R9.
        bool coarse;
        const char* shown;
    } cases[] = {
        {"up", {0xB0, 17, 0x04}, false, "L16"},
        {"down", {0xB0, 17, 0x4F}, false, "L31"},
        {"ten times", {0xB0, 17, 0x04}, true, "R9"},
        {"to the top", {0xB0, 17, 0x0C}, true, "R63"},
        {"to the bottom", {0xB0, 17, 0x4F}, true, "L63"},
        {"no such speed", {0xB0, 17, 0x02}, false, "L63"},
        {"no such direction", {0xB0, 17, 0x11}, false, "L63"},
        {"another channel", {0xB1, 17, 0x01}, false, "L63"},
    };
    // Empties the queue of changes, so that the one found below comes from these turns.
    while (multi.GetChangedParam()) {}
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.coarse ? hold(All) : release(All);
        play(c.message);
        EXPECT_EQ(surface.field(1), c.shown);
    }
    // L63 is 64 - 63 = 1, the lowest pan.
    EXPECT_EQ(value(part(1, Pan)), 1);
    // The first five rows changed the value; messages that are not understood send nothing.
    EXPECT_EQ(instrument.messages.size(), 5U);
    EXPECT_EQ(multi.GetChangedParam(), part(1, Pan).address) << "the editor is told";

    press(FirstKnob + 1);
    EXPECT_EQ(surface.field(1), "L63") << "pan is no switch";
    // With All the knob resets its parameter to the initial value.
    pressWith(All, FirstKnob + 1);
    EXPECT_EQ(surface.field(1), "L20");
}

TEST_F(Surface, AMaskedLineEditsOnlyItsBit)
{
    openPart(2, ReceiveSwitches);
    EXPECT_EQ(surface.upper(), "Arp    CC     Bank   Prog   AftTch Bend   Volume Pan");
    EXPECT_EQ(surface.lower(), "Off    On     On     On     On     On     On     On");

    // CC is bit 2 and already on, so a turn up leaves the value as it was.
    turn(1, 1);
    EXPECT_EQ(value(part(2, Switches1)), 0b1111100);
    // CC goes off, Arp, which is bit 1, comes on, and Prog, bit 4, goes off: 0b1111100 becomes
    // 0b1101010.
    turn(1, -4);
    press(FirstKnob);
    press(FirstKnob + 3);
    EXPECT_EQ(value(part(2, Switches1)), 0b1101010);
    EXPECT_EQ(surface.lower().substr(0, 27), "On     Off    On     Off   ");

    // The reset works on single bits, too: Arp returns to off and CC to on, while Prog stays off
    // as edited.
    pressWith(All, FirstKnob);
    pressWith(All, FirstKnob + 1);
    EXPECT_EQ(value(part(2, Switches1)), 0b1101100);

    // Switch 5 is the AftTch line. The change comes from the memory this time, and the line must
    // still follow.
    multi.SetPartRcvSw(2, 5, false);
    EXPECT_EQ(surface.lower(), "Off    On     On     Off    Off    On     On     On");
}

TEST_F(Surface, AMaskOfSeveralBitsSwitchesThemTogether)
{
    // The Arp line takes bits 1 and 2, which the initial value has one of, and the CC line bits 0 and 1,
    // which it has none of.
    ASSERT_EQ(startPatched({{"Size=7|0=1,01|1=1,02|2=1,04", "Size=7|0=1,01|1=1,06|2=1,03"}}), QStringList());
    enum Action { Up, Down, Toggle, Reset };
    // A line counts as on while any bit of its mask is set. A change of state or a reset writes
    // the whole mask: down from 0b1111010 clears bits 1 and 2 and gives 0b1111000. Turning up a
    // line that is on already leaves a half-set mask alone.
    const struct {
        const char* name;
        int knob;
        int before;
        Action action;
        int after;
        const char* shown;
    } cases[] = {
        {"reset to some, from some", 0, 0b1111100, Reset, 0b1111110, "On"},
        {"reset to some, from none", 0, 0b1111000, Reset, 0b1111110, "On"},
        {"reset to none, from all", 1, 0b1111111, Reset, 0b1111100, "Off"},
        {"reset to none, from some", 1, 0b1111101, Reset, 0b1111100, "Off"},
        {"up with some on", 0, 0b1111100, Up, 0b1111100, "On"},
        {"up with none on", 0, 0b1111000, Up, 0b1111110, "On"},
        {"down with some on", 0, 0b1111010, Down, 0b1111000, "Off"},
        {"down with none on", 0, 0b1111000, Down, 0b1111000, "Off"},
        {"toggle with some on", 0, 0b1111100, Toggle, 0b1111000, "Off"},
        {"toggle with none on", 0, 0b1111000, Toggle, 0b1111110, "On"},
    };
    openPart(2, ReceiveSwitches);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the whole byte, so that no row depends on the one before.
        multi.editData(part(2, Switches1), Bytes{static_cast<std::uint8_t>(c.before)}, EditOrigin::Service);
        switch (c.action) {
        case Up: turn(c.knob, 1); break;
        case Down: turn(c.knob, -1); break;
        case Toggle: press(FirstKnob + c.knob); break;
        case Reset: pressWith(All, FirstKnob + c.knob); break;
        }
        EXPECT_EQ(value(part(2, Switches1)), c.after);
        EXPECT_EQ(surface.field(c.knob), c.shown);
    }
}

TEST_F(Surface, StripKeysMuteAndSolo)
{
    press(BankUp);
    // In the second bank strip 3 is part 8 + 3 = 11.
    press(FirstStrip + 3);
    EXPECT_TRUE(multi.IsPartMute(11));
    EXPECT_EQ(instrument.messages.size(), 1U);
    multi.SetPartMute(8, true, true);
    multi.SetPartMute(1, true, true);
    multi.SetPartSolo(15, true, true);
    // Parts 8 and 11 are dark. Part 1 is muted in the other bank, and the solo of part 15 does not
    // show outside solo mode.
    EXPECT_EQ(surface.lights(FirstStrip), ".oo.oooo");

    press(SoloMode);
    EXPECT_TRUE(surface.isLit(SoloMode));
    press(FirstStrip + 1);
    EXPECT_TRUE(multi.IsPartSolo(9));
    // In solo mode a light means solo: parts 9 and 15, on strips 1 and 7.
    EXPECT_EQ(surface.lights(FirstStrip), ".o.....o");
    // The two strip keys count as edits, but not the bank and mode keys or the direct calls.
    EXPECT_EQ(modifications, 2);

    press(SoloMode);
    press(BankDown);
    EXPECT_EQ(surface.lights(FirstStrip), "o.oooooo");
}

// The first strip pressed while All is held gives its state to all 16 parts, including those of
// the other bank; a further one turns them all over.
TEST_F(Surface, WithTheAllKeyAStripFirstSpreadsItsStateAndThenTurnsItOver)
{
    const auto mutedParts = [&] {
        int count = 0;
        for (int each = 0; each < 16; ++each)
            count += multi.IsPartMute(each);
        return count;
    };
    press(FirstStrip);
    hold(All);
    press(FirstStrip);
    EXPECT_EQ(mutedParts(), 16);
    EXPECT_EQ(surface.lights(FirstStrip), "........");
    // The state has been spread during this hold, so this press turns all parts over, whichever
    // strip it is.
    press(FirstStrip + 4);
    EXPECT_EQ(mutedParts(), 0);
    release(All);

    // A new hold starts over with spreading. The first part is not muted, so nothing changes;
    // turning over would have muted all 16.
    pressWith(All, FirstStrip);
    EXPECT_EQ(mutedParts(), 0);
    EXPECT_EQ(surface.lights(FirstStrip), "oooooooo");
}

TEST_F(Surface, KeysLeadToWindowsAndTellTheEditor)
{
    // Marks a key pressed without a modifier.
    constexpr int Alone = -1;
    const struct {
        const char* name;
        int modifier;
        int key;
        const char* title;
        // Window, page and the window it replaces, or -1 if none is to go. Window 0 is the mixer,
        // 1 to 16 are the parts and 17 is the common one: {2, 6, 5} opens page 6 of part 2 in
        // place of part 5.
        WindowRequest request;
        const char* lights;
    } steps[] = {
        {"jump", Alone, ShippedKey::Sends, "Reverb Send", {0, 1, -1}, "..o..."},
        {"shifted jump", PageShift, ShippedKey::Sends, "Chorus Send", {0, 1, -1}, "..o..."},
        {"next page", Alone, PageRight, "Dry Level", {0, 1, -1}, "..o..."},
        {"into the next group", Alone, PageRight, "EQ Low Gain", {0, 2, -1}, "...o.."},
        {"back to the last page", Alone, PageLeft, "Dry Level", {0, 1, -1}, "..o..."},
        {"shifted to the group's start", PageShift, PageLeft, "Reverb Send", {0, 1, -1}, "..o..."},
        {"a part in the mixer", Alone, FirstSelect + 4, "Reverb Send", {0, 1, -1}, "..o..."},
        {"its own window", Alone, Mode, "Part 5: General 1/2", {5, 0, 0}, "o....."},
        {"round to the end", Alone, PageLeft, "Part 5: Receive Switches 3/3", {5, 6, -1}, "o....."},
        {"another part, same page",
         Alone,
         FirstSelect + 1,
         "Part 2: Receive Switches 3/3",
         {2, 6, 5},
         "o....."},
        {"keeping the other window",
         All,
         FirstSelect + 2,
         "Part 3: Receive Switches 3/3",
         {3, 6, -1},
         "o....."},
        {"the master", Alone, SelectMaster, "Common: Arpeggiator 1/3", {17, 0, 3}, "o....."},
        {"shifted to the next group", PageShift, PageRight, "Common: Reverb 1/5", {17, 1, -1}, "o....."},
        {"the parts' page is kept", Alone, FirstSelect, "Part 1: Receive Switches 3/3", {1, 6, 17}, "o....."},
        {"round to the start", Alone, PageRight, "Part 1: General 1/2", {1, 0, -1}, "o....."},
        {"so is the mixer's", Alone, Mode, "Reverb Send", {0, 1, 1}, "..o..."},
        {"a jump sets the mode key", Alone, ArpeggioKey + 6, "Common: Controllers", {17, 6, 0}, "o....."},
        {"and clears it", Alone, ShippedKey::Voice, "Voice", {0, 3, 17}, "....o."},
        {"a jump for one state of it", Alone, SelectMaster, "Common: Arpeggiator 1/3", {17, 0, 0}, "o....."},
    };
    // Switches to name mode, in which the upper line holds the title that the steps compare.
    press(DisplayMode);
    // The steps form one walk: each starts where the last one ended, so their order matters.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // Forgets earlier requests, so that a step which asks for nothing is noticed.
        requests.clear();
        step.modifier == Alone ? press(step.key) : pressWith(step.modifier, step.key);
        EXPECT_EQ(surface.upper(), step.title);
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.back(), step.request);
        EXPECT_EQ(surface.lights(Mode, 6), step.lights);
    }
    EXPECT_EQ(modifications, 0);
}

TEST_F(Surface, PagingReachesEveryWindowAndEveryFieldEditsAParameter)
{
    // Once round, in name mode, where the upper line is the window's title.
    const auto countFields = [&] {
        int edits = 0;
        // The round ends when a title turns up for the second time, so it relies on no two windows
        // having the same one.
        for (std::set<std::string> titles; titles.insert(surface.upper()).second; press(PageRight)) {
            for (int encoder = 0; encoder < StripCount; ++encoder)
                edits += turn(encoder, 1).has_value();
        }
        return edits;
    };
    press(DisplayMode);
    // Fourteen pages on which all eight encoders edit something.
    EXPECT_EQ(countFields(), 14 * StripCount);
    // The second bank stays chosen, so the part opened below from strip 7 is the last one, part
    // 16.
    press(BankUp);
    EXPECT_EQ(countFields(), 14 * StripCount);
    // As many as the detail panels have controls.
    openPart(7, General);
    EXPECT_EQ(countFields(), 55);
    press(SelectMaster);
    EXPECT_EQ(countFields(), 119);
}

TEST_F(Surface, TheWindowReturnsAfterTheDisplayTimeAndThenAllIsIdle)
{
    // Started twice, so that a timer left over from the first start would show in the count below.
    // The short time keeps the waiting brief.
    for (int again = 0; again < 2; ++again)
        ASSERT_TRUE(startPatched({{"Time=1500", "Time=1"}}).isEmpty());
    play(TestSurface::faderMessage(0, 10));
    ASSERT_EQ(surface.upper(), "FADER");
    surface.takeMessages();
    ASSERT_TRUE(waitUntil([&] { return surface.upper() == PanLabels; }));
    EXPECT_EQ(surface.takeMessages().size(), 2U);
    const auto timers = remote->findChildren<QTimer*>();
    ASSERT_EQ(timers.size(), 1);
    // Once the window is back the timer must rest and not go on firing with nothing to do.
    EXPECT_FALSE(timers.front()->isActive());

    // In name mode a value from the editor shows for a while.
    press(DisplayMode);
    const std::string names = surface.lower();
    EXPECT_EQ(names.substr(0, 13), "Part 1 Part 2");
    multi.edit(part(1, Pan), 127, EditOrigin::Service);
    EXPECT_EQ(surface.field(1), "R63");
    EXPECT_TRUE(waitUntil([&] { return surface.lower() == names; }));

    // An effect's type changes a page that does not show it.
    press(DisplayMode);
    press(ReverbKey);
    press(PageRight);
    ASSERT_EQ(surface.upper().substr(0, 23), "Reverb Time   Pre Delay");
    multi.edit(at(0x36, 1, 0), 0, EditOrigin::Service);
    // Every field of this page gives way to the filler, although the edited parameter is not on
    // it.
    EXPECT_TRUE(waitUntil([&] { return surface.lower() == "--            --            --            --"; }));
}

TEST_F(Surface, InputFromAnotherThreadAndTheTimerTakeTurns)
{
    ASSERT_TRUE(startPatched({{"Time=1500", "Time=1"}}).isEmpty());
    // The pan labels are on display from the start, so without this flag the wait could end before
    // the fader has replaced them.
    std::atomic<bool> moved = false;
    std::atomic<bool> done = false;
    std::thread midi([&] {
        play(TestSurface::faderMessage(0, 10));
        moved = true;
        // The master fader keeps the manager busy without putting off its timer.
        for (; !done; std::this_thread::yield())
            play(TestSurface::faderMessage(TestSurface::MasterFader, 10));
    });
    // Must not be an ASSERT: returning before the join would destroy a running thread, which ends
    // the program.
    EXPECT_TRUE(waitUntil([&] { return moved && surface.upper() == PanLabels; }));
    done = true;
    midi.join();
}

TEST_F(Surface, ALongValueBorrowsCellsAndAShorterOneWipesThem)
{
    press(ShippedKey::Equalizer);
    multi.edit(part(2, 0x30), 64 + 32, EditOrigin::Service);
    multi.edit(part(7, 0x30), 64 - 32, EditOrigin::Service);
    // Seven characters leave no gap in a cell. Strip 2 therefore takes the cell to its right,
    // while strip 7, the last, takes the one to its left and starts at column 48 instead of 49.
    EXPECT_EQ(surface.lower(), "0.0dB  0.0dB  +16.0dB       0.0dB  0.0dB        -16.0dB");
    pressWith(All, FirstKnob + 2);
    pressWith(All, FirstKnob + 7);
    // The cells of strips 3 and 6 are blanked and not given back to their own values.
    EXPECT_EQ(surface.lower(), "0.0dB  0.0dB  0.0dB         0.0dB  0.0dB         0.0dB");
}

TEST_F(Surface, ArpeggioTypesStepAcrossTheGapBetweenTheirCategories)
{
    const PRM_ADDRESS type = at(0x36, 0, 0x14);
    multi.edit(type, 1785, EditOrigin::Service);
    press(ArpeggioKey);
    EXPECT_EQ(surface.field(0, 3), "ROM " + multi.GetStyleTableText(0, 1785).toStdString());

    // Type 1786 is the last before the gap and 8192 the first after it. A turn that crosses the
    // gap stops at its far edge, whatever steps are left, and the same holds on the way back.
    turn(0, 4);
    EXPECT_EQ(value(type), 8192);
    EXPECT_EQ(surface.field(0, 3), "RAM User 1");
    turn(0, -15);
    EXPECT_EQ(value(type), 1786);
    multi.edit(type, 8440, EditOrigin::Service);
    // 8440 + 15 would be 8455, but user type 256 is the last, at 8192 + 255 = 8447.
    turn(0, 15);
    EXPECT_EQ(surface.field(0, 3), "RAM User 256");
    pressWith(All, FirstKnob);
    turn(0, -1);
    EXPECT_EQ(value(type), 0);
}

TEST_F(Surface, VoicesStepOnIntoTheNeighbouringBanks)
{
    const auto selection = [&] { return std::pair(value(part(0, BankLsb)), value(part(0, Program))); };
    voices.SetVoiceName(0, 4, "Caf\u00e9 Organ");
    openPart(0, General);
    EXPECT_EQ(surface.field(0, 2), "Preset 1");

    turn(2, -1);
    // There is no bank below the first, so the voice stays at its lowest.
    EXPECT_EQ(selection(), std::pair(0, 0));
    turn(0, 1);
    // From program 0 of bank 1 this stops at 63, the last of the bank before, and does not go on
    // to 60. The 12 steps up likewise stop at program 0 of the next bank.
    turn(2, -4);
    EXPECT_EQ(selection(), std::pair(0, 63));
    turn(2, 12);
    EXPECT_EQ(selection(), std::pair(1, 0));

    // Eight steps from bank 1 stop at 8, the first user bank, and not at 9.
    turn(0, 8);
    EXPECT_EQ(surface.field(0, 2), "User 1");
    multi.edit(part(0, ReverbSend), 99, EditOrigin::Service);
    instrument.messages.clear();
    // Choosing a voice answers the address with low byte 0 and not that of the program, as the
    // bank is part of the choice.
    EXPECT_EQ(turn(2, 4), part(0, 0).address);
    // A letter outside ASCII appears as a question mark.
    EXPECT_EQ(surface.field(2, 2), "Caf? Organ");
    EXPECT_EQ(instrument.messages.size(), 3U);
    EXPECT_EQ(value(part(0, ReverbSend)), 24) << "the part takes the voice's send";
    pressWith(All, FirstKnob + 2);
    EXPECT_EQ(selection(), std::pair(8, 0));

    // The editor's choice shows, too.
    multi.edit(part(0, Program), 4, EditOrigin::Service);
    EXPECT_EQ(surface.field(2, 2), "Caf? Organ");

    turn(0, 15);
    multi.edit(part(0, Program), 63, EditOrigin::Service);
    // In the last bank at the last program neither the voice nor the bank can go further up.
    turn(2, 1);
    turn(0, 1);
    EXPECT_EQ(selection(), std::pair(0x1A, 63));
    pressWith(All, FirstKnob);
    EXPECT_EQ(selection(), std::pair(0, 0));

    multi.edit(part(0, BankLsb), 100, EditOrigin::Service);
    instrument.messages.clear();
    turn(0, 1);
    turn(2, 1);
    EXPECT_TRUE(instrument.messages.empty()) << "there is no such bank";
}

TEST_F(Surface, ADrumPartHidesWhatItLacks)
{
    press(BankUp);
    // openPart counts within the chosen bank, so part 9 is strip 9 - 8 = 1.
    openPart(DrumPart - StripCount, Pitch);
    // Column 35 is where the sixth cell starts, 5 * 7.
    EXPECT_EQ(surface.lower().substr(35), "--     --     --");
    // A hidden parameter must not change unseen: it keeps its 32, and nothing is sent.
    turn(6, 4);
    EXPECT_EQ(value(part(DrumPart, PortamentoTime)), 32);
    EXPECT_TRUE(instrument.messages.empty());

    press(FirstSelect);
    turn(6, 4);
    // On part 8, which is no drum part, the same turn works: 32 + 4 = 36.
    EXPECT_EQ(surface.lower().substr(35), "Off    36     Always");
}

TEST_F(Surface, InsertionSwitchesAreLimitedToEight)
{
    press(ShippedKey::Insertion);
    for (int strip = 0; strip < StripCount; ++strip)
        turn(strip, 1);
    press(BankUp);
    // Parts 1 to 8 are on already, so a ninth is refused.
    press(FirstKnob + 1);
    EXPECT_EQ(surface.field(1), "Off");

    // Switching part 1 off makes room for part 16.
    multi.SetPartInsertSw(0, false);
    multi.SetPartInsertSw(15, true);
    EXPECT_EQ(surface.field(7), "On");
    pressWith(All, FirstKnob + 7);
    EXPECT_FALSE(multi.GetPartInsertSw(15));

    press(DisplayMode);
    press(FirstKnob + 2);
    // In name mode just the edited cell shows its value. Part 11 is the eighth again, after parts
    // 2 to 8.
    EXPECT_EQ(surface.lower().substr(0, 27), "Part 9 Part10 On     Part12");
    press(DisplayMode);
    press(InsertionKey);
    turn(3, -1);
    EXPECT_EQ(surface.lower(), "Off    On     On     Off    On     On     On     On");
    // Bit n belongs to part n + 1. Bits 1, 2, 4 to 7 and 10 are set, since part 1 was switched off
    // before and part 4 just now.
    EXPECT_EQ(value(at(0x36, 0, 0x60)), 0b100'1111'0110);
}

TEST_F(Surface, APartMatchLooksAtFourValuesInARow)
{
    // The controller numbers there are 16, 17, 2, 4 and then 11.
    ASSERT_TRUE(startPatched({{"37000E,0,", "360058,200004,"},
                              {"37010E,0,", "360058,20000B,"},
                              {"37020E,0,", "360064,200007,"}})
                    .isEmpty());
    // The match starts at 360058. The number 4 is the fourth value there and gives 1; 0x0B, which
    // is 11, is the fifth, just outside, and gives 0.
    EXPECT_EQ(surface.lower().substr(0, 16), "1      0      --");
}

TEST_F(Surface, AHostsSurfaceLeavesAndEntersRemoteMode)
{
    press(FirstInstrumentMode);
    EXPECT_TRUE(surface.isLit(Remote)) << "without a host the mode keys do nothing";

    // From here on a host shares the surface, which gives the mode keys their effect.
    multi.surfacePorts().routed = true;
    press(ShippedKey::Sends);
    hold(All);
    press(LastInstrumentMode);
    release(All);
    EXPECT_FALSE(surface.isLit(Remote));

    surface.takeMessages();
    EXPECT_EQ(turn(0, 1), std::nullopt);
    EXPECT_EQ(play(TestSurface::faderMessage(0, 1)), std::nullopt);
    // A velocity of 64 is no full press, so remote mode stays off.
    play(TestSurface::keyMessage(Remote, 64));
    // These edits are made while the surface belongs to the host: nothing may be sent now, but
    // both must show on return.
    multi.edit(part(0, Volume), 50, EditOrigin::Service);
    multi.edit(part(0, ReverbSend), 60, EditOrigin::Service);
    multi.refreshSurface();
    EXPECT_TRUE(surface.takeMessages().empty());

    // Meanwhile the host has used the surface.
    TestSurface used;
    // A new surface knows nothing of what was sent before, so what it shows below was sent on
    // entering remote mode.
    multi.SetMidiOut(&used, MidiSlot::ControlSurface);
    press(Remote);
    EXPECT_TRUE(used.isLit(Remote));
    EXPECT_EQ(used.lights(FirstSelect, 18), "o........ooooooooo");
    // The window of the Sends key is still the chosen one.
    EXPECT_EQ(used.lights(Mode, 6), "..o...");
    EXPECT_EQ(used.fader(0), 50);
    turn(0, 1);
    EXPECT_EQ(used.field(0), "61");

    // Destroying the manager must put its light out as well.
    remote.reset();
    EXPECT_FALSE(used.isLit(Remote));
}

TEST_F(Surface, TheHostDecidesOnRemoteModeAtTheStartAndOnRequest)
{
    multi.surfacePorts() = {.routed = true, .remoteMode = false};
    surface.takeMessages();
    // The host has remote mode off, so the start must leave the surface alone.
    startWith(shipped());
    EXPECT_TRUE(surface.takeMessages().empty());

    // A fader that is not the surface's own waits for remote mode.
    remote->OnMidiIn(0xE0, 0, 0, false);
    EXPECT_EQ(value(part(0, Volume)), 104);

    press(Remote);
    EXPECT_TRUE(turn(0, 1));
    // The ports still say that remote mode is off. The request makes the manager follow them and
    // give up the mode that the key had turned on.
    remote->Update(Refresh::HostMode);
    EXPECT_FALSE(surface.isLit(Remote));
    EXPECT_FALSE(turn(0, 1));
}

} // namespace
