/*
 * Checks the two controls that offer a list, one opening a grid of cells and the other a menu.
 * Both write the position an entry was given in, plus the memory's minimum, however the list is
 * sorted or shown. Tests open the list with a real click, choose by click or key, and compare the
 * values written; changes from the memory's side must move the selection without writing.
 */
#include "platform/utilities/confirm_user_action.h"
#include "tests/widgets/control_fixture.h"
#include "widgets/popup.h"
#include "widgets/popup_item.h"
#include "widgets/pull_down_menu.h"

#include <QApplication>
#include <QScreen>

namespace {

class Selectors : public ControlFixture {};

TEST_F(Selectors, CloseOnEscapeAndOutsideClicksAndOpenAgain)
{
    auto& popup = add<CPopup>();
    popup.setLabels("Same;Same");
    auto& menu = add<CPullDownMenu>();
    menu.setMenuItemList("Same;Same");
    menu.move(200, 100);
    memory.change(1);

    for (QWidget* selector : std::initializer_list<QWidget*>{&popup, &menu}) {
        bind(*selector);
        // The order matters: the last closer deletes the selector while its list is open, so
        // nothing may use it afterwards. The third clicks the selector itself, which has to close
        // the list and not open it anew.
        const std::function<void()> closers[] = {
            [] { QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape); },
            [&] {
                click(window, {5, 5});
            },
            [&] { click(*selector); },
            [&] { delete selector; },
        };
        for (const auto& close : closers) {
            click(*selector);
            ASSERT_TRUE(QApplication::activePopupWidget());
            close();
            deliverEvents();
            ASSERT_FALSE(QApplication::activePopupWidget());
            EXPECT_FALSE(window.findChild<CPopupItem*>());
        }
    }
    EXPECT_EQ(written(), Values{});
}

class Popup : public ControlFixture {
protected:
    // Expects the grid to be closed, as a click on the control while it is open closes it.
    CPopupItem& open()
    {
        click(popup);
        return *popup.PopupItem();
    }

    void choose(int index) { click(*open().cells().at(index)); }

    CPopup& popup = add<CPopup>();
};

TEST_F(Popup, EntriesStandForTheirGivenPositionAboveTheMinimum)
{
    // Blank entries are dropped before positions are counted, equal ones are kept. Sorting is by
    // number: of 10;2;33 the 2 is shown first but was given second, so it writes 5 + 1 = 6. 007 is
    // shown as 7, and equal numbers keep their given order.
    const struct {
        const char* text;
        bool sorted;
        const char* shown;
        Values valuesInShownOrder;
    } cases[] = {{"Off;;On;On;", false, "Off;On;On", {5, 6, 7}},
                 {"10;2;33", true, "2;10;33", {6, 5, 7}},
                 {"33;10;2", true, "2;10;33", {7, 6, 5}},
                 {"9;007;7", true, "7;7;9", {6, 7, 5}},
                 {"A;B;C", false, "A;B;C", {5, 6, 7}}};
    memory.minimum = 5;
    bind(popup);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        popup.setSorted(c.sorted);
        popup.setLabels(c.text);
        EXPECT_EQ(popup.labels(), c.shown);
        change(c.valuesInShownOrder[1]);
        EXPECT_EQ(popup.currentSelection(), 1);
        for (const int index : {0, 1, 2})
            choose(index);
        EXPECT_EQ(written(), c.valuesInShownOrder);
    }
    // Beyond the list, the last entry is shown.
    change(99);
    EXPECT_EQ(popup.text(), "C");
}

TEST_F(Popup, RemovedEntriesLeaveTheOthersTheirValues)
{
    popup.setLabels("A;B;C;D");
    memory.change(3);
    bind(popup);
    // B and C go, and D moves to index 1 but still writes 3. The new list below starts afresh, so
    // its index 1 writes 1.
    popup.removeMenuRange(1, 2);
    EXPECT_EQ(popup.labels(), "A;D");
    EXPECT_EQ(popup.currentSelection(), 1);
    choose(0);
    choose(1);
    popup.setLabels("W;X;Y;Z");
    EXPECT_EQ(popup.text(), "Z");
    choose(1);
    EXPECT_EQ(written(), (Values{0, 3, 1}));
}

TEST_F(Popup, EmptyListIsHarmless)
{
    bind(popup);
    popup.setSelectText(3);
    popup.setSelection(0);
    popup.forceDynamicListRecreation(0);
    popup.removeMenuRange(-1, 1);
    CPopupItem& grid = open();
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Return})
        QTest::keyClick(&grid, key);
    // Return on an empty grid chose nothing and left it open, so the first cancel has something to
    // close and the second has not.
    EXPECT_TRUE(popup.cancel());
    EXPECT_FALSE(popup.cancel());
    EXPECT_EQ(written(), Values{});
}

TEST_F(Popup, CellsFitTheWidestEntryInTheFontOfTheirOpening)
{
    const auto cellSize = [this] {
        const QSize size = open().cells().at(0)->size();
        popup.cancel();
        return size;
    };
    const auto fits = [this](const QSize& cell, const QString& text) {
        const QSize needed = popup.fontMetrics().boundingRect(text).size() + CPopup::smallBorder;
        return cell.width() >= needed.width() && cell.width() <= needed.width() + 2
               && cell.height() == needed.height();
    };
    bind(popup);
    popup.setLabelSizeToContents(true);
    popup.setLabels("A;Wide Entry;B");
    EXPECT_TRUE(fits(cellSize(), "Wide Entry"));

    QFont larger = popup.font();
    larger.setPixelSize(30);
    popup.setFont(larger);
    EXPECT_TRUE(fits(cellSize(), "Wide Entry"));

    // A fixed size holds only until the next list, which is again measured by its contents.
    popup.setLabelSize({50, 40});
    EXPECT_EQ(cellSize(), QSize(50, 40));
    popup.setLabels("A;An Even Wider Entry");
    EXPECT_TRUE(fits(cellSize(), "An Even Wider Entry"));
}

TEST_F(Popup, StringTableIsLoadedOnceUntilItIsAskedForAgain)
{
    const QSignalSpy loads(&popup, &CPopup::dynamicListCreated);
    memory.setStringTable(5, {"Hall", "Room"});
    popup.setTableId(5);
    bind(popup);
    memory.setStringTable(5, {"Plate", "Spring"});
    change(1);
    EXPECT_EQ(popup.text(), "Room");
    // Once loaded, table 5 reads as -5 - 1 = -6, so a later change of the memory's table goes
    // unseen until a reload is forced.
    EXPECT_EQ(popup.tableId(), -6);

    popup.forceDynamicListRecreation(0);
    EXPECT_EQ(popup.text(), "Spring");
    EXPECT_EQ(loads.size(), 2);
    EXPECT_EQ(written(), Values{1});
}

TEST_F(Popup, ConfirmActionCanRefuseAChoice)
{
    struct Confirmation : NS_Utilities::IConfirmUserAction {
        MOCK_METHOD(int, confirmUserAction, (QObject*, int, int), (override));
    } confirmation;
    // Sorted, the entry 10 comes first but was given third, so choosing index 0 asks about value
    // 2. An answer of 1 refuses, 0 lets the write through; the grid closes even when refused.
    EXPECT_CALL(confirmation, confirmUserAction(&popup, 0, 2))
        .WillOnce(testing::Return(1))
        .WillOnce(testing::Return(0));
    popup.setUserConfirmAction(&confirmation);
    popup.setSorted(true);
    popup.setLabels("30;20;10");
    bind(popup);

    choose(0);
    EXPECT_FALSE(popup.PopupItem());
    EXPECT_EQ(written(), Values{});
    choose(0);
    EXPECT_EQ(written(), Values{2});
}

TEST_F(Popup, CatchesUpWithTheMemoryWhenItIsEnabledAgain)
{
    popup.setLabels("A;B;C");
    bind(popup);
    popup.setEnabled(false);
    // While disabled the control shows dashes, but the change must not be lost. With grey on
    // disable it goes on showing the current text.
    change(1);
    EXPECT_EQ(popup.text(), "---");
    popup.setEnabled(true);
    EXPECT_EQ(popup.text(), "B");

    popup.setGreyOnDisable(true);
    popup.setEnabled(false);
    change(2);
    EXPECT_EQ(popup.text(), "C");
    EXPECT_EQ(written(), Values{});
}

TEST_F(Popup, GroupsStartNewRowsAndSpreadEvenly)
{
    // Names that differ only in their number form a group. Seven entries in six columns need two
    // rows, spread as 4 and 3 and not 6 and 1; zero columns gives one entry a row. Given sizes
    // come first and the last one repeats, so nine entries with 2;3 make 2, 3, 3, 1, while a 0
    // leaves the rest to the names.
    const struct {
        const char* labels;
        bool grouping;
        const char* sizes;
        int columns;
        Values rowLengths;
    } cases[] = {{"Hall1;Hall2;Room1;Room2;Stage", true, "", 12, {2, 2, 1}},
                 {"a;b;c;d;e;f;g", false, "", 6, {4, 3}},
                 {"a;b", false, "", 0, {1, 1}},
                 {"a;b;c;d;e;f;g;h;i", true, "2;3", 12, {2, 3, 3, 1}},
                 {"a;b;c1;c2;d", true, "2;0", 12, {2, 2, 1}}};
    popup.show();
    for (const auto& c : cases) {
        popup.setLabels(c.labels);
        popup.setGrouping(c.grouping);
        popup.setGroupOverride(c.sizes);
        popup.setColumnsCount(c.columns);
        // The map is sorted by height, so its counts come out as row lengths from top to bottom.
        QMap<int, int> cellsAtHeight;
        for (const CPopupLabel* cell : open().cells())
            ++cellsAtHeight[cell->y()];
        EXPECT_THAT(cellsAtHeight.values(), testing::ElementsAreArray(c.rowLengths)) << c.labels;
        popup.cancel();
    }
}

TEST_F(Popup, KeysWalkTheGridAndWrapAround)
{
    // 0 1 2
    // 3 4
    popup.setLabels("a;b;c;d;e");
    popup.setGrouping(false);
    popup.setColumnsCount(3);
    bind(popup);
    // Left and right follow the numbers; up and down go column by column, in the order 0, 3, 1, 4,
    // 2, and wrap. So down from 3 leads to 1, the top of the next column, and up from 0 to 2.
    const struct {
        int from;
        Qt::Key key;
        int to;
    } cases[] = {{0, Qt::Key_Left, 4}, {4, Qt::Key_Right, 0}, {2, Qt::Key_Down, 0}, {3, Qt::Key_Down, 1},
                 {1, Qt::Key_Up, 3},   {0, Qt::Key_Up, 2},    {4, Qt::Key_Up, 1}};
    for (const auto& c : cases) {
        CPopupItem& grid = open();
        change(c.from);
        QTest::keyClick(&grid, c.key);
        EXPECT_EQ(grid.cells()[c.from]->look(), CPopupLabel::Look::Selected);
        EXPECT_EQ(grid.cells()[c.to]->look(), CPopupLabel::Look::Hover);
        QTest::keyClick(&grid, Qt::Key_Return);
        EXPECT_EQ(written(), Values{c.to});
    }
}

TEST_F(Popup, GridStaysOnTheScreen)
{
    const QRect screen = window.screen()->availableGeometry();
    // Puts the control about ten pixels from the screen's corner, so the grid has no room beside
    // or below it and must be pushed back.
    window.move(screen.bottomRight() - QPoint(170, 130));
    popup.setLabels("a1;a2;a3;a4;b;c;d;e");
    popup.show();
    popup.dynamicPopup();
    EXPECT_EQ(popup.PopupItem()->geometry().bottomRight(), screen.bottomRight());
}

class PullDownMenu : public ControlFixture {
protected:
    void choose(int index)
    {
        click(control);
        const QPoint item = menu.actionGeometry(menu.actions().at(index)).center();
        // A menu takes no click until the pointer has travelled in it.
        for (int x = -10; x <= 0; ++x)
            moveTo(menu, item + QPoint(x, 0));
        click(menu, item);
    }

    /// The checked item has a star.
    QString items() const
    {
        QStringList texts;
        for (const QAction* item : menu.actions())
            texts << item->text() + (item->isChecked() ? "*" : "");
        return texts.join(' ');
    }

    CPullDownMenu& control = add<CPullDownMenu>();
    // Found once and kept, so the control has to refill this same menu when its list changes. It
    // needs `control`, which is therefore declared first.
    QMenu& menu = *control.findChild<QMenu*>("popup");
};

TEST_F(PullDownMenu, SortedListSetBeforeBindingWritesGivenPositionsAboveTheMinimum)
{
    memory.minimum = 5;
    memory.change(7);
    control.setSorted(true);
    control.setMenuItemList("10;2;33;02");
    bind(control);
    EXPECT_EQ(items(), "2 02 10 33*");
    // Given positions 1, 3 and 0 plus the minimum of 5 make 6, 8 and 5. Choosing the checked entry
    // again writes nothing.
    for (const int index : {0, 1, 2, 2})
        choose(index);
    EXPECT_EQ(written(), (Values{6, 8, 5}));
    EXPECT_EQ(items(), "2 02 10* 33");
}

TEST_F(PullDownMenu, NewListsAndStrayValuesWriteNothing)
{
    memory.change(1);
    bind(control);
    control.incMenu();
    control.setMenuItemList("A&B;C");
    // An empty list leaves the old entries in place, and the images -1 and 2 are out of range for
    // two entries. The stray value 5 checks the last one. The ampersand is doubled because a menu
    // takes a single one as the mark of a shortcut.
    control.setMenuItemList("");
    control.setCurrentImage(-1);
    control.setCurrentImage(2);
    change(5);
    EXPECT_EQ(items(), "A&&B C*");
    control.setWantCheck(false);
    EXPECT_EQ(items(), "A&&B C");
    EXPECT_EQ(written(), Values{});
}

TEST_F(PullDownMenu, StepsThroughTextsAndFrames)
{
    control.setMenuItemList("a;b;c");
    bind(control);
    // The third step finds the end of the list and writes nothing, while toggling through the
    // frames wraps from 2 to 0.
    for (int step = 0; step < 3; ++step)
        control.incMenu();
    control.decMenu();
    EXPECT_EQ(written(), (Values{1, 2, 1}));

    control.setCombinedImage(numberedStrip({30, 12}, 3, 1, 2));
    control.setnSubImages(3);
    control.toggleImage();
    EXPECT_EQ(shownFrame(control, {29, 11}), 2);
    control.toggleImage();
    EXPECT_EQ(written(), (Values{2, 0}));
}

} // namespace
