/*
 * Runs the same tests on each kind of control in a table, to hold them all to one contract with
 * the memory. An entry knows how to make its control, how to read the value that it shows, and how
 * a user raises it from 0 to 1. The memory records what controls write, and written() hands that
 * record over and empties it, so each expectation covers only what happened since the one before.
 */
#include "tests/widgets/control_fixture.h"
#include "widgets/dial.h"
#include "widgets/fader.h"
#include "widgets/popup.h"
#include "widgets/popup_item.h"
#include "widgets/pull_down_menu.h"
#include "widgets/radio_button.h"
#include "widgets/state_display.h"
#include "widgets/text_slider.h"

#include <thread>

namespace {

/// A kind of control, on a parameter that is 0 or 1.
struct Kind {
    const char* name;
    // The result is a child of the parent, which deletes it unless a test does so first.
    QWidget* (*make)(QWidget* parent);
    // Read from the widget, not from the memory, so that a control lagging behind is noticed.
    int (*shown)(QWidget& control);
    /// Takes the value from 0 to 1.
    void (*raise)(QWidget& control);
    // False for a control from which paste and reset must write nothing.
    bool takesOperations = true;

    // GoogleTest finds this by argument lookup and names the control in its messages instead of
    // dumping bytes.
    friend void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }
};

template <typename Control>
QWidget* plain(QWidget* parent)
{
    return new Control(parent);
}

QWidget* radioButton(QWidget* parent)
{
    auto* button = new CRadioButton(parent);
    // Standing for 1, the button is checked exactly when the parameter is 1, as a plain on/off
    // button is.
    button->setOnValue(1);
    return button;
}

QWidget* popup(QWidget* parent)
{
    auto* control = new CPopup(parent);
    // Two entries, so that their indices, 0 and 1, are the parameter's values.
    control->setLabels("Off;On");
    return control;
}

QWidget* pullDown(QWidget* parent)
{
    auto* control = new CPullDownMenu(parent);
    control->setMenuItemList("Off;On");
    return control;
}

int valueProperty(QWidget& control)
{
    return control.property("value").toInt();
}

int checked(QWidget& control)
{
    return control.property("checked").toInt();
}

void clickOn(QWidget& control)
{
    click(control);
}

// The first click opens the grid, the second takes its cell 1. Where no grid came up, the second
// is left out.
void chooseSecondCell(QWidget& control)
{
    click(control);
    if (const CPopupItem* grid = static_cast<CPopup&>(control).PopupItem())
        click(*grid->cells().at(1));
}

void chooseSecondItem(QWidget& control)
{
    click(control);
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return})
        QTest::keyClick(control.findChild<QMenu*>(), key);
}

const Kind Kinds[] = {
    {"Dial", plain<CDial>, valueProperty, [](QWidget& dial) { wheel(dial, 120); }},
    {"Fader", plain<CFader>, valueProperty, [](QWidget& fader) { QTest::keyClick(&fader, Qt::Key_Up); }},
    {"TextSlider", plain<CTextSlider>, valueProperty,
     [](QWidget& box) {
         // Two pixels upward, from y 10 to y 8, are enough for the one step to 1.
         drag(box, {{5, 10}, {5, 8}});
     }},
    {"OnOffButton", plain<COnOffButton>, checked, clickOn},
    {"RadioButton", radioButton, checked, clickOn},
    {"Popup", popup, [](QWidget& w) { return static_cast<CPopup&>(w).currentSelection(); }, chooseSecondCell},
    {"PullDownMenu", pullDown, [](QWidget& w) { return static_cast<CPullDownMenu&>(w).selectedItem(); },
     chooseSecondItem},
    {"StateDisplay", plain<StateDisplayWidget>,
     [](QWidget& w) { return static_cast<StateDisplayWidget&>(w).value(); },
     [](QWidget& w) { static_cast<StateDisplayWidget&>(w).setValueFromData(1); }, false},
};

class Binding : public ControlFixture, public testing::WithParamInterface<Kind> {
protected:
    Binding() { memory.maximum = 1; }

    QWidget& make()
    {
        QWidget* control = GetParam().make(&window);
        control->setGeometry(100, 100, 60, 40);
        return *control;
    }

    static int shown(QWidget& control) { return GetParam().shown(control); }
    // Every entry of the table must make a TMemProxy, as the cast's result is dereferenced
    // unchecked.
    static TMemProxy& proxy(QWidget& control) { return *qobject_cast<TMemProxy*>(&control); }
};

INSTANTIATE_TEST_SUITE_P(Controls, Binding, testing::ValuesIn(Kinds),
                         [](const auto& kind) { return kind.param.name; });

TEST_P(Binding, UsersChangeIsWrittenExactlyOnce)
{
    QWidget& control = make();
    bind(control);
    // Binding reads the parameter, but must not write it.
    EXPECT_EQ(written(), Values{});

    GetParam().raise(control);
    EXPECT_EQ(written(), Values{1});
    EXPECT_EQ(shown(control), 1);
}

TEST_P(Binding, ChangeFromAnyThreadIsShownAndNeverWrittenBack)
{
    // Changed before the control exists, so binding itself has to fetch the 1.
    memory.change(1);
    QWidget& control = make();
    bind(control);
    EXPECT_EQ(shown(control), 1);

    change(0);
    EXPECT_EQ(shown(control), 0);

    // The thread has ended, yet the control still shows 0: a change from elsewhere reaches the
    // widget only when the GUI thread handles its events.
    std::thread([&] { memory.change(1); }).join();
    EXPECT_EQ(shown(control), 0);
    deliverEvents();
    EXPECT_EQ(shown(control), 1);

    // A memory that calls its observers on a thread of its own.
    memory.observers().suspend(true);
    // Here the observer is called directly on the other thread. It may only leave word: the
    // control stays at 1 after the join and turns to 0 with the next events.
    std::thread([&, observer = &proxy(control)] {
        memory.change(0);
        observer->process(nullptr, ProxyOperation::Refresh, 0);
    }).join();
    EXPECT_EQ(shown(control), 1);
    deliverEvents();
    EXPECT_EQ(shown(control), 0);
    EXPECT_EQ(written(), Values{});
}

TEST_P(Binding, RebindingAndDeletingAreSafeWhileAlertsFly)
{
    {
        // The jthread is stopped and joined at the end of this block, so the checks below it run
        // without stray changes.
        const std::jthread alerts([&](const std::stop_token& stop) {
            for (int round = 0; !stop.stop_requested(); ++round) {
                // Rounds 0 to 3 set part 0 to 0, part 1 to 0, part 0 to 1 and part 1 to 1, so both
                // parts keep changing.
                memory.change(round / 2 % 2, short(round % 2));
                std::this_thread::yield();
            }
        });
        for (int round = 0; round < 50; ++round) {
            const std::unique_ptr<QWidget> control(&make());
            bind(*control);
            QCoreApplication::processEvents();
            memory.MAPI_connectWidgetTree(control.get(), 1);
            // The control is deleted right after this, when an alert for it may still be under
            // way.
            MAPI_postObserverEvent(&memory, &proxy(*control));
        }
    }

    QWidget& control = make();
    bind(control);
    // Part 1 is 0 when the control moves to it. Part 0 then becomes 1, which the control must no
    // longer show.
    change(0, 1);
    memory.MAPI_connectWidgetTree(&control, 1);
    change(1, 0);
    EXPECT_EQ(shown(control), 0);
    EXPECT_EQ(written(), Values{});
    GetParam().raise(control);
    EXPECT_EQ(memory.value(1), 1);
}

TEST_P(Binding, ControlWithoutAddressOrServiceWritesNothing)
{
    // Not bound with bind(), which would give it an address.
    QWidget& unnamed = make();
    unnamed.show();
    memory.MAPI_connectWidgetTree(&unnamed, 0);
    GetParam().raise(unnamed);
    EXPECT_EQ(written(), Values{});

    QWidget& orphan = make();
    bind(orphan);
    // The control outlives its service here, and must still take input and paint.
    memory.terminate();
    GetParam().raise(orphan);
    orphan.grab();
    EXPECT_EQ(written(), Values{});
}

TEST_P(Binding, CopyPasteAndDefaultGoThroughTheMemory)
{
    const auto ifTaken = [](int value) { return GetParam().takesOperations ? Values{value} : Values{}; };
    memory.change(1);
    QWidget& control = make();
    bind(control);

    QByteArray record;
    QDataStream out(&record, QIODevice::WriteOnly);
    proxy(control).copyParameters(out, 0);
    EXPECT_EQ(written(), Values{});

    // Back to 0, so that pasting the copied 1 is a real change.
    change(0);
    // Three bytes cannot hold even one 32-bit integer, so the paste must stop without writing what
    // it failed to read.
    QDataStream cutShort(record.left(3));
    proxy(control).pasteParameters(cutShort, 0);
    EXPECT_EQ(written(), Values{});
    QDataStream in(record);
    proxy(control).pasteParameters(in, 0);
    EXPECT_EQ(written(), ifTaken(1));

    change(0);
    memory.defaultValue = 1;
    proxy(control).reset2defaults(0);
    EXPECT_EQ(written(), ifTaken(1));
}

TEST_P(Binding, EmptyRangeAndCountsOfZeroDivideNothing)
{
    memory.maximum = 0;
    QWidget& control = make();
    // Setting a property that a class does not declare merely adds a dynamic one, so every kind
    // can be given all of these names.
    for (const char* strip : {"combinedImage", "thumbImage"})
        control.setProperty(strip, numberedStrip({20, 20}, 2));
    for (const char* count : {"nSubImages", "nImageCategories", "columnsCount", "rangeDiv"})
        control.setProperty(count, 0);
    bind(control);
    // Grabbing paints at once, which runs the drawing code with the zeros, and below once more for
    // the disabled look.
    control.grab();
    drag(control, {{10, 10}, {14, 2}, {10, 10}});
    wheel(control, 120);
    control.setEnabled(false);
    control.grab();
    EXPECT_FALSE(control.size().isEmpty());
}

} // namespace
