// What the controls rely on in the real memory service, and the small memory only imitates.

#include "tests/support/service_rig.h"
#include "tests/widgets/control_fixture.h"
#include "widgets/dial.h"
#include "widgets/fader.h"
#include "widgets/on_off_button.h"
#include "widgets/text_slider.h"

namespace {

class RealMemory : public testing::Test {
protected:
    // The address is set before the tree is connected, which also gives the control its part. The
    // window owns the control.
    template <typename Control>
    Control& bound(const QString& address, int part)
    {
        auto* control = new Control(&window);
        control->setNamedAddress(address);
        rig.api().MAPI_connectWidgetTree(control, part);
        return *control;
    }

    // Declared before the window, so the controls are destroyed while the memory service still
    // exists.
    ServiceRig rig;
    QWidget window;
};

TEST_F(RealMemory, TwoControlsOnOneParameterSendEachChangeOnce)
{
    const QString pan = "FEkMixPart/kPartPan";
    rig.setValue(pan, 20, 3);
    rig.instrumentPorts.takeSent();
    auto& dial = bound<CDial>(pan, 3);
    auto& box = bound<CTextSlider>(pan, 3);

    QTest::keyClick(&dial, Qt::Key_Up);
    ASSERT_TRUE(waitUntil([&] { return box.value() == 21; }));
    // A page is 10, so 31 shows that the box stepped from the dial's 21 and not from its own old
    // 20. Two key presses must send two messages, though two controls hear of each.
    QTest::keyClick(&box, Qt::Key_PageUp);
    ASSERT_TRUE(waitUntil([&] { return dial.value() == 31; }));
    EXPECT_EQ(rig.instrumentPorts.takeSent().size(), 2U);
}

TEST_F(RealMemory, SwitchThatTheMemoryRefusesSpringsBack)
{
    constexpr int InsertionEffects = 8;
    const QString insertion = "FEkEditorSwitches/kPartInsert";
    // Parts 0 to 7 take up all eight effects, so part 8 is the one too many. Its button is checked
    // at once and springs back when the refusal arrives, hence the wait.
    for (int part = 0; part < 16; ++part)
        rig.setValue(insertion, part < InsertionEffects ? 1 : 0, part);
    auto& oneTooMany = bound<COnOffButton>(insertion, InsertionEffects);

    QTest::keyClick(&oneTooMany, Qt::Key_Space);
    EXPECT_TRUE(oneTooMany.isChecked());
    EXPECT_TRUE(waitUntil([&] { return !oneTooMany.isChecked(); }));
}

TEST_F(RealMemory, TypedNumberBecomesTheValueThatShowsIt)
{
    for (const int part : {0, 5}) {
        const QString volume = "FEkMixPart/kPartVolume";
        rig.setValue(volume, 10, part);
        auto& fader = bound<CFader>(volume, part);
        fader.setTableId(0);
        const QSignalSpy texts(&fader, &CFader::textualValueChange);
        // Starting from 10, the typed 90 has to reach the memory and come back as a single text
        // that reads as 90.
        fader.acceptNum(90);
        EXPECT_EQ(rig.value(volume, part), 90);
        EXPECT_EQ(firstArguments(texts), Values{90});
    }

    auto& box = bound<CTextSlider>("FEkMixPart/kPartNoteShift", 5);
    box.setTableId(0);
    box.setUseTableId(true);
    box.acceptNum(-12);
    EXPECT_EQ(box.text(), "-12");
}

} // namespace
