/*
 * Exercises the service that keeps stored voices, an edit voice, the clipboard and the list of
 * open dialogs, through its Qt-facing object. Tests change a voice and then look at it from
 * another side: by name, by memory image, by the unsaved state the host sees, or by what the
 * virtual instrument has received. The fixture gives the first voices of one bank known names, so
 * a test can follow a voice by name after a copy, move or store.
 */
#include "interfaces/editor_windows.h"
#include "tests/service/service_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QWidget>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

namespace {

constexpr char MimeType[] = "application/x-halvex-varuk-editor-2";
constexpr int PlugInUser1 = 3;

class Voices : public ServiceFixture {
protected:
    Voices()
    {
        // Slots 0 to 5 become "Voice 0" to "Voice 5". Saving afterwards matters: the renames would
        // otherwise already count as unsaved changes.
        for (short voice = 0; voice < 6; ++voice)
            qt().setVoiceName(NormalUser1, voice, "Voice " + QString::number(voice));
        markAllSaved();
    }

    QString name(short bank, short voice)
    {
        // The call also fills in a category, which is dropped here.
        QString category;
        return qt().voiceNameCategory(bank, voice, category);
    }

    static void setClipboard(const QByteArray& block)
    {
        auto* contents = new QMimeData;
        contents->setData(MimeType, block);
        // The clipboard takes ownership of the data, so nothing is deleted here.
        QGuiApplication::clipboard()->setMimeData(contents);
    }
};

TEST_F(Voices, TheClipboardCarriesARunOfVoicesAsFarAsTheBankReaches)
{
    ASSERT_TRUE(qt().copyToClipboard(NormalUser1, 3, 5, nullptr));
    const QByteArray block = QGuiApplication::clipboard()->mimeData()->data(MimeType);
    // The header's last two bytes are the first and last voice copied, 3 and 5. The explicit
    // length is needed because the literal holds a zero byte.
    EXPECT_EQ(block.left(4), QByteArray("u\0\3\5", 4));
    EXPECT_EQ(block.size(), 4 + 3 * std::ssize(voiceImage(NormalUser1, 0)));

    EXPECT_TRUE(qt().canPasteFromClipboard(NormalUser2, 0));
    EXPECT_FALSE(qt().canPasteFromClipboard(DrumUser, 0));
    EXPECT_FALSE(qt().canPasteFromClipboard(FirstPresetBank, 0));
    // Three voices pasted at 126 find room for two: voice 3 lands in 126 and voice 4 in 127. The
    // paste still reports success.
    EXPECT_TRUE(qt().pasteFromClipboard(NormalUser2, 126));
    EXPECT_EQ(name(NormalUser2, 126), "Voice 3");
    EXPECT_EQ(name(NormalUser2, 127), "Voice 4");
}

TEST_F(Voices, WhatIsRefusedChangesNothing)
{
    const QByteArray before = wholeMemory();
    ASSERT_TRUE(qt().copyToClipboard(NormalUser1, 3, 4, nullptr));
    const QByteArray block = QGuiApplication::clipboard()->mimeData()->data(MimeType);

    // Voices end at 127, so 128 is out of range even when the run starts inside the bank. A run
    // whose end lies before its start is refused too.
    EXPECT_FALSE(qt().copyToClipboard(NormalUser1, 127, 128, nullptr));
    EXPECT_FALSE(qt().copyToClipboard(NormalUser1, 4, 3, nullptr));
    EXPECT_FALSE(qt().copyToClipboard(99, 0, 0, nullptr));
    EXPECT_FALSE(qt().pasteFromClipboard(DrumUser, 0));
    EXPECT_FALSE(qt().pasteFromClipboard(FirstPresetBank, 0));
    EXPECT_FALSE(qt().pasteFromClipboard(NormalUser1, -1));
    EXPECT_FALSE(qt().moveVoices(NormalUser1, 127, 128, 0));
    // Six voices starting at 124 would reach 129. Unlike a paste, a move is not cut short but
    // refused as a whole.
    EXPECT_FALSE(qt().moveVoices(NormalUser1, 0, 5, 124));
    EXPECT_FALSE(qt().initVoice(NormalUser1, 128));
    EXPECT_FALSE(qt().storeEditBuffer(99, 0));
    // In turn: nothing at all, an incomplete header, one byte too few, one byte too many, a wrong
    // first letter, and a last voice of 2 before the first voice of 3.
    for (const QByteArray& damaged :
         {QByteArray(), block.left(3), block.chopped(1), QByteArray(block).append('x'),
          QByteArray(block).replace(0, 1, "v"), QByteArray(block).replace(3, 1, "\2")}) {
        setClipboard(damaged);
        EXPECT_FALSE(qt().pasteFromClipboard(NormalUser1, 0));
    }
    EXPECT_TRUE(wholeMemory() == before);
    EXPECT_FALSE(hostSeesChanges());
}

TEST_F(Voices, EveryChangeOfAStoredVoiceNeedsSaving)
{
    QByteArray block;
    // The block and the edit voice are taken before any case runs, so moving or overwriting slots
    // later does not alter what they put into slot 0.
    ASSERT_TRUE(qt().getVoiceData(NormalUser1, 5, 5, block));
    ASSERT_TRUE(qt().loadToEditBuffer(NormalUser1, 4, false));
    // Each case writes slot 0 and gives the name expected there. The names are worked out when the
    // table is built; an initialized voice must be named like voice 0 of the other bank, which the
    // fixture leaves alone.
    const struct {
        std::function<void()> change;
        QString firstName;
    } cases[] = {
        {[&] { qt().moveVoices(NormalUser1, 2, 3, 0); }, "Voice 2"},
        {[&] { qt().initVoice(NormalUser1, 0); }, name(NormalUser2, 0)},
        {[&] { qt().setVoiceName(NormalUser1, 0, "Named"); }, "Named"},
        {[&] { qt().setVoiceData(NormalUser1, 0, block); }, "Voice 5"},
        {[&] { qt().storeEditBuffer(NormalUser1, 0); }, "Voice 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.firstName));
        // Without this, the unsaved state left by one case would satisfy the checks of the next.
        markAllSaved();
        c.change();
        EXPECT_EQ(name(NormalUser1, 0), c.firstName);
        EXPECT_TRUE(qt().isDocDirty());
        EXPECT_TRUE(hostSeesChanges());
    }
    EXPECT_TRUE(qt().isVoiceLibraryDirty());

    // Loading another voice must not clear the unsaved state left by the last case.
    ASSERT_TRUE(qt().loadToEditBuffer(NormalUser1, 1, false));
    EXPECT_TRUE(qt().isDocDirty());
}

TEST_F(Voices, TheEditVoiceIsNamedByItsKind)
{
    EXPECT_TRUE(qt().getEditVoiceName().isNull());
    qt().ObserveEditVoiceName();
    // Taken before the loop and compared after it: loading, naming and storing voices must leave
    // the multi untouched.
    const Bytes multi = multiImage();
    QSignalSpy changes(&qt(), &VarukIMemAPIQObject::editVoiceNameChanged);

    // The position in this table is also the kind's number, so 0 is Normal, 1 is Drum and 2 is
    // Plugin.
    const std::pair<short, const char*> kinds[] = {
        {NormalUser2, "Normal"}, {DrumUser, "Drum"}, {PlugInUser1, "Plugin"}};
    for (int kind = 0; kind < 3; ++kind) {
        const auto [bank, kindName] = kinds[kind];
        SCOPED_TRACE(kindName);
        qt().setVoiceName(bank, 1, "Ten letter");
        ASSERT_TRUE(qt().loadToEditBuffer(bank, 1, false));
        EXPECT_EQ(changes.last(), (QVariantList{"Ten letter", kind}));
        int reportedKind = -1;
        QString text;
        qt().getEditVoiceType(reportedKind, text);
        EXPECT_EQ(reportedKind, kind);
        EXPECT_EQ(text, kindName);

        // A character that the stored name cannot hold becomes one question mark.
        qt().setEditVoiceName(QString::fromUtf8("Päd"), kind);
        EXPECT_EQ(qt().getEditVoiceName(), "P?d");
        ASSERT_TRUE(qt().storeEditBuffer(bank, 2));
        EXPECT_EQ(name(bank, 2), "P?d");
    }
    EXPECT_EQ(multiImage(), multi);
    drain();
    EXPECT_EQ(instrument.rejectedCount(), 0);
}

TEST_F(Voices, ComparingShowsTheStoredVoiceAndBringsTheEditBack)
{
    qt().ObserveEditVoiceName();
    ASSERT_TRUE(qt().loadToEditBuffer(NormalUser1, 2, false));
    qt().setEditVoiceName("Edited", 0);
    QSignalSpy modes(&qt(), &VarukIMemAPIQObject::enterCompareMode);

    qt().setCompareMode(true);
    EXPECT_EQ(qt().getEditVoiceName().trimmed(), "Voice 2");
    // Starts out true, so that only the call can make it false.
    bool editable = true;
    api().MAPI_queryParameter(0x37, 0x0D, 0, nullptr, &editable);
    EXPECT_FALSE(editable);

    // The repeated call still emits the signal, which makes three in all, but it must not transmit
    // the edit voice again: just two commands are expected below.
    qt().setCompareMode(false);
    qt().setCompareMode(false);
    EXPECT_EQ(qt().getEditVoiceName(), "Edited");
    EXPECT_EQ(modes.count(), 3);
    EXPECT_THAT(clientServices.opened, ElementsAre(Pair(WindowGuid::Dialogs, Command::TransmitMemoryVoice),
                                                   Pair(WindowGuid::Dialogs, Command::TransmitEditVoice)));

    // The instrument must end up with the edited voice, not with the stored voice 2 that the
    // arguments name. Its image is read only after the transfer has ended and the output is
    // drained.
    qt().monitorEditBuffVoice(NormalUser1, 2);
    finishTransfer();
    drain();
    EXPECT_EQ(toByteArray(instrument.image(VirtualInstrument::voiceAddress(15, 0))).left(6), "Edited");
}

TEST_F(Voices, VoiceEditorsCloseWhenTheKindOfVoiceChanges)
{
    QWidget editor;
    clientServices.editors[{WindowGuid::VoiceEditors[1], 35}] = &editor;
    qt().loadToEditBuffer(NormalUser1, 0, false);
    // Going from one normal bank to another keeps the editor open; the drum voice further down
    // changes the kind and closes it. The last argument, true here, is what opens the library
    // window.
    qt().loadToEditBuffer(NormalUser2, 0, true);
    EXPECT_THAT(clientServices.closed, IsEmpty());
    EXPECT_THAT(clientServices.opened, ElementsAre(Pair(WindowGuid::VoiceLibrary, 3)));
    qt().loadToEditBuffer(DrumUser, 0, false);
    EXPECT_THAT(clientServices.closed, ElementsAre(&editor));
}

TEST_F(Voices, TheBankListLeadsFromBankSelectToNames)
{
    short table = 0;
    short msb = 0;
    short lsb = 0;
    short n = 0;
    // Walks the list until the bank turns up, leaving its table and select bytes in the variables
    // used below. The limit ends the search after indices 0 to 19.
    while (qt().nthDisplayBank(n, table, msb, lsb) != "Normal User 1")
        ASSERT_LT(++n, 20);
    QString category;
    EXPECT_EQ(qt().voiceNameAndCategory(msb, lsb, 3, category), "Voice 3");
    EXPECT_TRUE(qt().voiceName(table, 3).endsWith(category + " Voice 3 "));

    EXPECT_TRUE(qt().nthDisplayBank(99, table, msb, lsb).isNull());
    EXPECT_EQ(msb, 0);
    EXPECT_TRUE(qt().voiceNameAndCategory(1, 2, 3, category).isNull());
}

TEST_F(Voices, OtherBoardsDialogsCloseOneAtATime)
{
    QWidget first;
    QWidget fourth;
    qt().NP_setCurrentNativeParamsEditor("XRB340-GH", &first);
    qt().NP_setCurrentNativeParamsEditor("XRB340-GM", &fourth);
    qt().NP_setCurrentNativeParamsEditor("----------", &first);

    // One call closes one dialog and returns null; the next finds just the one to keep and returns
    // it. The entry under dashes must not count as a dialog, since a single close is enough.
    EXPECT_EQ(qt().NP_closeAllButOneNativeParamsDialog("XRB340-GM", false, &clientServices), nullptr);
    EXPECT_EQ(qt().NP_closeAllButOneNativeParamsDialog("XRB340-GM", false, &clientServices), &fourth);
    EXPECT_THAT(clientServices.closed, ElementsAre(&first));
    qt().NP_editorClosing("XRB340-GM");
    EXPECT_FALSE(qt().NP_anyPluginNativeParamsDialogsOpen());
}

} // namespace
