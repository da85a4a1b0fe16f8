/*
 * Checks the widgets that mostly show something: labels, a lamp, a picture switcher and the name
 * editor. What they paint is read back from a grab, as a frame number or as the columns that hold
 * ink, and what the user does to them is read from signals. Only the lamp is bound to the memory;
 * the others are set directly.
 */
#include "platform/utilities/number_editor.h"
#include "tests/support/rig_surroundings.h"
#include "tests/widgets/control_fixture.h"
#include "widgets/editor_opener.h"
#include "widgets/hotspot_label.h"
#include "widgets/name_editor.h"
#include "widgets/pixmap_switcher.h"
#include "widgets/state_display.h"

#include <QTextDocument>

namespace {

/// The first and last column in which a widget shows anything but the colour of its corner.
std::pair<int, int> inkedColumns(QWidget& widget)
{
    const QImage image = widget.grab().toImage();
    std::pair columns{-1, -1};
    // Columns are scanned from the left, so the first hit stays and the last is overwritten: ink
    // in columns 3 and 7 gives {3, 7}. A blank widget gives {-1, -1}. Columns are those of the
    // grabbed image.
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) != image.pixel(0, 0))
                columns = {columns.first < 0 ? x : columns.first, x};
        }
    }
    return columns;
}

class Displays : public ControlFixture {};

TEST_F(Displays, AlternativeTextGivesWayAgainHoweverOftenItIsEnded)
{
    auto& label = add<CLabelDisplay>();
    label.setText("Volume");
    for (int round = 0; round < 2; ++round) {
        label.altDisplayBegin();
        label.setTextNoUnit("12.5dB");
        // Ending only starts the way back: the alternative text stays until the wait below sees
        // the old one return. A second end, or a late call of the handler, must not spoil the next
        // round.
        label.altDisplayEnd();
        label.altDisplayEnd();
        EXPECT_EQ(label.text(), "12.5");
        ASSERT_TRUE(waitUntil([&] { return label.text() == "Volume"; }));
        label.handle_altDisplayEnd();
    }
}

TEST_F(Displays, DisabledLabelShowsItsLastFrameAndTextOnlyIfAskedTo)
{
    auto& label = add<CLabelDisplay>();
    label.setcombinedImage(numberedStrip(label.size(), 2));
    label.setnSubImages(2);
    label.setText("Pad");
    EXPECT_EQ(shownFrame(label), 0);
    label.setEnabled(false);
    EXPECT_EQ(shownFrame(label), 1);
    EXPECT_EQ(inkedColumns(label).first, -1);
    label.setGreyOnDisable(true);
    EXPECT_GT(inkedColumns(label).first, 0);
}

TEST_F(Displays, TextThatIsTooWideIsNarrowedToFit)
{
    // The blanks at both ends are the measure. If the text were cut off at the label's width, ink
    // would reach an edge; squeezed as a whole, it keeps a margin on either side.
    const QString text = "   Warm Strings   ";
    auto& label = add<CLabelDisplay>();
    const int textWidth = label.fontMetrics().horizontalAdvance(text);
    label.resize(textWidth * 3 / 4, 30);
    label.setText(text);
    const auto [first, last] = inkedColumns(label);
    EXPECT_GT(first, 4);
    EXPECT_LT(last, label.grab().width() - 4);
}

// Qt gives a label that may take the focus a text document, which a display, drawing its own text, would
// only carry along: hundreds of them are on the panels.
TEST_F(Displays, ADisplayThatMayTakeTheFocusKeepsNoTextDocument)
{
    auto& label = add<CHotspotLabel>();
    label.setFocusPolicy(Qt::StrongFocus);
    label.show();
    label.setText("Grand Piano");
    label.setText("Strings");
    EXPECT_EQ(label.findChild<QTextDocument*>(), nullptr);
    EXPECT_EQ(label.focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(label.text(), "Strings");
}

TEST_F(Displays, EditableLabelOffersItsNumberForEditing)
{
    auto& label = add<CLabelDisplay>();
    label.setEditable(true);
    label.setText("-3 dB");
    label.show();
    const QSignalSpy numbers(&label, &CLabelDisplay::valueChanged);
    doubleClick(label);
    auto* editor = label.findChild<NS_Utilities::CNumEdit*>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), "-3.0");
    // Typing replaces the number on offer, since the result is 12 and not something added to -3.0.
    // Enter then gives the focus back to the label.
    QTest::keyClicks(editor, "12");
    QTest::keyClick(editor, Qt::Key_Enter);
    EXPECT_EQ(firstArguments(numbers), Values{12});
    EXPECT_TRUE(label.hasFocus());
}

TEST_F(Displays, HotspotAnswersInsideItsRectangleAndToKeys)
{
    auto& label = add<CHotspotLabel>();
    label.show();
    const QSignalSpy clicks(&label, &CHotspotLabel::hotspotClicked);
    // Five tries that must not count: no hotspot set yet, a point on the left edge x = 10 of the
    // rectangle, the right button, and the space key without a focus colour. With the colour set,
    // the same key counts like a click.
    click(label, {15, 5});
    label.setHotSpot({10, 0, 20, 20});
    click(label, {10, 5});
    click(label, {15, 5}, Qt::RightButton);
    QTest::keyClick(&label, Qt::Key_Space);
    EXPECT_EQ(clicks.size(), 0);

    click(label, {15, 5});
    label.setFocusColor(Qt::cyan);
    QTest::keyClick(&label, Qt::Key_Space);
    EXPECT_EQ(clicks.size(), 2);
}

TEST_F(Displays, EditorOpenerPassesThePartOnWhenItsKeysAreHeld)
{
    const RecordingClientServices::Window first{{}, 1};
    const RecordingClientServices::Window second{{}, 2};
    QWidget editor;
    RecordingClientServices services;
    services.editors = {{first, &editor}, {second, &editor}};
    memory.setClientServices(&services);
    auto& lamp = add<StateDisplayWidget>();
    bind(lamp);
    memory.MAPI_connectWidgetTree(&lamp, 4);
    auto& label = add<CHotspotLabel>();
    label.setHotSpot(label.rect());
    label.show();
    // This opener ignores the keys and the other needs Control, so the plain double click opens
    // the first window and the one with Control opens both: first, first, second. The editor is
    // told channel 5 for the lamp's part 4, counting from one.
    const EditorOpener always(&label, &lamp, {}, 1, EditorOpener::AnyState, 0);
    const EditorOpener withControl(&label, &lamp, {}, 2, NS_Utilities::ControlButton, 1);

    doubleClick(label);
    doubleClick(label, {3, 3}, Qt::ControlModifier);
    EXPECT_EQ(services.opened, (std::vector{first, first, second}));
    EXPECT_EQ(editor.property("channel"), 5);
    EXPECT_TRUE(editor.isVisible());
}

TEST_F(Displays, LampShowsTheFrameOfTheValueAndTellsItsPart)
{
    auto& lamp = add<StateDisplayWidget>();
    lamp.setCombinedImage(numberedStrip({10, 10}, 4));
    lamp.setnSubImages(4);
    lamp.setCmpValue(2);
    bind(lamp);
    memory.MAPI_connectWidgetTree(&lamp, 3);
    Values frames;
    // Without boolean logic the value is the frame, held within 0 to 3, so -5 shows 0 and 9 shows
    // 3. With it the value is compared with 2: equal shows frame 1, all else frame 0.
    for (const bool boolean : {false, true}) {
        lamp.setBooleanLogic(boolean);
        for (const int value : {-5, 2, 9}) {
            change(value, 3);
            frames.push_back(shownFrame(lamp));
        }
    }
    EXPECT_EQ(frames, (Values{0, 2, 3, 0, 1, 0}));

    const QSignalSpy parts(&lamp, &StateDisplayWidget::clicked);
    click(lamp);
    EXPECT_EQ(firstArguments(parts), Values{3});
}

TEST_F(Displays, SwitcherFollowsItsTabsAndWrapsAround)
{
    auto& switcher = add<CPixmapSwitcher>();
    switcher.setCombinedImage(numberedStrip({120, 30}, 4, 1, 2));
    switcher.setnSubImages(4);
    switcher.setTabbed(true);
    switcher.setTabArea({10, 0, 100, 20});
    switcher.show();
    const QSignalSpy frames(&switcher, &CPixmapSwitcher::indexChanged);
    // Four tabs share the 100 pixels from x = 10, 25 each, so x = 60 falls in tab (60 - 10) / 25 =
    // 2. The second click is below the tab area and does nothing.
    click(switcher, {60, 5});
    click(switcher, {20, 25});
    EXPECT_EQ(shownFrame(switcher, {119, 29}), 2);
    // 2 is already shown and the others are out of range, so none of them may signal.
    for (const int ignored : {2, 4, -1})
        switcher.setCurrentImage(ignored);
    switcher.toggleImage();
    switcher.toggleImage();
    EXPECT_EQ(firstArguments(frames), (Values{2, 3, 0}));
}

TEST_F(Displays, NameEditorTrimsAndTakesOnlyStorableCharacters)
{
    auto& editor = add<CNameEditor>();
    // A name of blanks alone is kept when just one end is trimmed, and becomes empty when both
    // are.
    const struct {
        CNameEditor::TrancateMode mode;
        const char* name;
        const char* blanks;
    } cases[] = {{CNameEditor::KeepBlanks, " A B ", "  "},
                 {CNameEditor::TrimLeading, "A B ", "  "},
                 {CNameEditor::TrimTrailing, " A B", "  "},
                 {CNameEditor::TrimBoth, "A B", ""}};
    for (const auto& c : cases) {
        editor.setTrancateMode(c.mode);
        editor.setText(" A B ");
        EXPECT_EQ(editor.text(), c.name);
        editor.setText("  ");
        EXPECT_EQ(editor.text(), c.blanks);
    }
    // The last case left the editor empty. Of the ten characters typed, the braces, the bar and
    // the tilde are refused.
    QTest::keyClicks(&editor, R"(a{#|"~\}-9)");
    EXPECT_EQ(editor.text(), R"(a#"\-9)");
}

TEST_F(Displays, NameEditorReportsEachEditOnce)
{
    auto& editor = add<CNameEditor>();
    editor.show();
    QStringList ends;
    QObject::connect(&editor, &CNameEditor::acceptEdit, [&] { ends << "accept"; });
    QObject::connect(&editor, &CNameEditor::abortEdit, [&] { ends << "abort"; });
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_A}) {
        editor.setFocus();
        QTest::keyClick(&editor, key);
        // Return and Escape have already reported their edit, so losing the focus must not report
        // it again; after a plain letter this loss is what accepts it.
        window.setFocus();
    }
    EXPECT_EQ(ends, (QStringList{"accept", "abort", "accept"}));
}

} // namespace
