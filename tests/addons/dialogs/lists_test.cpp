/*
 * Plays the dialogs that choose voices, arpeggios, waves and phrases from a list, and the one that
 * stores an edited voice. `run` opens a dialog by its command number and hands it to a script,
 * which picks banks and clicks rows. A choice is meant to be heard at once, so the scripts compare
 * the editor's value with the instrument's while the dialog is open, and again afterwards to see
 * that OK kept the choice or Cancel undid it. The voice tests send the multi first, because
 * `voice` requires both sides to agree from the start.
 */
#include "tests/addons/dialogs/dialog_test.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

namespace {

using testing::ElementsAre;

QListWidget& listOf(const QDialog& dialog)
{
    // Found by type alone, so the helper suits dialogs with a single list; it throws if there is
    // none.
    return child<QListWidget>(dialog);
}

void clickRow(const QDialog& dialog, int row, Qt::KeyboardModifiers keys = {})
{
    QListWidget& list = listOf(dialog);
    ASSERT_LT(row, list.count());
    // A row outside the visible part has no point in the viewport that a click could hit.
    list.scrollToItem(list.item(row));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, keys, list.visualItemRect(list.item(row)).center());
}

/// Gives a voice the category number that the template's text `code` stands for.
void giveCategory(IVarukVoiceData& voices, short bank, short voice, int number, const QString& code)
{
    // Tries one position after another until the voice's category reads as `code`, and leaves that
    // change in place.
    QByteArray block;
    ASSERT_TRUE(voices.getVoiceData(bank, voice, voice, block));
    // Where the number lies is the template's affair: this is the byte that the category's text follows.
    for (int at = 0; at < block.size(); ++at) {
        // Each attempt starts from the original block, so the voice differs from it in a single
        // byte and earlier misses leave no trace.
        QByteArray changed = block;
        changed[at] = static_cast<char>(number);
        voices.setVoiceData(bank, voice, changed);
        QString category;
        voices.voiceNameCategory(bank, voice, category);
        if (category == code)
            return;
    }
    // No position worked, so the voice gets its own data back before the test fails.
    voices.setVoiceData(bank, voice, block);
    FAIL() << "The voice has no category number";
}

class VoiceLists : public DialogTest {
protected:
    static constexpr int Part = 15;

    explicit VoiceLists(const std::function<void(TemporaryInstallation&)>& prepare = nullptr)
        : DialogTest(prepare)
    {
        // Without the presets, categories such as Bass would have no voices to click.
        receivePresets();
    }

    // The command numbers run on by part: VoiceList + 15 opens the list for part 15.
    void choosing(const Action& action) { run(Command::VoiceList + Part, "VoiceList", action); }

    /// Bank select MSB and LSB and program, in which the instrument must agree with the editor.
    std::vector<int> voice()
    {
        std::vector<int> numbers;
        for (const char* name :
             {"FEkMixPart/kPartBankSelMSB", "FEkMixPart/kPartBankSelLSB", "FEkMixPart/kPartPrgNo"}) {
            numbers.push_back(value(address(name, Part)));
            EXPECT_EQ(played(address(name, Part)), numbers.back()) << name;
        }
        return numbers;
    }
};

TEST_F(VoiceLists, ChooseByBankAndRememberTheMode)
{
    // Brings the instrument to the editor's state; otherwise the comparisons in `voice` would fail
    // before anything was chosen.
    choose("Transmit Multi Bulk");
    choosing([&](QDialog& dialog) {
        EXPECT_EQ(picked(dialog, "SearchModeComboBox"), "Category");
        pick(dialog, "SearchModeComboBox", "Bank");
        pick(dialog, "BankComboBox", "Normal User 2");
        EXPECT_EQ(listOf(dialog).count(), 128);
        // Picking a bank already selects its first voice, hence program 0.
        EXPECT_THAT(voice(), ElementsAre(63, 9, 0));

        // `voice` has just drained the output, so nothing old is still on its way into this count.
        const int sent = messagesSent();
        clickRow(dialog, 127);
        EXPECT_THAT(voice(), ElementsAre(63, 9, 127));
        // Bank and program together cost one message, not one for each parameter.
        EXPECT_EQ(messagesSent(), sent + 1);
        // Ctrl on the selected row can clear the selection; Return must accept row 127 all the
        // same.
        clickRow(dialog, 127, Qt::ControlModifier);
        QTest::keyClick(&listOf(dialog), Qt::Key_Return);
    });
    EXPECT_THAT(voice(), ElementsAre(63, 9, 127));

    // The next dialog opens in the mode that was accepted, at the voice the part now has.
    choosing([&](QDialog& dialog) {
        EXPECT_EQ(picked(dialog, "BankComboBox"), "Normal User 2");
        EXPECT_EQ(listOf(dialog).currentRow(), 127);
        press(dialog, "CancelButton");
    });
}

TEST_F(VoiceLists, ChooseByCategory)
{
    choose("Transmit Multi Bulk");
    QString chosen;
    choosing([&](QDialog& dialog) {
        pick(dialog, "BankComboBox", "Bass");
        clickRow(dialog, 5);
        chosen = listOf(dialog).currentItem()->text();
        const std::vector<int> before = voice();
        pick(dialog, "SearchModeComboBox", "Bank");
        // The same voice stays current across the change of mode. By category its entry has more
        // in front, so the text in the bank list is only its end.
        EXPECT_TRUE(chosen.endsWith(listOf(dialog).currentItem()->text()));
        pick(dialog, "SearchModeComboBox", "Category");
        EXPECT_EQ(picked(dialog, "BankComboBox"), "Bass");
        EXPECT_EQ(voice(), before);
        press(dialog, "OKButton");
    });

    const std::vector<int> kept = voice();
    QString category;
    // The three numbers are bank MSB, bank LSB and program, in the order in which `voice` collects
    // them.
    const QString name =
        voices().voiceNameAndCategory(short(kept[0]), short(kept[1]), short(kept[2]), category);
    EXPECT_EQ(category, "Ba");
    EXPECT_TRUE(chosen.contains(name.trimmed())) << qPrintable(chosen);
}

TEST_F(VoiceLists, CancelUndoesEverythingInEditorAndInstrument)
{
    // A setting of the part besides its voice, given a value of its own so that a reset to a
    // default would show.
    const NAMED_ADRS_ITEM reverbSend = address("FEkMixPart/kPartRevSend", Part);
    set(reverbSend, 113);
    choose("Transmit Multi Bulk");
    const std::vector<int> before = voice();
    const Bytes multi = instrument.image(VirtualInstrument::Multi);

    choosing([&](QDialog& dialog) {
        pick(dialog, "BankComboBox", "Drum/Perc");
        EXPECT_NE(voice(), before);
        pick(dialog, "SearchModeComboBox", "Bank");
        // Closing the window has to undo as much as the Cancel button does.
        dialog.close();
    });
    EXPECT_EQ(voice(), before);
    EXPECT_EQ(value(reverbSend), 113);
    EXPECT_EQ(played(reverbSend), 113);
    // The whole image is compared, so a stray change in another part would show as well.
    EXPECT_EQ(instrument.image(VirtualInstrument::Multi), multi);

    choosing([&](QDialog& dialog) {
        // The mode was switched to Bank before the dialog was closed; a cancelled dialog must not
        // remember that.
        EXPECT_EQ(picked(dialog, "SearchModeComboBox"), "Category");
        dialog.close();
    });
}

/// A hand-made template whose texts give a category number a code that the voice list does not know.
class VoiceListsOnAHandMadeTemplate : public VoiceLists {
protected:
    // The template's line writes this number in hexadecimal, as 14.
    static constexpr int StrangeNumber = 0x14;

    VoiceListsOnAHandMadeTemplate()
        : VoiceLists([](TemporaryInstallation& installation) {
            const QString name = "ZEVOVIRI/RAZAVAV6/QFRAZAVAV6.tpm";
            QFile file(installation.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            QByteArray text = file.readAll();
            file.close();
            // The line breaks on both sides make sure that a whole line is matched and not the end
            // of a longer one.
            const QByteArray line = "\r\n20=14,--\r\n";
            // With no match the replacement would do nothing, and with several it would change
            // more than this category.
            ASSERT_EQ(text.count(line), 1);
            installation.write(name, text.replace(line, "\r\n20=14,Zz\r\n"));
        })
    {
    }
};

TEST_F(VoiceListsOnAHandMadeTemplate, AVoiceOfAnUnknownCategoryListsOnlyThoseWithoutACode)
{
    constexpr short NormalUser2 = 1;
    // Two voices get the code, yet the list has to stay empty, so it does not fall back on voices
    // that share the unknown one.
    for (const short voice : {4, 7})
        giveCategory(voices(), NormalUser2, voice, StrangeNumber, "Zz");
    // Selects voice 4 of that bank, one of the two just changed, as the part's current voice.
    for (const auto& [name, number] : {std::pair{"FEkMixPart/kPartBankSelMSB", 63},
                                       {"FEkMixPart/kPartBankSelLSB", 9},
                                       {"FEkMixPart/kPartPrgNo", 4}})
        set(address(name, Part), number);
    choose("Transmit Multi Bulk");
    choosing([&](QDialog& dialog) {
        EXPECT_EQ(picked(dialog, "SearchModeComboBox"), "Category");
        EXPECT_EQ(listOf(dialog).count(), 0) << "no voice has an empty code";
        EXPECT_FALSE(child<QWidget>(dialog, "OKButton").isEnabled());
        // A list without rows has nothing to select, so opening the dialog must leave the part's
        // voice alone.
        EXPECT_THAT(voice(), ElementsAre(63, 9, 4));
        pick(dialog, "BankComboBox", "Bass");
        EXPECT_GT(listOf(dialog).count(), 0);
        press(dialog, "CancelButton");
    });
    EXPECT_THAT(voice(), ElementsAre(63, 9, 4));
}

using VoiceListsWithoutPresets = DialogTest;

// This fixture receives no presets, which is why a category such as Brass can be empty.
TEST_F(VoiceListsWithoutPresets, AnEmptyCategoryWritesNothing)
{
    set(address("FEkMixPart/kPartPrgNo"), 5);
    run(Command::VoiceList, "VoiceList", [&](QDialog& dialog) {
        drainOutput();
        const int sent = messagesSent();
        pick(dialog, "BankComboBox", "Brass");
        EXPECT_EQ(listOf(dialog).count(), 0);
        // With no row to accept, Return must neither send anything nor close the dialog, which the
        // script goes on using.
        QTest::keyClick(&listOf(dialog), Qt::Key_Return);
        // A message still under way would otherwise escape the count.
        drainOutput();
        EXPECT_EQ(messagesSent(), sent);

        pick(dialog, "SearchModeComboBox", "Bank");
        // The empty category left no voice to carry over, so the bank mode starts at its first
        // bank and row.
        EXPECT_EQ(child<QComboBox>(dialog, "BankComboBox").currentIndex(), 0);
        EXPECT_EQ(listOf(dialog).currentRow(), 0);
        press(dialog, "CancelButton");
    });
}

using ValueLists = DialogTest;

TEST_F(ValueLists, ArpeggiosArePlayedAtOnceAndKeptOrUndone)
{
    const NAMED_ADRS_ITEM type = address("00kCommon/kCommARPType");
    set(type, 1786);
    run(Command::ArpeggioSelect, "Arp Select Dialog", [&](QDialog& dialog) {
        EXPECT_EQ(listOf(dialog).currentRow(), 1786);
        drainOutput();
        const int sent = messagesSent();
        pick(dialog, "BankCombo", "User");
        // The user arpeggios start at 8192. The instrument holds the number in two bytes of seven
        // bits, here 64 and 0, and 64 * 128 + 0 = 8192.
        EXPECT_EQ(played(type, 2), 8192);
        EXPECT_EQ(messagesSent(), sent + 1);
        press(dialog, "CancelButton");
    });
    // 13 * 128 + 122 = 1786, the number from before the dialog.
    EXPECT_EQ(played(type, 2), 1786);

    run(Command::ArpeggioSelect, "Arp Select Dialog", [&](QDialog& dialog) {
        pick(dialog, "BankCombo", "User");
        clickRow(dialog, 255);
        // Rows count from 0 and names from 1, so row 255 is "User 256" and its number is 8192 +
        // 255 = 8447.
        EXPECT_EQ(listOf(dialog).currentItem()->text(), "User 256");
        press(dialog, "OKButton");
    });
    EXPECT_EQ(played(type, 2), 8447);
}

TEST_F(ValueLists, NoTypeSurvivesTheDialog)
{
    // The highest number that two bytes of seven bits can hold: 127 * 128 + 127.
    constexpr int NoType = 16383;
    const NAMED_ADRS_ITEM type = address("00kCommon/kCommARPSF3Type");
    ASSERT_EQ(value(type), NoType);
    run(Command::KeyArpeggioSelect + 2, "Arp Select Dialog", [&](QDialog& dialog) {
        // Opening the dialog must not turn the missing type into the first entry.
        EXPECT_EQ(value(type), NoType);
        pick(dialog, "BankCombo", "Preset");
        EXPECT_EQ(value(type), 0);
        pick(dialog, "BankCombo", "No Type");
        press(dialog, "OKButton");
    });
    EXPECT_EQ(played(type, 2), NoType);
}

TEST_F(ValueLists, WavesAndPhrasesAreTheVoicesOwn)
{
    // Each case loads a voice of `bank` and names the parameter that the command must change. Row
    // 9 stands for 10 in the wave lists and for 9 in the phrase lists.
    const struct {
        int command;
        const char* dialog;
        short bank;
        NAMED_ADRS_ITEM parameter;
        int ofRowNine;
    } cases[] = {
        {Command::ElementWaveSelect, "Wave Select", 0, {0x41, 0, 0x03}, 10},
        {Command::ElementWaveSelect + 3, "Wave Select", 0, {0x41, 3, 0x03}, 10},
        {Command::DrumWaveSelect, "Wave Select", 2, {0x47, 20, 0x06}, 10},
        {Command::PhraseSelect, "Audition Phrase List", 0, {0x40, 0, 0x0E}, 9},
        {Command::PhraseSelect + 1, "Audition Phrase List", 2, {0x46, 0, 0x0E}, 9},
        {Command::PhraseSelect + 2, "Audition Phrase List", 3, {0x4C, 0, 0x0E}, 9},
    };
    // The drum case addresses key 20, so that key has to be the current one.
    voices().setCurrDrumKeyChannel(20);
    // The parameter at address zero is watched, since a dialog that failed to find its own
    // parameter might write there.
    const int masterVolume = value({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(voices().loadToEditBuffer(c.bank, 0, false));
        set(c.parameter, 77);
        // Cancel comes first and must restore 77, from which the round with OK then starts.
        for (const bool keep : {false, true}) {
            run(c.command, c.dialog, [&](QDialog& dialog) {
                EXPECT_EQ(listOf(dialog).currentItem()->text(), text(c.parameter, TextKind::Value));
                clickRow(dialog, 9);
                EXPECT_EQ(value(c.parameter), c.ofRowNine);
                press(dialog, keep ? "OKButton" : "CancelButton");
            });
            EXPECT_EQ(value(c.parameter), keep ? c.ofRowNine : 77);
        }
    }
    EXPECT_EQ(value({}), masterVolume);
}

using Store = DialogTest;

TEST_F(Store, PutsTheEditedVoiceIntoABankOfItsKind)
{
    voices().setVoiceName(1, 7, "Old name");
    ASSERT_TRUE(voices().loadToEditBuffer(1, 7, false));
    const std::string untouched = voiceName(0, 4);

    run(Command::Store, "StoreDialog", [&](QDialog& dialog) {
        auto& name = child<QLineEdit>(dialog, "cVoiceNameEdit");
        auto& list = child<QTreeWidget>(dialog);
        // Only the two banks for normal voices are offered; a drum voice, further down, finds a
        // single one.
        EXPECT_EQ(child<QComboBox>(dialog).count(), 2);
        EXPECT_EQ(picked(dialog, "MemBankComboBox"), "Normal User 2");
        // Voice 7 is shown counted from 1 and padded to three places.
        EXPECT_EQ(list.currentItem()->text(0), "  8");

        pick(dialog, "MemBankComboBox", "Normal User 1");
        list.setCurrentItem(list.topLevelItem(4));
        name.setText("Café");
        // The message comes up inside the press of the button, so it is expected before that.
        dialogs.expectMessage("Use the ASCII characters only");
        press(dialog, "StoreButton");
        // A refused name is taken back, and nothing is stored under the chosen number.
        EXPECT_EQ(name.text().trimmed(), "Old name");
        EXPECT_EQ(voiceName(0, 4), untouched);

        // In Japanese character sets the yen sign has the code of the ASCII backslash, so it is
        // accepted and stored as one.
        name.setText("Up¥Down");
        QTest::keyClick(&name, Qt::Key_Return);
    });
    EXPECT_EQ(voiceName(0, 4), "Up\\Down");
    // Storing elsewhere copies the voice and leaves its source as it was.
    EXPECT_EQ(voiceName(1, 7), "Old name");

    ASSERT_TRUE(voices().loadToEditBuffer(2, 3, false));
    run(Command::Store, "StoreDialog", [&](QDialog& dialog) {
        EXPECT_EQ(child<QComboBox>(dialog).count(), 1);
        // A name of blanks counts as none and is replaced by "Untitled".
        child<QLineEdit>(dialog, "cVoiceNameEdit").setText("   ");
        press(dialog, "StoreButton");
    });
    EXPECT_EQ(voiceName(2, 3), "Untitled");
}

} // namespace
