// Descriptions other than the shipped one: unusual, faulty and damaged.

#include "tests/remote/remote_fixture.h"

#include <random>

namespace {

using namespace KeyFunction;

// Adds random play to the fixture, for runs whose main check is that the manager gets through them
// without crashing or hanging.
class Description : public RemoteFixture {
protected:
    /// Mostly messages that the surface could send.
    void playRandomly(std::mt19937& random, int count)
    {
        // The remainder lies between 0 and limit - 1, so the limit must be above zero.
        const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
        for (; count > 0; --count) {
            switch (below(10)) {
            // Arbitrary status and data bytes, half of them marked as not the surface's own; play
            // would pass true as the last argument each time.
            case 0: remote->OnMidiIn(below(256), below(256), below(256), below(2)); break;
            case 1: play(TestSurface::faderMessage(below(16), below(128))); break;
            case 2: multi.edit(part(below(16), below(58)), below(128), EditOrigin::Service); break;
            // An update comes about once in 200 steps, one in ten times one in twenty; otherwise
            // this case presses the Remote key.
            case 3: below(20) == 0 ? remote->Update(below(256)) : press(Remote); break;
            // One half of a keystroke: 127 * 1 is a press and 127 * 0 a release, so a modifier may
            // stay held through the steps that follow.
            case 4: play(TestSurface::keyMessage(below(2) ? All : PageShift, 127 * below(2))); break;
            case 5: press(PageLeft + below(2)); break;
            case 6:
            case 7: turn(below(StripCount), below(2) ? 15 : -4); break;
            default: press(below(KeyCount)); break;
            }
        }
    }
};

constexpr auto PanLabels = "Pan  1 Pan  2 Pan  3 Pan  4 Pan  5 Pan  6 Pan  7 Pan  8";

// The manager starts again for each row, on the shipped description with one or two texts
// replaced. A fault shows as its own captions, then, for faults outside [Support], as the numbered
// MakeList step that gave up, and last as the closing caption.
TEST_F(Description, EachFaultIsReportedAndThenItsReader)
{
    const struct {
        Patch patch;
        // The captions joined by "|", where "#" is short for the reader's name before its step
        // number. An empty text means that the description must be accepted.
        const char* boxes;
        /// Where set, the upper line after this key: what the window on its route shows, if anything.
        int key = -1;
        // Has to be given wherever a key is set, since comparing a string with a null pointer is
        // undefined. An empty text says that the window shows nothing.
        const char* upper = nullptr;
        // Applied to what the first patch left. An empty first half means that there is no second
        // patch, while an empty second half deletes the text found.
        Patch alsoPatch = {};
    } cases[] = {
        {{"0=X8K", "0=X8"}, ""},
        {{"0=X8K", "0=X8KB"}, "X8K: Not support"},
        {{"[Support]", "[Other]"}, "A section was not found... : [Support]\n|X8K: Not support"},
        {{"Standalone=FirstLights", "Standalone=Gone"}, "A section is not found... : [Gone]\n|#0"},
        {{"Size=61", "Size=60"}, "Number of KEY ID is not right.\nYou must register 61 ID by all means.|#1"},
        {{"[BankGroup]|Size=2", "[BankGroup]|Size=2000000000"},
         "Number of \"Size\" is not right...(2000000000)\nSECTION [BankGroup]|#4"},
        {{"[LcdAddrStruct]|Size=8", "[LcdAddrStruct]|Size=2000000000"},
         "This number is not found...\n SECTION [LcdAddrStruct] - ITEM [Size] - NUMBER [8]|#5"},
        {{"[LcdAddrStruct]|Size=8", "[LcdAddrStruct]|Size=-1"},
         "Number of \"Size\" is not right...(-1)\nSECTION [LcdAddrStruct]|#5"},
        {{"[Support]|Size=1", "[Support]|Size=one"},
         "Number of \"Size\" is not right...(one)\nSECTION [Support]|X8K: Not support"},
        {{"Size=1|0=000000", "Size=2|0=000000"},
         "A value of \"Size\" must be 1, but becomes 2...\nSECTION [FaderMasterValueDisplay]|#7"},
        {{"Size=1|0=000000", "Size=4294967297|0=000000"},
         "A value of \"Size\" must be 1, but becomes 4294967297...\nSECTION [FaderMasterValueDisplay]|#7"},
        {{"0=Mixer.Pan.Window", "0=Support|[Unused]"},
         "A section is not found... : [X8K]\n|Cannot build a Window-Tree...\n SECTION [Support]|"
         "Cannot build a Window-Tree...\n SECTION [Mixer.Pan]|Cannot build a Window-Tree...\n SECTION "
         "[Mixer]|"
         "Cannot build a Window-Tree...\n SECTION [Mixer]|#9"},
        {{"0=0,Mixer,", "0=0,DisplayTime,"},
         "[DisplayTime] is not registered with [WindowList]...|Cannot build a Window-Tree...\n SECTION "
         "[DisplayTime]|#9"},
        {{"[Mixer]|Size=5|0=Mixer.Pan", "[Mixer]|Size=5|0=Mixer"},
         "Cannot build a Window-Tree...\n SECTION [Mixer]|Cannot build a Window-Tree...\n SECTION "
         "[Mixer]|#9"},
        {{"[Mixer]|Size=5", "[Mixer]|Size=5x"},
         "Number of \"Size\" is not right...(5x)\nSECTION [Mixer]|Cannot build a Window-Tree...\n SECTION "
         "[Mixer]|#9"},
        {{"SendMsg1Size=1|", "SendMsg1Size=-1|"},
         "Number of \"SendMsg1Size\" is not right...(-1)\nSECTION [Mixer.Pan.Window]|#10"},
        {{"ConstantSize=16", "ConstantSize=4294967296"},
         "Number of \"ConstantSize\" is not right...(4294967296)\nSECTION [Mixer.Pan.Window] - SUB SECTION "
         "[DispModeValue]|#10"},
        {{"[DispModeValue]", "[DispModeValue"}, "A section is not found... : [DispModeValue]\n|#10"},
        {{"[DispModeName]", "DispModeName]"}, "A section is not found... : [DispModeName]\n|#10"},
        // Well-formed, but not the header meant: the next window's would be taken.
        {{"[DispModeValue]", "[dispModeValue]"},
         "A section is not found... : [DispModeValue]\n|#10",
         ShippedKey::Pan,
         ""},
        {{"[DispModeName]", "[DispModeNames]"},
         "A section is not found... : [DispModeName]\n|#10",
         ShippedKey::Pan,
         ""},
        {{"[DispModeValue]|", "[DispModeValue|"},
         "A section is not found... : [DispModeValue]\n|#10",
         ShippedKey::Pan,
         "",
         {"[DispModeName]|", "DispModeName]|"}},
        // Misspelt beyond case, each still holding its page: these are no unrelated sections.
        {{"[DispModeValue]|", "[DispModeValu]|"},
         "A section is not found... : [DispModeValue]\n|#10",
         ShippedKey::Pan,
         "",
         {"[DispModeName]|", "[DispModeNam]|"}},
        {{"[DispModeValue]|", "[DispModeValu]|"},
         "A section is not found... : [DispModeValue]\n|#10",
         ShippedKey::Pan,
         "",
         {"[DispModeName]|", ""}},
        // Lost, so that the page's keys stand in the section before.
        {{"[DispModeValue]|", ""}, "A section is not found... : [DispModeValue]\n|#10", ShippedKey::Pan, ""},
        {{"[DispModeName]|", ""}, "A section is not found... : [DispModeName]\n|#10", ShippedKey::Pan, ""},
        {{"[DispModeValue]|", ""},
         "Keyword \"DispModeValue\" is not found...\nSECTION [Mixer.Pan.Window]|#10",
         ShippedKey::Pan,
         "",
         {"[DispModeName]|", ""}},
        {{"[DispModeValue]|ConstantSize=16|VariableSize=16|", ""},
         "Keyword \"DispModeValue\" is not found...\nSECTION [Mixer.Pan.Window]|#10",
         ShippedKey::Pan,
         "",
         {"[DispModeName]|ConstantSize=1|VariableSize=16|", ""}},
        // No page follows at all.
        {{"198=1,Part16.ReceiveSwitches.3", "198=0,Part16.ReceiveSwitches.3"},
         "Keyword \"DispModeValue\" is not found...\nSECTION [Part16.ReceiveSwitches.3]|#10"},
        // Pages of its own behind another section.
        {{"[DispModeValue]", "[Notes]|Text=Pan||[DispModeValue]"}, "", ShippedKey::Pan, PanLabels},
        // A window without pages of its own shares those of the next window that has them.
        {{"[Mixer.Pan.Window]",
          "[Mixer.ReverbSend.Window]|MidiFormat=0|SendMsg1Size=0|SendMsg2Size=0||[Mixer.Pan.Window]"},
         "",
         ShippedKey::Sends,
         PanLabels},
        {{"[Mixer.Pan.Window]",
          "[Mixer.ReverbSend.Window]|MidiFormat=0|SendMsg1Size=0|SendMsg2Size=0||[Notes]|Text=Pan||"
          "[Mixer.Pan.Window]"},
         "",
         ShippedKey::Sends,
         PanLabels},
        {{"[Mixer.Pan.Window]",
          "[Mixer.ReverbSend.Window]|MidiFormat=0|SendMsg1Size=0|SendMsg2Size=0|0=3,903C7F|0=3,903C00||"
          "[Notes]|Text=Pan||[Mixer.Pan.Window]"},
         "",
         ShippedKey::Sends,
         PanLabels},
        {{"[Mixer.Pan.Window]", "[Mixer.ReverbSend.Window]|MidiFormat=0|SendMsg1Size=0|SendMsg2Size=0||"
                                "[Spare.Style]|ParamSize=2|0=0,Off|1=1,On||[Mixer.Pan.Window]"},
         "",
         ShippedKey::Sends,
         PanLabels},
        {{"VariableSize=16", "Variables=16"},
         "Keyword \"VariableSize\" is not found...\nSECTION [Mixer.Pan.Window] - SUB SECTION "
         "[DispModeValue]|#10"},
        {{"37000E,0,", "3700,0,"},
         "This number is not found...\n SECTION [Mixer.Pan.Window] - SUB SECTION [DispModeValue] - ITEM "
         "[VariableSize] - NUMBER [0]|#10"},
        {{"Time=1500", "Time=0"}, "Number of \"Time\" is not right...(0)\nSECTION [DisplayTime]|#12"},
        {{"0=1,--", "0=0,--"}, "I can register only character one...\nSECTION [InvalidChar]|#15"},
        {{"0=1,--", "0=2,-"}, "<Type>=2 : This number is not defined...\nSECTION [InvalidChar]|#15"},
        {{"0=1,01", "0=2,01"},
         "A value is not right...\n SECTION [BitMaskPattern] - ITEM [Size] - NUMBER [0]|#18"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.patch.second.toStdString());
        // "|#5" becomes "|CRemoteCtrlMng::MakeList - 5". The closing caption follows any fault, so
        // it is added below instead of being repeated in the rows.
        QString expected = QString(c.boxes).replace("#", "CRemoteCtrlMng::MakeList - ");
        if (!expected.isEmpty())
            expected += "|RemoteCtrl-MakeList";
        std::vector<Patch> patches{c.patch};
        if (!c.alsoPatch.first.isEmpty())
            patches.push_back(c.alsoPatch);
        // The rows share one surface, so the labels of an earlier row must not pass for those of
        // this one.
        surface.clearDisplay();
        EXPECT_EQ(startPatched(patches).join('|').toStdString(), expected.toStdString());
        // The default of -1 leaves the display unchecked, for rows in which the captions tell
        // enough.
        if (c.key >= 0) {
            press(c.key);
            EXPECT_EQ(surface.upper(), c.upper);
        }
    }
}

TEST_F(Description, ATreeThatMultipliesAtEveryLevelIsRefused)
{
    // Twelve sections list ten children each, and all ten name the next level. These 120 lines
    // stand for 10^12 leaves, so a reader that built the whole tree would not finish in any useful
    // time.
    QByteArray levels;
    for (int level = 0; level < 12; ++level) {
        levels += "[L" + QByteArray::number(level) + "]|Size=10|";
        for (int child = 0; child < 10; ++child)
            levels += QByteArray::number(child) + "=L" + QByteArray::number(level + 1) + '|';
    }
    // The first entry of the window list is pointed at L0. The new sections go in before [Mixer],
    // with L12 closing the chain as a section without children.
    const QStringList boxes =
        startPatched({{"0=0,Mixer,", "0=0,L0,"}, {"[Mixer]", levels + "[L12]|Size=0|[Mixer]"}});
    // Step 9 is the one that the broken window trees above end in, too. The captions before it are
    // left open.
    EXPECT_TRUE(boxes.contains("CRemoteCtrlMng::MakeList - 9"));
}

TEST_F(Description, AMissingStyleIsReportedAndLeavesThePlainValue)
{
    // The first patch names a style that does not exist, the second changes the filler for values
    // that cannot be shown, and the third moves the second strip from the pan of part 2 to an
    // address without a parameter. Just the style is reported, and no MakeList caption follows, as
    // reading goes on.
    EXPECT_EQ(startPatched({{"0=OnOff", "0=Gone"}, {"0=1,--", "0=0,*"}, {"37010E,0,", "7F7F7F,0,"}}),
              QStringList("A section is not found... : [Gone]\n"));
    EXPECT_EQ(turn(1, 1), std::nullopt);
    // Filler type 0 takes one character and fills the field with it, whereas the shipped type 1
    // shows its text "--" as it stands.
    EXPECT_EQ(surface.field(1), "******");
    openPart(0, 6);
    // With the style gone the switches show 0 and 1 where Off and On would stand. Eight characters
    // are the whole first cell of seven and the start of the second.
    EXPECT_EQ(surface.lower().substr(0, 8), "0      1");
}

TEST_F(Description, AFaultyOneStillServesWhatItCan)
{
    ASSERT_FALSE(startPatched({{"Size=61", "Size=60"}}).isEmpty());
    // Reading stopped at the key numbers, so the strip keys and the strip faders lead nowhere.
    press(FirstStrip);
    EXPECT_FALSE(multi.IsPartMute(0));
    EXPECT_EQ(play(TestSurface::faderMessage(0, 1)), std::nullopt);
    // The master fader still writes its parameter, as it does not depend on what was left unread.
    play(TestSurface::faderMessage(TestSurface::MasterFader, 1));
    EXPECT_EQ(value(at(0, 0, 0)), 1);
}

TEST_F(Description, LeaveMessagesAreAsManyAsTheEnterMessages)
{
    // The enter list grows to two messages, while the size given for the leave list stays at 1.
    // The second leave message, 90417F, must go out all the same, because the enter size counts
    // for both lists.
    ASSERT_TRUE(startPatched({{"SendMsg1Size=1|SendMsg2Size=1|",
                               "SendMsg1Size=2|SendMsg2Size=1|1=3,90407F|1=3,90417F|"}})
                    .isEmpty());
    // Entering the window has sent 90407F, which lights the first of the two keys; the other waits
    // for the window to be left.
    EXPECT_EQ(surface.lights(32, 2), "o.");
    press(PageRight);
    EXPECT_EQ(surface.lights(32, 2), "oo");
}

// Prepare reads a description before Init asks for it. What it read must serve one start in that
// same folder, with the same captions as a plain read, and must not show up in a start elsewhere.
TEST_F(Description, OneReadAheadServesAndReportsAsOneReadAtTheStartAndOnlyForItsOwnFolder)
{
    const QByteArray faulty = shipped().replace("Size=61", "Size=60");
    // Two folders with equal content are needed, because a path is read only once: "plain" gives
    // the captions to compare with and leaves "ahead" unread.
    for (const QString folder : {"ahead", "plain"}) {
        installation.write(folder + "/X8K.tpr", faulty);
        installation.write(folder + "/parts.ini", shipped("parts.ini"));
    }
    const auto startIn = [this](const QString& folder) { return start(folder).join('|').toStdString(); };
    const QString ahead = installation.filePath("ahead");
    const std::string reported = startIn(installation.filePath("plain"));
    ASSERT_NE(reported, "");

    // Read ahead for one folder but started in another: the faults found in "ahead" must not be
    // reported for the shipped description.
    remote->Prepare(SurfaceModel::X8K, ahead);
    EXPECT_EQ(startIn(instrumentFolder()), "");
    EXPECT_EQ(startIn(ahead), reported) << "Read at the start, as nothing was read ahead for it";
    remote->Prepare(SurfaceModel::X8K, ahead);
    EXPECT_EQ(startIn(ahead), reported);
    remote->Prepare(SurfaceModel::X8K, instrumentFolder());
    EXPECT_EQ(startIn(instrumentFolder()), "");
    // With the faulty description this key would do nothing, so the mute proves that the shipped
    // one is in use.
    press(FirstStrip);
    EXPECT_TRUE(multi.IsPartMute(0)) << "The description read ahead serves";
}

TEST_F(Description, TheShippedOneSurvivesRandomInput)
{
    std::mt19937 random(1);
    playRandomly(random, 5000);
    // These floors keep the run from passing merely because the input had no effect.
    EXPECT_GT(modifications, 500);
    EXPECT_GT(requests.size(), 500U);
}

TEST_F(Description, DamagedOnesSurviveRandomInput)
{
    // Limits of a 32-bit integer, small counts and indexes around the valid ones, a text that is a
    // number in hexadecimal alone, and nothing at all.
    const QByteArray numbers[] = {"-1", "0",  "1",  "2",          "7",           "8", "9",
                                  "16", "64", "FF", "2147483647", "-2147483648", ""};
    // Without the windows of the later parts, so that more of the damage hits what is played.
    const QByteArray whole = shipped().replace("Size=18\r\n0=0,Mixer", "Size=3\r\n0=0,Mixer");
    // Splitting at the line feed leaves the carriage return on each line, so the headers looked up
    // below end in one.
    const QList<QByteArray> lines = whole.split('\n');
    const auto deviceLines = lines.indexOf("[Mixer.Pan.Window]\r");
    const auto usedLines = lines.indexOf("[Part2.General.1]\r");
    ASSERT_GT(usedLines, deviceLines);

    // Damage also hits the messages that windows send, so the surface has to take whatever
    // arrives.
    surface.acceptAnything();
    std::mt19937 random(2);
    int accepted = 0;
    for (int round = 0; round < 60; ++round) {
        QList<QByteArray> damaged = lines;
        // Even rounds get 4 hits, which a description may well survive, and odd rounds get 40.
        for (int hits = round % 2 ? 40 : 4; hits > 0; --hits) {
            // Odd hits fall before the first window's section, even ones anywhere before the
            // windows of part 2. A line may be hit more than once.
            QByteArray& line =
                damaged[static_cast<qsizetype>(random() % (hits % 2 ? deviceLines : usedLines))];
            // Without a "=" indexOf gives -1 and the value starts at 0, so headers and blank lines
            // can be hit as well. From "0=1,--" the fields are "1" and "--", and a hit on the
            // first may leave "0=64,--".
            const auto value = line.indexOf('=') + 1;
            // Trimming takes off the carriage return, which is put back below. Splitting an empty
            // value still gives one empty field, so the remainder is not taken by zero.
            QList<QByteArray> fields = line.mid(value).trimmed().split(',');
            fields[static_cast<qsizetype>(random() % fields.size())] = numbers[random() % std::size(numbers)];
            line = line.left(value) + fields.join(',') + '\r';
        }
        accepted += startWith(damaged.join('\n')).isEmpty();
        // Sends the whole state again, so the damaged windows are drawn even if the random keys do
        // not reach them.
        multi.refreshSurface();
        playRandomly(random, 400);
    }
    // Some rounds must be accepted and some refused, so that the play covers both intact and
    // partly read descriptions.
    EXPECT_GT(accepted, 0);
    EXPECT_LT(accepted, 60);
}

} // namespace
