/*
 * Follows a single Part Detail panel while the voice of its part changes and while it is turned to
 * another part. Edits made through `editor` may reach the panel later, so the checks after them
 * poll; the expected names come from the editor's own text for the part's program address.
 */
#include "tests/addons/panel_test.h"
#include "widgets/dial.h"
#include "widgets/text_slider.h"

namespace {

// Counted from 0, so the panel shows it as 10.
constexpr int DrumPart = 9;
constexpr char PartMode[] = "FEkMixPart/kPartPartMode";

class PartDetail : public PanelTest {
protected:
    void SetUp() override { editor.receivePresets(); }

    bool showsVoiceOf(int part)
    {
        const auto program = editor.address("FEkMixPart/kPartPrgNo", part);
        return shows(panel, editor.text(program, TextKind::PartVoiceName))
               && shows(panel, editor.text(program, TextKind::PartBankName));
    }

    /// Of the three widgets of a cell that drums do without.
    int partModeWidgetsShown() const
    {
        // The sum runs from 0 to 3, so a cell that is only partly hidden matches neither expected
        // value.
        return controlAt<CDial>(panel, PartMode).isVisible()
               + controlAt<CTextSlider>(panel, PartMode).isVisible() + shows(panel, "Part Mode");
    }

    void turnTo(int part)
    {
        // The slot is called by name, and the call fails if the panel has no such method taking an
        // int.
        ASSERT_TRUE(QMetaObject::invokeMethod(&panel, "setLayerNumber", Q_ARG(int, part)));
    }

    // Initialised with the fixture, so the panel is already open when SetUp receives the presets.
    QWidget& panel = partDetail(2);
};

TEST_F(PartDetail, CellsThatTheVoiceDoesNotUseVanishWithTheirCaptions)
{
    const auto bank = editor.address("FEkMixPart/kPartBankSelLSB", 2);
    const int ownBank = editor.value(bank);
    EXPECT_EQ(partModeWidgetsShown(), 3);

    // Borrowing the drum part's bank changes the voice while the panel stays on its part.
    editor.set(bank, editor.value(editor.address("FEkMixPart/kPartBankSelLSB", DrumPart)));
    EXPECT_TRUE(waitUntil([&] { return partModeWidgetsShown() == 0; }));
    EXPECT_TRUE(shows(panel, "Output Sel"));

    editor.set(bank, ownBank);
    EXPECT_TRUE(waitUntil([&] { return partModeWidgetsShown() == 3 && showsVoiceOf(2); }));
}

TEST_F(PartDetail, EverythingTurnsToAnotherPart)
{
    ASSERT_TRUE(waitUntil([&] { return showsVoiceOf(2); }));
    editor.drainOutput();
    const int sent = editor.messagesSent();
    turnTo(DrumPart);
    // Neither 16 nor -1 is a part, so the panel must stay at the drum part.
    turnTo(16);
    turnTo(-1);
    EXPECT_EQ(panel.findChild<QLabel*>("PartNumber")->text(), "10");
    EXPECT_TRUE(showsVoiceOf(DrumPart));
    EXPECT_EQ(partModeWidgetsShown(), 0);
    editor.drainOutput();
    EXPECT_EQ(editor.messagesSent(), sent);

    editor.set(editor.address("FEkMixPart/kPartPrgNo", DrumPart), 1);
    EXPECT_TRUE(waitUntil([&] { return showsVoiceOf(DrumPart); }));

    const QString channel = "FEkMixPart/kPartRcvCh";
    EXPECT_EQ(controlAt<CTextSlider>(panel, channel).text(), "10");
    // The focus lands here only if the widgets' addresses have moved to the new part too.
    surfaceEdits(editor.address(channel, DrumPart));
    EXPECT_EQ(editor.window().focusWidget(), &controlAt<CDial>(panel, channel));
}

} // namespace
