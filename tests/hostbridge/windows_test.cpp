#include "platform/memapi/mem_api.h"
#include "platform/utilities/gui_resources.h"
#include "tests/hostbridge/page_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>

namespace {

class Windows : public PageFixture {
protected:
    void SetUp() override { start(); }

    QMdiArea& workspace() { return *window->findChild<QMdiArea*>(); }

    QWidget* activeEditor()
    {
        QWidget* editor = nullptr;
        services().CS_activeEditor(&editor);
        return editor;
    }

    bool memoryLockIsFree()
    {
        return std::async(
                   std::launch::async,
                   [this] { return memory().MAPI_tryLock() == S_OK && memory().MAPI_lock(false) == S_OK; })
            .get();
    }

    void reopen(const Layout& layout)
    {
        services().CS_closeEditor(nullptr);
        loadLayout(layout);
        services().CS_restoreLayout(false);
        deliverEvents();
    }
};

QString outline(const QWidget& menu)
{
    QStringList items;
    for (const QAction* item : menu.actions())
        items.append(item->isSeparator()
                         ? "-"
                         : item->text() + (item->menu() ? '(' + outline(*item->menu()) + ')' : ""));
    return items.join(' ');
}

TEST_F(Windows, MenusAreSortedNestedAndBuiltAnewForEachPage)
{
    const QString expected = "&File(Ask - Run) &Windows(Close Close All - Main More(Scratch Notes))";
    EXPECT_EQ(outline(*window->findChild<QMenuBar*>()), expected);

    page->Deactivate();
    showPage();

    EXPECT_EQ(outline(*window->findChild<QMenuBar*>()), expected);
    EXPECT_TRUE(find(TestCommand::Toolbar)->isVisible());
    QMenu* byId = nullptr;
    QMenu* byName = nullptr;
    EXPECT_EQ(services().CS_popupMenuById(80, &byId), S_OK);
    EXPECT_EQ(services().CS_popupMenuByName("&Windows", &byName), S_OK);
    EXPECT_EQ(byId, byName);
    EXPECT_EQ(services().CS_popupMenuById(81, &byId), E_FAIL);
}

TEST_F(Windows, ShortcutsCloseAndOpenWithoutAMenuHavingBeenShown)
{
    window->activateWindow();
    ASSERT_TRUE(waitUntil([this] { return window->isActiveWindow(); }));
    open(TestCommand::Notes);
    const auto press = [this](Qt::KeyboardModifiers modifiers, Qt::Key key) {
        QTest::keyClick(window.get(), key, modifiers);
        deliverEvents();
        return titles();
    };

    EXPECT_EQ(press(Qt::ControlModifier, Qt::Key_W), QStringList{"Main"});
    EXPECT_EQ(press(Qt::ControlModifier | Qt::AltModifier, Qt::Key_W), QStringList());
    QMenu* menu = nullptr;
    services().CS_popupMenuById(80, &menu);
    EXPECT_FALSE(menu->actions()[0]->isEnabled() || menu->actions()[1]->isEnabled());
    EXPECT_EQ(press(Qt::ControlModifier, Qt::Key_1), QStringList{"Main"});
    EXPECT_EQ(find(TestCommand::Main)->property("openedIndex"), ExtendedIndexOffset + TestCommand::Main);
    EXPECT_EQ(press(Qt::ControlModifier, Qt::Key_W), QStringList());
}

TEST_F(Windows, KeptWindowComesBackWhereItWasAndOthersAreMadeAnew)
{
    QWidget* main = find(TestCommand::Main);
    const QPointer<QWidget> notes = open(TestCommand::Notes);
    EXPECT_EQ(open(TestCommand::Notes), notes);
    main->parentWidget()->move(120, 80);

    main->parentWidget()->close();
    notes->parentWidget()->close();
    EXPECT_EQ(titles(), QStringList());
    EXPECT_EQ(activeEditor(), nullptr);

    EXPECT_NE(open(TestCommand::Notes), notes) << "One that is about to be deleted is not used again";
    EXPECT_EQ(open(TestCommand::Main), main);
    deliverEvents();
    EXPECT_FALSE(notes);
    EXPECT_EQ(workspace().subWindowList().size(), 2);
    EXPECT_EQ(main->parentWidget()->pos(), QPoint(120, 80));
    EXPECT_EQ(activeEditor(), main);
    EXPECT_TRUE(memoryLockIsFree());
}

TEST_F(Windows, NewWindowsFitTheirContentsAndLieInSight)
{
    QWidget* main = find(TestCommand::Main);
    EXPECT_EQ(main->geometry(), main->parentWidget()->contentsRect());
    EXPECT_EQ(main->size(), QSize(400, 200));
    EXPECT_FALSE(
        open(TestCommand::Scratch)->parentWidget()->geometry().intersects(main->parentWidget()->geometry()));

    std::vector<QPoint> taken;
    for (int count = 0; count < 16; ++count) {
        const QWidget* editor = open(TestCommand::Scratch);
        const QRect frame = editor->parentWidget()->geometry();
        EXPECT_EQ(editor->size(), QSize(240, 120));
        EXPECT_TRUE(workspace().viewport()->rect().contains(frame));
        EXPECT_EQ(std::ranges::count(taken, frame.topLeft()), 0);
        taken.push_back(frame.topLeft());
    }
}

TEST_F(Windows, FirstWindowStartsInTheCornerEvenIfItIsTooWide)
{
    services().CS_closeEditor(nullptr);
    const RECT narrow{0, 0, 200, 600};
    page->Move(&narrow);

    EXPECT_EQ(open(TestCommand::Notes)->parentWidget()->pos(), QPoint());
}

TEST_F(Windows, WindowsSavedOnALargerScreenComeBackInsideTheWorkspace)
{
    const QSize area = workspace().viewport()->size();
    const struct {
        const char* name;
        QRect saved;
        bool fits;
    } cases[] = {
        {"beyond the corner", {1500, 1200, 240, 120}, true},
        {"left and above", {-300, -200, 240, 120}, true},
        {"larger", {100, 100, area.width() + 400, area.height() + 300}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reopen({{keyOf(TestCommand::Main), c.saved, {}}, {keyOf(TestCommand::Notes), c.saved, {}}});
        const QWidget* main = find(TestCommand::Main);
        const QWidget* notes = find(TestCommand::Notes);
        EXPECT_TRUE(workspace().viewport()->rect().contains(main->parentWidget()->geometry()));
        EXPECT_TRUE(workspace().viewport()->rect().contains(notes->parentWidget()->geometry()));
        EXPECT_EQ(main->size(), QSize(400, 200)) << "A fixed size stays";
        EXPECT_EQ(notes->size() == c.saved.size(), c.fits);
    }
}

TEST_F(Windows, ToolWindowStaysAboveTheOthers)
{
    open(TestCommand::Palette);
    open(TestCommand::Notes);
    EXPECT_EQ(titles(), (QStringList{"Main", "Notes", "Palette"}));

    open(TestCommand::Main);
    const QWidget* alreadyActive = open(TestCommand::Main);
    EXPECT_EQ(titles(), (QStringList{"Notes", "Main", "Palette"}));
    EXPECT_EQ(activeEditor(), alreadyActive);
}

TEST_F(Windows, CascadeAndTileLeaveFixedSizesAndClosedWindowsAlone)
{
    QWidget* main = find(TestCommand::Main);
    const QWidget* notes = open(TestCommand::Notes)->parentWidget();
    const QWidget* scratch = open(TestCommand::Scratch)->parentWidget();
    const auto arrange = [this](const char* slot) {
        EXPECT_TRUE(QMetaObject::invokeMethod(dynamic_cast<QObject*>(&services()), slot));
        deliverEvents();
    };

    arrange("doCascadeWindows");
    EXPECT_TRUE(notes->geometry().intersects(scratch->geometry()));
    EXPECT_NE(notes->y(), scratch->y());
    EXPECT_EQ(main->size(), QSize(400, 200));

    main->close();
    arrange("doTileWindows");
    EXPECT_FALSE(notes->geometry().intersects(scratch->geometry()));
    EXPECT_EQ(notes->geometry() | scratch->geometry(), workspace().viewport()->rect());
    EXPECT_EQ(titles().size(), 2);
    EXPECT_TRUE(memoryLockIsFree());
}

TEST_F(Windows, FocusIsWhereItWasWhenTheHostComesToTheFrontAgain)
{
    QWidget elsewhere;
    elsewhere.show();
    const auto activate = [](QWidget& next) {
        next.activateWindow();
        ASSERT_TRUE(waitUntil([&] { return next.isActiveWindow(); }));
        deliverEvents();
    };

    for (QWidget* owner : {open(TestCommand::Notes), window.get()}) {
        auto* field = new QLineEdit(owner);
        field->show();
        activate(*window);
        field->setFocus();
        activate(elsewhere);
        activate(*window);
        EXPECT_EQ(QApplication::focusWidget(), field);
    }
}

TEST_F(Windows, ClosingTheWindowWithTheFocusHandsItToTheWindowOnTopAndAKeptOneGetsItBack)
{
    window->activateWindow();
    ASSERT_TRUE(waitUntil([this] { return window->isActiveWindow(); }));
    const auto focusNewField = [](QWidget* editor) {
        auto* field = new QLineEdit(editor);
        field->show();
        field->setFocus();
        deliverEvents();
        return field;
    };
    QWidget* main = find(TestCommand::Main);
    const QLineEdit* kept = focusNewField(main);
    for (int count = 0; count < 3; ++count)
        open(TestCommand::Scratch);
    focusNewField(open(TestCommand::Notes));

    services().CS_closeEditor(find(TestCommand::Notes));
    EXPECT_EQ(activeEditor()->windowTitle(), "Scratch");
    EXPECT_EQ(QApplication::focusWidget(), activeEditor()->parentWidget()) << "Its window has no control";
    open(TestCommand::Main);
    ASSERT_EQ(QApplication::focusWidget(), kept);

    services().CS_closeEditor(main);
    EXPECT_EQ(activeEditor()->windowTitle(), "Scratch");
    EXPECT_EQ(open(TestCommand::Main), main);
    EXPECT_EQ(QApplication::focusWidget(), kept);
}

TEST_F(Windows, ClosingTheTopLevelWaitsForTheCallerToReturn)
{
    EXPECT_EQ(services().CS_closeTopLevel(), S_OK);
    EXPECT_TRUE(window->isVisible());
    deliverEvents();
    EXPECT_FALSE(window->isVisible());

    page->Deactivate();
    EXPECT_EQ(services().CS_closeTopLevel(), E_FAIL);
}

TEST_F(Windows, HostMayDeleteItsWindowUnderAMessage)
{
    dialogs.expect("VARUK RQ6/7/8 (Multi)", [this](QDialog& box) {
        EXPECT_TRUE(static_cast<QMessageBox&>(box).text().contains(installation.filePath("Absent.pdf")));
        window = std::make_unique<QWidget>();
    });
    EXPECT_EQ(services().CS_showHelp("Absent"), S_OK);

    page->Deactivate();
    showPage();
    setGuiResources(GuiResource::GdiObjects, 5000);
    dialogs.expect("Command 2", [this](QDialog&) { window.reset(); });
    EXPECT_EQ(open(TestCommand::Notes), nullptr);
    setGuiResources(GuiResource::GdiObjects, 0);
}

TEST_F(Windows, CommandMayShowAnotherCommandsWindowAlone)
{
    QWidget* notes = open(TestCommand::Notes);
    open(TestCommand::Scratch);

    EXPECT_EQ(open(TestCommand::NotesAlone), notes);

    EXPECT_EQ(titles(), QStringList{"Notes"});
    EXPECT_EQ(notes->property("openedIndex"), TestCommand::NotesAlone);
}

TEST_F(Windows, CommandsRunWithoutTheMemoryLockAndAreDeleted)
{
    const int editors = log.liveEditors;
    dialogs.expect("Ask", [this](QDialog& dialog) {
        EXPECT_TRUE(memoryLockIsFree());
        dialog.close();
    });

    EXPECT_EQ(open(TestCommand::Ask), nullptr);
    open(TestCommand::Run);
    open(TestCommand::Run);
    deliverEvents();
    EXPECT_EQ(log.executions, 3);
    EXPECT_EQ(log.liveEditors, editors);

    EXPECT_NE(open(TestCommand::Lend), nullptr);
    EXPECT_EQ(log.executions, 3);
}

TEST_F(Windows, WhatNoAddOnHasOpensNothing)
{
    const QUuid stranger = QUuid::createUuid();
    QWidget* editor = window.get();
    EXPECT_EQ(services().CS_openEditor(&stranger, 1, &editor, nullptr, true), E_FAIL);
    EXPECT_EQ(editor, nullptr);
    EXPECT_EQ(open(99), nullptr);
    EXPECT_EQ(open(-1), nullptr);
    EXPECT_EQ(services().CS_findEditor(&TestAddOnGuid, 0, &editor), E_FAIL);
    onWorker([this] {
        EXPECT_EQ(open(TestCommand::Notes), nullptr);
        EXPECT_EQ(services().CS_closeEditor(nullptr), E_FAIL);
    });
    EXPECT_EQ(titles(), QStringList{"Main"});
}

TEST_F(Windows, ExhaustedHandlesGiveAWarningInPlaceOfAWindow)
{
    for (const auto& [kind, limit] :
         {std::pair(GuiResource::GdiObjects, 2500), {GuiResource::UserObjects, 4000}}) {
        setGuiResources(kind, limit - 1);
        EXPECT_NE(open(TestCommand::Scratch), nullptr);
        setGuiResources(kind, limit);
        dialogs.expectMessage("No more editor windows can be opened at this time.");
        EXPECT_EQ(open(TestCommand::Scratch), nullptr);
        EXPECT_NE(open(TestCommand::Main), nullptr);
        setGuiResources(kind, 0);
    }
    EXPECT_TRUE(memoryLockIsFree());
}

TEST_F(Windows, EmbeddedEditorLeavesNoFrameAndNoLockBehind)
{
    const QPointer<QWidget> notes = open(TestCommand::Notes);
    const QPoint position(5, 6);

    services().CS_reparentEditor(notes, window.get(), &position, true);
    deliverEvents();
    EXPECT_TRUE(notes->isVisible());
    EXPECT_EQ(workspace().subWindowList().size(), 1);

    notes->deleteLater();
    deliverEvents();
    EXPECT_EQ(find(TestCommand::Notes), nullptr);
    EXPECT_TRUE(memoryLockIsFree());
}

TEST_F(Windows, OddLayoutEntriesAreSkippedOrPutRightAndRunNoCommand)
{
    const QRect place(30, 40, 240, 120);
    reopen({{"no separator", place, {}},
            {EditorKey{1, QUuid::createUuid()}.toText(), place, {}},
            {keyOf(99), place, {}},
            {keyOf(TestCommand::Run), place, {}},
            {keyOf(TestCommand::Notes), QRect(-50, 40, 240, 1), {}},
            {keyOf(TestCommand::Scratch), QRect(QPoint(INT_MIN, INT_MIN), QPoint(INT_MAX, INT_MAX)), {}}});

    EXPECT_EQ(titles(), (QStringList{"Notes", "Scratch"}));
    EXPECT_EQ(log.executions, 0);
    const Layout layout = savedLayout();
    EXPECT_EQ(layout.at(0).geometry, QRect(0, 40, 240, 100));
    EXPECT_EQ(layout.at(1).geometry.size(), QSize(240, 120));
}

TEST_F(Windows, MaximizedWindowReopensMaximized)
{
    open(TestCommand::Notes)->parentWidget()->showMaximized();

    reopen(savedLayout());

    EXPECT_TRUE(find(TestCommand::Notes)->parentWidget()->isMaximized());
}

TEST_F(Windows, EmptyLayoutOpensTheStartUpWindowsOnlyWhenLoaded)
{
    reopen({});
    EXPECT_EQ(titles(), QStringList{"Main"});

    services().CS_closeEditor(nullptr);
    page->Deactivate();
    showPage();
    EXPECT_EQ(titles(), QStringList());
}

TEST_F(Windows, LayoutLoadedWhileThePageIsAwayWinsOverItsOldWindows)
{
    page->Deactivate();
    loadLayout({{keyOf(TestCommand::Notes), QRect(10, 10, 240, 120), {}}});

    // A page that goes again before its windows have opened loses nothing.
    activate(window.get());
    show();
    page->Deactivate();
    deliverEvents();
    showPage();

    EXPECT_EQ(titles(), QStringList{"Notes"});
}

} // namespace
