/*
 * Checks how documents are saved, opened, imported and replaced, by driving the service through
 * its Qt object and comparing memory, current file name and unsaved state afterwards. Most tests
 * first write a document with savedDocument, whose volume and first voice name tell it from
 * others, then change the memory so that a later match must come from the file. Expected dialogs
 * are scripted before the call that raises them, in the order in which they appear. Voice files
 * are made by cutting a full document short, and import files are read through a handle beside the
 * main memory.
 */
#include "interfaces/editor_windows.h"
#include "model/map/memory_map.h"
#include "platform/system/files.h"
#include "service/api/memory_service.h"
#include "tests/files/sample_files.h"
#include "tests/service/service_fixture.h"
#include "tests/support/dialog_script.h"

#include <QDir>
#include <QGuiApplication>
#include <QSignalSpy>

#include <unistd.h>

using testing::ElementsAre;
using testing::Pair;

namespace {

constexpr char SavePrompt[] = "Save the modified Multi-Part data?";
constexpr std::size_t VoiceDocumentSize = 522624;

class Documents : public ServiceFixture {
protected:
    using ServiceFixture::ServiceFixture;
    // Saving moves the process into the installation folder. This runs before the base fixture is
    // torn down, so the process has left that folder by then.
    ~Documents() override { QDir::setCurrent(QDir::rootPath()); }

    QString path(const QString& name) const { return installation.filePath(name); }

    /// Saves a document that is known by the volume of its first part and the name of its first voice.
    QString savedDocument(const QString& name, int volume)
    {
        // The live memory keeps this volume and voice name after the save, so a second call also
        // changes what the first one left in memory.
        setValue(PartVolume, volume);
        qt().setVoiceName(NormalUser1, 0, QString::number(volume));
        qt().fileSave(path(name));
        return path(name);
    }

    // The voices lie at the front of a full document, so its first VoiceDocumentSize bytes make a
    // voice file. The name is fixed: another call in the same test overwrites the earlier file.
    QString voiceDocumentOf(const QString& document)
    {
        return installation.write("voices.v7q",
                                  toByteArray(readFile(document).value()).left(VoiceDocumentSize));
    }

    QString firstVoice()
    {
        QString category;
        return qt().voiceNameCategory(NormalUser1, 0, category);
    }

    DialogScript dialogs;
};

TEST_F(Documents, OpenBringsBackWhatWasSaved)
{
    setValue(MasterVolume, 77);
    setValue(PartMute, 1, 6);
    const QString first = savedDocument("first.n4q", 10);
    const QByteArray saved = wholeMemory();
    EXPECT_FALSE(qt().isDocDirty());
    // The host's view is separate from the document's: a save clears the dirty state, yet the host
    // still has changes to store.
    EXPECT_TRUE(hostSeesChanges());

    // Mute, part volume and first voice name now differ from the first document, so the
    // whole-memory comparison below fails unless opening restores them.
    setValue(PartMute, 0, 6);
    savedDocument("second.n4q", 20);
    markAllSaved();
    qt().fileOpen(first, false);
    EXPECT_TRUE(wholeMemory() == saved);
    EXPECT_EQ(qt().getCurrentFileName(), first);
    EXPECT_FALSE(qt().isDocDirty());
    EXPECT_TRUE(hostSeesChanges());
}

TEST_F(Documents, OnlyTheFileThatWasOpenedOrSavedCountsAsItsOwn)
{
    // The order of the rows matters. Saving "Bass.V7Q" writes a voice file, which leaves the
    // current name alone, so that row expects the name and ownership from the row before it.
    // "live.set.n2q" and "plain" yield a current name that differs from the file written, hence
    // not its own.
    const struct {
        const char* savedAs;
        const char* current;
        bool own;
    } cases[] = {
        {"live.v2.n4q", "live.v2.n4q", true}, {"live.set.n2q", "live.set.n4q", false},
        {"LOUD.N4Q", "LOUD.N4Q", true},       {"bass.v7q.n4q", "bass.v7q.n4q", true},
        {"Bass.V7Q", "bass.v7q.n4q", true},   {"plain", "plain.n4q", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.savedAs);
        qt().fileSave(path(c.savedAs));
        EXPECT_EQ(qt().getCurrentFileName(), path(c.current));
        EXPECT_EQ(qt().isCurrentFileOwn(), c.own);
    }
    EXPECT_EQ(QDir::current(), QDir(installation.path()));

    // Opens the file that the second row wrote; its current name would again be one that was
    // neither opened nor saved.
    qt().fileOpen(path("live.set.n2q"), false);
    EXPECT_FALSE(qt().isCurrentFileOwn());
}

TEST_F(Documents, ASaveThroughLinksLandsInTheDocumentAndKeepsThem)
{
    ASSERT_TRUE(QDir(installation.path()).mkdir("songs"));
    const QString song = path("songs/song.n4q");
    // A relative link target is resolved from the link's own folder, so this one means
    // songs/song.n4q. The chain is then chain.n4q, songs/link.n4q, songs/song.n4q, and in the
    // first round it ends at a file that does not exist yet.
    ASSERT_EQ(symlink("song.n4q", qPrintable(path("songs/link.n4q"))), 0);
    ASSERT_EQ(symlink("songs/link.n4q", qPrintable(path("chain.n4q"))), 0);
    // Not there yet, and then there.
    for (const int volume : {10, 20}) {
        SCOPED_TRACE(volume);
        savedDocument("chain.n4q", volume);
        EXPECT_FALSE(qt().isDocDirty());
        EXPECT_TRUE(QFileInfo(path("chain.n4q")).isSymLink());
        EXPECT_TRUE(QFileInfo(path("songs/link.n4q")).isSymLink());
        EXPECT_TRUE(QFileInfo(song).isFile() && !QFileInfo(song).isSymLink());
        // Volume 55 is in neither saved version, so reading 10 or 20 back proves that the save
        // reached the real file.
        setValue(PartVolume, 55);
        markAllSaved();
        qt().fileOpen(song, false);
        EXPECT_EQ(value(PartVolume), volume);
    }

    // A link to itself never resolves to a file. The save has to report that and leave the link in
    // place, not replace it with a document.
    ASSERT_EQ(symlink("round.n4q", qPrintable(path("round.n4q"))), 0);
    setValue(PartVolume, 55);
    dialogs.expectMessage("Error saving file");
    qt().fileSave(path("round.n4q"));
    EXPECT_TRUE(qt().isDocDirty());
    EXPECT_EQ(QFile::symLinkTarget(path("round.n4q")), path("round.n4q"));
}

TEST_F(Documents, ChangesStayUnsavedUntilSomethingHasReplacedThem)
{
    const QString document = savedDocument("song.n4q", 10);
    setValue(PartVolume, 55);
    const QByteArray edited = wholeMemory();

    // Four attempts follow that must each leave the edits alone: a cancelled New, an open whose
    // file is refused after the answer No, a save into a missing folder and a save whose folder
    // sync fails. The answer No by itself must not discard anything, because the open can still
    // fail.
    dialogs.expectMessage(SavePrompt, QMessageBox::Cancel);
    qt().fileNew();
    dialogs.expectMessage(SavePrompt, QMessageBox::No);
    dialogs.expectMessage("Error opening file");
    qt().fileOpen(installation.write("damaged.n4q", QByteArray(600000, 'x')), false);
    dialogs.expectMessage("Error saving file");
    qt().fileSave(path("no such folder/song.n4q"));
    {
        // The file holds the edits, but they may not outlast a power cut.
        const FailingFolderSyncs failing;
        dialogs.expectMessage("Error saving file");
        qt().fileSave(path("unsynced.n4q"));
    }

    EXPECT_TRUE(wholeMemory() == edited);
    EXPECT_TRUE(qt().isDocDirty());
    EXPECT_EQ(qt().getCurrentFileName(), document);
    // A null pointer means that the failed attempts left no override cursor on Qt's stack.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // This time the open succeeds, so the edits are really replaced: the volume goes from 55 back
    // to 10 and the document is clean.
    dialogs.expectMessage(SavePrompt, QMessageBox::No);
    qt().fileOpen(document, false);
    EXPECT_EQ(value(PartVolume), 10);
    EXPECT_FALSE(qt().isDocDirty());
}

TEST_F(Documents, AnImportWaitsForTheSaveAndIsStillAnImport)
{
    const QString other = savedDocument("other.n4q", 10);
    setValue(PartVolume, 55);
    dialogs.expectMessage(SavePrompt, QMessageBox::Yes);
    qt().fileOpen(other, true);
    // Answering Yes only opens the client's save dialog. The import is held back, so the volume is
    // still 55 until a save succeeds.
    EXPECT_THAT(clientServices.opened, ElementsAre(Pair(WindowGuid::Dialogs, Command::Save)));
    EXPECT_EQ(value(PartVolume), 55);

    // A save that fails leads to the question again, and the answer counts.
    dialogs.expectMessage("Error saving file");
    dialogs.expectMessage(SavePrompt, QMessageBox::Yes);
    qt().fileSave(path("no such folder/mine.n4q"));
    qt().fileSave(path("mine.n4q"));
    EXPECT_EQ(value(PartVolume), 10);
    // The waiting import ran after the save and put 10 over the saved 55. Had it been run as a
    // plain open, the document would be clean here.
    EXPECT_TRUE(qt().isDocDirty());
}

TEST_F(Documents, ACancelledSaveForgetsTheCommandThatWaited)
{
    setValue(PartVolume, 55);
    dialogs.expectMessage(SavePrompt, QMessageBox::Yes);
    qt().fileNew();
    // Takes the place of cancelling the save dialog. If New were still waiting, the next save
    // would run it, and the volume of 55 and the new file name would both be lost.
    qt().dropWaitingCommand();
    qt().fileSave(path("later.n4q"));
    EXPECT_EQ(value(PartVolume), 55);
    EXPECT_EQ(qt().getCurrentFileName(), path("later.n4q"));
}

TEST_F(Documents, WhatOpenRefusesChangesNothing)
{
    // The offset of the last plug-in voice's record, in the data chunk of the voice container.
    constexpr std::size_t LastRecordOffset = 448832 + 32 + 191 * 32 + 8;
    QByteArray recordAtZero = toByteArray(readFile(savedDocument("moved.n4q", 10)).value());
    // The offset works out at 454984, below VoiceDocumentSize, so the zeroed bytes are also in the
    // shortened .v7q variant below.
    recordAtZero.replace(LastRecordOffset, 4, QByteArray(4, 0));

    const QString document = savedDocument("song.n4q", 20);
    // The mute is changed after the save and then marked as saved. Memory thus differs from
    // song.n4q without being dirty, so no save prompt comes up and a silent reload of that file
    // would show.
    setValue(PartMute, 1, 3);
    markAllSaved();
    const QByteArray before = wholeMemory();
    const std::pair<QString, QByteArray> files[] = {
        {"old.v2q", toByteArray(v2qFile())},
        {"old.v6q", toByteArray(v6qFile())},
        {"moved.n4q", recordAtZero},
        {"moved.v7q", recordAtZero.left(VoiceDocumentSize)},
    };
    for (const auto& [name, contents] : files) {
        for (const bool import : {false, true}) {
            SCOPED_TRACE(name.toStdString() + (import ? " imported" : ""));
            dialogs.expectMessage("Error opening file");
            qt().fileOpen(installation.write(name, contents), import);
            EXPECT_TRUE(wholeMemory() == before);
            EXPECT_EQ(qt().getCurrentFileName(), document);
            EXPECT_FALSE(qt().isDocDirty());
        }
    }
    // An import file takes them, and fills in what they lack.
    for (const char* name : {"old.v2q", "old.v6q"}) {
        const ImportFileHandle file = qt().loadImportFile(path(name));
        EXPECT_NE(file, nullptr) << name;
        qt().closeImportFile(file);
    }
}

TEST_F(Documents, BytesThatAMessageCannotCarryAreOpenedAsTheyAreSent)
{
    // Two bytes of the first user voice, after its name.
    constexpr int FirstVoice = 39712;
    QByteArray document = toByteArray(readFile(savedDocument("song.n4q", 10)).value());
    // Guards the fixed offset: the voice name that savedDocument wrote must be found there, or the
    // two bytes below would land somewhere else.
    ASSERT_EQ(document.mid(FirstVoice, 2), "10");
    document[FirstVoice + 20] = char(0x80);
    document[FirstVoice + 21] = char(0xF7);
    qt().fileOpen(installation.write("high.n4q", document), false);
    const Bytes opened = voiceImage(NormalUser1, 0);
    // MIDI data bytes end at 0x7F. Both values are limited to that, not masked: masking would turn
    // 0x80 into 0 and 0xF7 into 0x77.
    EXPECT_EQ(opened.at(20), 0x7F);
    EXPECT_EQ(opened.at(21), 0x7F);

    qt().sendUserVoiceBulk(NormalUser1);
    finishTransfer();
    EXPECT_TRUE(sameBank(NormalUser1));
}

TEST_F(Documents, AVoiceFileChangesTheVoicesButNotTheMultiOrTheName)
{
    const QString voices = voiceDocumentOf(savedDocument("old.n4q", 10));
    // This renames the first voice in memory to "20", so the "10" seen after opening must come
    // from the voice file. The volume of 20 stays, as a voice file does not touch the multi.
    const QString document = savedDocument("new.n4q", 20);
    qt().fileOpen(voices, false);
    EXPECT_EQ(firstVoice(), "10");
    EXPECT_EQ(value(PartVolume), 20);
    EXPECT_EQ(qt().getCurrentFileName(), document);
    EXPECT_TRUE(qt().isDocDirty());
}

TEST_F(Documents, NewGivesTheStartUpMultiAndKeepsVoicesAndConnections)
{
    const Bytes startUp = multiImage();
    const int blocks = api().MAPI_blockCount(nullptr);
    // The instrument and the preference get the same device number, and the settings are read
    // again so that the service uses it too. The exchange at the end of the test depends on New
    // keeping it.
    instrument.setDeviceNumber(5);
    preferences.PQ_setValue(PrefKey::DeviceNumber, 5);
    api().MAPI_readSettings();
    qt().server().memory()->multiMap()->surfacePorts() = {true, true};
    QSignalSpy created(&qt(), &VarukIMemAPIQObject::newDoc);

    // Repeating New shows that effects do not pile up: the block count stays the same and the
    // signal comes once per round.
    for (int round = 1; round <= 3; ++round) {
        setValue("00kCommonReverb/kRevType", 3);
        setValue(PartMute, 1, 2);
        savedDocument("song.n4q", 10);
        markAllSaved();
        qt().fileNew();

        EXPECT_EQ(multiImage(), startUp);
        EXPECT_EQ(value(PartMute, 2), 0);
        EXPECT_EQ(api().MAPI_blockCount(nullptr), blocks);
        EXPECT_EQ(created.count(), round);
    }
    EXPECT_EQ(qt().getCurrentFileName(), "");
    EXPECT_FALSE(qt().isDocDirty());
    EXPECT_TRUE(hostSeesChanges());
    EXPECT_EQ(firstVoice(), "10");
    EXPECT_TRUE(qt().server().memory()->multiMap()->surfacePorts().routed);

    drain();
    EXPECT_THAT(instrument.read({0x37, 2, 0x0D}), ElementsAre(testing::Ne(0)));
    qt().requestMultiBulk();
    finishTransfer();
    EXPECT_TRUE(sameMulti());
}

TEST_F(Documents, VoicesOfAnImportFileAreListedHeardAndCopiedOneByOne)
{
    const QString voices = voiceDocumentOf(savedDocument("old.n4q", 10));
    // Taken while memory still holds the voice named "10"; the next save renames it to "20". This
    // image is what the file's voice is compared with from here on.
    const Bytes inFile = voiceImage(NormalUser1, 0);
    savedDocument("new.n4q", 20);
    const QByteArray before = wholeMemory();

    const ImportFileHandle file = qt().loadImportFile(voices);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(qt().importVoiceName(file, NormalUser1, 0), "10");
    EXPECT_EQ(qt().importBankName(file, DrumUser), "Drum User");
    EXPECT_EQ(qt().importBankType(file, FirstPresetBank), -1);
    qt().monitorImportVoice(file, NormalUser1, 0);
    finishTransfer();
    drain();
    EXPECT_EQ(instrument.image(VirtualInstrument::voiceAddress(15, 0)), inFile);

    // Both calls are refused: the drum range does not fit, and a drum voice cannot go into a
    // normal bank. Like the clipboard copy after them, they must leave the main memory and its
    // dirty state untouched.
    EXPECT_FALSE(qt().copyToClipboard(DrumUser, 30, 32, file));
    EXPECT_FALSE(qt().copyToMainVoices(file, DrumUser, 0, NormalUser1, 0, true));
    EXPECT_TRUE(qt().copyToClipboard(NormalUser1, 0, 1, file));
    EXPECT_TRUE(wholeMemory() == before);
    EXPECT_FALSE(qt().isDocDirty());

    EXPECT_TRUE(qt().copyToMainVoices(file, NormalUser1, 0, NormalUser2, 7, true));
    EXPECT_TRUE(qt().isDocDirty());
    EXPECT_TRUE(qt().pasteFromClipboard(NormalUser2, 8));
    EXPECT_EQ(voiceImage(NormalUser2, 7), inFile);
    EXPECT_EQ(voiceImage(NormalUser2, 8), inFile);

    qt().closeImportFile(file);
    EXPECT_TRUE(qt().importVoiceName(file, NormalUser1, 0).isNull());
}

TEST_F(Documents, VoicesThatAnOlderFileLacksAreInitialVoices)
{
    const Bytes initial = voiceImage(DrumUser, 0);
    const ImportFileHandle file = qt().loadImportFile(installation.write("old.v2q", toByteArray(v2qFile())));
    ASSERT_TRUE(qt().copyToMainVoices(file, DrumUser, 15, DrumUser, 0, false));
    EXPECT_NE(voiceImage(DrumUser, 0), initial);
    // Voice 15 is in the older file and 16 is not. Slot 0 received voice 15 just before, so it
    // matches the initial image again only if the missing voice is really written over it.
    ASSERT_TRUE(qt().copyToMainVoices(file, DrumUser, 16, DrumUser, 0, false));
    EXPECT_EQ(voiceImage(DrumUser, 0), initial);
}

// Runs with a description whose normal voice blocks come in another order. The lambda reads the
// shipped file from the temporary installation and writes the changed version back under the same
// path.
class DocumentsInOtherBlockOrder : public Documents {
protected:
    DocumentsInOtherBlockOrder()
        : Documents([](TemporaryInstallation& installation) {
            const QString voices = "ZEVOVIRI/RAZAVAV6/RAZAVAV6(Voice)/QDRAZAVAV6.tpm";
            const QByteArray shipped = toByteArray(readFile(installation.filePath(voices)).value());
            installation.write(voices, withSectionsInFront(shipped, OtherNormalBlockOrder));
        })
    {
    }
};

TEST_F(DocumentsInOtherBlockOrder, VoicesThatAnOlderFileLacksAreStillInitialVoices)
{
    // An older file of this kind has no second bank of normal voices.
    const Bytes initial = voiceImage(NormalUser2, 0);
    const ImportFileHandle file = qt().loadImportFile(installation.write("old.v2q", toByteArray(v2qFile())));
    ASSERT_NE(file, nullptr);
    // Puts a voice from the file into slot 5 first, so that the later match with the initial voice
    // cannot come from an untouched slot.
    ASSERT_TRUE(qt().copyToMainVoices(file, NormalUser1, 0, NormalUser2, 5, false));
    ASSERT_NE(voiceImage(NormalUser2, 5), initial);
    ASSERT_TRUE(qt().copyToMainVoices(file, NormalUser2, 127, NormalUser2, 5, false));
    EXPECT_EQ(voiceImage(NormalUser2, 5), initial);
    qt().closeImportFile(file);
}

TEST_F(Documents, WhatCannotBeImportedIsReported)
{
    // A valid voice document, so "newer.v9q" can be refused only for its name. The second file
    // keeps just 1000 bytes, and the third is never written.
    const QByteArray sound = toByteArray(readFile(voiceDocumentOf(savedDocument("old.n4q", 10))).value());
    for (const QString& name : {installation.write("newer.v9q", sound),
                                installation.write("cut.v7q", sound.left(1000)), path("missing.v7q")}) {
        dialogs.expectMessage("Error opening file");
        EXPECT_EQ(qt().loadImportFile(name), nullptr) << qPrintable(name);
    }
}

} // namespace
