/*
 * Drives New, Open, Save, Save As and Import Voice through their dialogs and checks the name in
 * the toolbar, one part volume and the bytes on disk. A test first queues the dialogs and messages
 * it foresees, in the order they will come, and then calls `command`, which triggers the menu item
 * and waits until the work has ended. The queue has to be filled first, because the answers are
 * played while the command runs. The volume is the documents' fingerprint: each file is saved with
 * a level of its own, so the level in the editor tells which file was loaded.
 */
#include "platform/system/files.h"
#include "tests/addons/dialogs/dialog_test.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>

namespace {

constexpr char OpenDialog[] = "Open Zentrova File";
constexpr char ImportDialog[] = "Open Tessaly File";
constexpr char SaveDialog[] = "Save Zentrova Information";
constexpr char SavePrompt[] = "Save the modified Multi-Part data?";

class FileCommands : public DialogTest {
protected:
    QString path(const QString& name) const { return installation.filePath(name); }
    // A file that cannot be read counts as empty, so a comparison of two missing files would
    // succeed.
    Bytes contents(const QString& name) const { return readFile(path(name)).value_or(Bytes()); }
    std::string shownName()
    {
        // Cuts off the installation's folder, where the tests save, but leaves the star that marks
        // unsaved changes, as in "song.n4q*".
        return child<QLabel>(window(), "DocumentNameLabel").text().remove(path("") + '/').toStdString();
    }

    /// Types the name into the file dialog; without a name, cancels it.
    void expectFile(const char* dialog, const QString& name = {})
    {
        // The name and its path are captured by value, since the script runs after this function
        // has returned. A question that accepting the dialog raises needs its own expectation,
        // queued after this one.
        expect(dialog, [name, typed = path(name)](QDialog& files) {
            // The current file may be highlighted, and outranks a name typed without the focus.
            child<QListView>(files, "listView").clearSelection();
            child<QLineEdit>(files, "fileNameEdit").setText(typed);
            name.isEmpty() ? files.reject() : files.accept();
        });
    }

    /// Waits for the command and for the save that it may have set off.
    void command(const QString& item)
    {
        choose(item);
        // While the command is at work, an object that inherits FileIEditorExtensions lives below
        // the window, so its absence marks the end.
        ASSERT_TRUE(waitUntil([this] {
            deliverEvents();
            return std::ranges::none_of(window().findChildren<QObject*>(), [](const QObject* object) {
                return object->inherits("FileIEditorExtensions");
            });
        }));
        // An expected dialog that never appeared is noticed here.
        EXPECT_TRUE(dialogs.isDone());
    }

    // The level is set first, so that the file holds it.
    void saveAs(const QString& name, int level)
    {
        set(volume(), level);
        expectFile(SaveDialog, name);
        command("Save As");
    }

    void open(const QString& name)
    {
        expectFile(OpenDialog, name);
        command("Open");
    }
};

TEST_F(FileCommands, SaveNewAndOpenKeepTheToolbarInStep)
{
    const int initial = value(volume());
    EXPECT_EQ(shownName(), "Untitled");
    // A name that is set but squeezed or covered would pass the text checks, so the visible width
    // is measured too.
    EXPECT_GT(child<QLabel>(window(), "DocumentNameLabel").visibleRegion().boundingRect().width(), 100);
    set(volume(), 31);
    EXPECT_EQ(shownName(), "Untitled*");

    // The name is typed without an extension; the editor adds .n4q.
    expectFile(SaveDialog, "song");
    command("Save");
    EXPECT_EQ(shownName(), "song.n4q");
    set(volume(), 32);
    EXPECT_EQ(shownName(), "song.n4q*");
    // The document has a file by now, so this Save expects no dialog.
    command("Save");

    command("New");
    EXPECT_EQ(shownName(), "Untitled");
    EXPECT_EQ(value(volume()), initial);

    open("song.n4q");
    EXPECT_EQ(shownName(), "song.n4q");
    // 32 comes from the second Save; 31 would mean that it had not reached the file.
    EXPECT_EQ(value(volume()), 32);

    // An unreadable file must leave the open document and its name in place.
    installation.write("junk.n4q", "junk");
    expectFile(OpenDialog, "junk.n4q");
    dialogs.expectMessage("Error opening file");
    command("Open");
    EXPECT_EQ(shownName(), "song.n4q");
}

TEST_F(FileCommands, TheMessageAboutADamagedFileIsWideEnoughForItsCaption)
{
    installation.write("junk.n4q", "junk");
    expectFile(OpenDialog, "junk.n4q");
    expect("VARUK RQ Editor", [](QDialog& box) {
        // Measured in bold, in case the title bar draws its caption so. With a line height of 16
        // pixels the box must exceed the caption by at least 80.
        QFont font = box.font();
        font.setBold(true);
        const QFontMetrics metrics(font);
        // Beside the caption a title bar holds an icon and three buttons.
        EXPECT_GE(box.width(), metrics.horizontalAdvance(box.windowTitle()) + 5 * metrics.height());
        box.accept();
    });
    command("Open");
}

TEST_F(FileCommands, FileDialogShowsNamesDetailsAndPlacesWhole)
{
    // This first save puts a long name into the folder that the next dialog lists.
    expectFile(SaveDialog, "a song with a long name");
    command("Save");

    expect(SaveDialog, [](QDialog& files) {
        expectNothingElided(files);
        files.reject();
    });
    command("Save As");
}

TEST_F(FileCommands, SaveAsAsksBeforeItReplacesAFile)
{
    installation.write("taken.n4q", "precious");
    const Bytes precious = contents("taken.n4q");

    expectFile(SaveDialog, "taken");
    expect("QMessageBox", [&](QDialog& box) {
        EXPECT_EQ(static_cast<QMessageBox&>(box).text(), "Overwrite \n'" + path("taken.n4q") + "'?");
        // Escape has to count as a refusal, so the file keeps its bytes.
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    command("Save As");
    EXPECT_EQ(contents("taken.n4q"), precious);

    // An extension alone is no name: nothing is written and the document stays untitled and
    // modified.
    saveAs(".n4q", 5);
    EXPECT_FALSE(QFile::exists(path(".n4q")));
    EXPECT_EQ(shownName(), "Untitled*");

    expectFile(SaveDialog, "taken");
    dialogs.expectMessage("Overwrite", QMessageBox::Yes);
    command("Save As");
    EXPECT_NE(contents("taken.n4q"), precious);
}

TEST_F(FileCommands, SaveAsksBeforeItReplacesAFileThatWasNeverOpened)
{
    saveAs("set.n4q", 41);
    const Bytes other = contents("set.n4q");
    // The data goes to set.copy, yet the document is then called set.n4q, a file that still holds
    // level 41. A plain Save would therefore replace foreign data, and has to ask.
    saveAs("set.copy", 42);
    ASSERT_EQ(shownName(), "set.n4q");

    dialogs.expectMessage("Overwrite", QMessageBox::No);
    command("Save");
    EXPECT_EQ(contents("set.n4q"), other);

    dialogs.expectMessage("Overwrite", QMessageBox::Yes);
    command("Save");
    EXPECT_EQ(contents("set.n4q"), contents("set.copy"));
    // Once the user has agreed, the file belongs to the document and no further question is
    // expected.
    command("Save");
}

TEST_F(FileCommands, EachAnswerOfTheSavePrompt)
{
    saveAs("other.n4q", 50);
    saveAs("mine.n4q", 51);

    // Volumes expected in the editor after the answer, and in mine.n4q when it is opened next. No
    // discards 52, so mine.n4q still gives 51; Yes saves it, so it gives 52. Cancel leaves 52 in
    // the editor and opens nothing, so its -1 is not read.
    const struct {
        QMessageBox::StandardButton answer;
        int inEditor;
        int inMyFile;
    } cases[] = {{QMessageBox::No, 50, 51}, {QMessageBox::Yes, 50, 52}, {QMessageBox::Cancel, 52, -1}};
    // The last round starts with 52 already in the editor, as the Yes before it saved that level.
    // Passing through 0 makes setting 52 a real change, without which no prompt would come.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        set(volume(), 0);
        set(volume(), 52);
        expectFile(OpenDialog, "other.n4q");
        dialogs.expectMessage(SavePrompt, c.answer);
        command("Open");
        EXPECT_EQ(value(volume()), c.inEditor);
        if (c.answer != QMessageBox::Cancel) {
            open("mine.n4q");
            EXPECT_EQ(value(volume()), c.inMyFile);
        }
    }
    EXPECT_EQ(shownName(), "mine.n4q*");
}

TEST_F(FileCommands, ACancelledSaveDropsTheCommandThatWaitedForIt)
{
    set(volume(), 60);
    dialogs.expectMessage(SavePrompt, QMessageBox::Yes);
    // Without a name the file dialog is cancelled, after the prompt was answered with Yes.
    expectFile(SaveDialog);
    command("New");
    EXPECT_EQ(shownName(), "Untitled*");

    // A New that was merely postponed would run after this save and take away the name and the
    // level 61.
    saveAs("kept.n4q", 61);
    EXPECT_EQ(shownName(), "kept.n4q");
    EXPECT_EQ(value(volume()), 61);
}

TEST_F(FileCommands, ImportTakesTheVoicesAndAMultiThatTheFileHolds)
{
    constexpr int VoicesInADocument = 522624; // bytes; they come first
    voices().setVoiceName(0, 3, "Imported");
    saveAs("source.n4q", 70);
    const QByteArray document = toByteArray(contents("source.n4q"));
    // Cut after the voices, this file has no multi to import, so the target keeps its own 71
    // instead of the source's 70.
    installation.write("voices.v7q", document.left(VoicesInADocument));
    installation.write("whole.v7q", document);
    installation.write("copy.n4q", document);

    const struct {
        const char* file;
        const char* target;
        int volume;
        const char* shown;
    } cases[] = {
        {"voices.v7q", "target.n4q", 71, "target.n4q"},
        // A voice file never becomes the document, but what it holds comes in.
        {"whole.v7q", "other.n4q", 70, "other.n4q"},
        // A document becomes the document, as by Open, with the changes still to be saved.
        {"copy.n4q", "third.n4q", 70, "copy.n4q"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        command("New");
        // Overwrites the name, so that "Imported" can come from nowhere but the file.
        voices().setVoiceName(0, 3, "Before");
        saveAs(c.target, 71);

        expectFile(ImportDialog, c.file);
        command("Import Voice");
        EXPECT_EQ(voiceName(0, 3), "Imported");
        EXPECT_EQ(value(volume()), c.volume);
        EXPECT_EQ(shownName(), c.shown + std::string("*"));
        // Into that file, without a question.
        command("Save");
        EXPECT_EQ(shownName(), c.shown);
    }
}

TEST_F(FileCommands, ARestartFindsTheDocumentAsItWasLeft)
{
    // The second document is shown under the name of a file with other contents, so it may not
    // save there without a question, even after a restart.
    const struct {
        const char* savedAs;
        const char* shown;
        bool savesToItsFileAtOnce;
    } cases[] = {{"song.n4q", "song.n4q", true}, {"set.copy", "set.n4q", false}};
    installation.write("set.n4q", "another set");
    int level = 90;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.savedAs);
        command("New");
        // The first round saves 91 and changes it to 92, the second saves 93 and changes it to 94.
        // The level after the restart thus shows that the unsaved change survived, not just the
        // file.
        saveAs(c.savedAs, ++level);
        set(volume(), ++level);
        const std::string changed = c.shown + std::string("*");
        EXPECT_EQ(shownName(), changed);
        quit();
        start();
        EXPECT_EQ(shownName(), changed);
        EXPECT_EQ(value(volume()), level);

        // Commands that would replace the modified document, each with the file dialog it opens
        // first; New has none.
        const std::pair<const char*, const char*> replacingCommands[] = {
            {"New", nullptr}, {"Open", OpenDialog}, {"Import Voice", ImportDialog}};
        for (const auto& [item, dialog] : replacingCommands) {
            SCOPED_TRACE(item);
            if (dialog)
                expectFile(dialog, c.savedAs);
            dialogs.expectMessage(SavePrompt, QMessageBox::Cancel);
            command(item);
            EXPECT_EQ(value(volume()), level);
            EXPECT_EQ(shownName(), changed);
        }

        if (!c.savesToItsFileAtOnce)
            dialogs.expectMessage("Overwrite", QMessageBox::Yes);
        command("Save");
        EXPECT_EQ(shownName(), c.shown);
        quit();
        start();
        EXPECT_EQ(shownName(), c.shown);
        // New clears the editor, so the level that follows is read from the file and not from the
        // restored session.
        command("New");
        open(c.shown);
        EXPECT_EQ(value(volume()), level);
    }
}

TEST_F(FileCommands, TheHostMayQuitWhileOneIsPendingOrAsking)
{
    // The host quits before any events are delivered, while the command is still pending.
    menuItem("Open")->trigger();
    quit();
    start();

    // The pointer turns null when the service is destroyed, which shows that the open dialog does
    // not keep it alive.
    const QPointer service = memory().MAPI_qself();
    expect(OpenDialog, [this](QDialog&) { quit(); });
    choose("Open");
    EXPECT_TRUE(waitUntil([&] { return service.isNull(); }));
    deliverEvents();
}

} // namespace
