/*
 * Checks when a document counts as saved and which files can be loaded, using a note whose whole
 * content is one QString. The base class's save and load calls reach that text through the two
 * stream overrides.
 */
#include "platform/utilities/host_document.h"
#include "tests/support/temporary_installation.h"

#include <QDataStream>
#include <gtest/gtest.h>

namespace {

struct Note : NS_Utilities::TDocuSaveLoad {
    QString DSL_moduleName() const override { return "Note"; }
    void DSL_newSession() override { DSL_discardCurrentDocument(nullptr, 0); }
    HRESULT DSL_saveViaStream(QDataStream& stream) override { return (stream << text).status(); }
    HRESULT DSL_loadViaStream(QDataStream& stream) override { return (stream >> text).status(); }
    void DSL_updateDocumentStatus(QString&) override {}
    void DSL_eraseCurrentDocument(int) override { text.clear(); }
    QString DSL_hostAppName() const override { return "Notes"; }

    QString text;
};

TEST(Document, CountsAsSavedOnlyOnceItIsOnDisk)
{
    const TemporaryInstallation folder(TemporaryInstallation::Contents::Empty);
    Note note;
    note.text = "tune the piano";
    note.setModified(true);
    // The folder "missing" does not exist, so no file can be made there, and the note has to stay
    // modified.
    EXPECT_TRUE(FAILED(note.DSL_saveAs(folder.filePath("missing/note"))));
    EXPECT_TRUE(note.DSL_documentDirty());
    EXPECT_EQ(note.DSL_saveAs(folder.filePath("note")), S_OK);
    EXPECT_FALSE(note.DSL_documentDirty());

    note.DSL_newSession();
    // The new session leaves no file for a plain save to go to, although "note" was saved just
    // before.
    EXPECT_TRUE(FAILED(note.DSL_save()));
    EXPECT_TRUE(FAILED(note.DSL_load(folder.write("other", "something else"))));
    EXPECT_EQ(note.DSL_load(folder.filePath("note")), S_OK);
    EXPECT_EQ(note.text, "tune the piano");
}

} // namespace
