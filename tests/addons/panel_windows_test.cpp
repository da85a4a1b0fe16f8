/*
 * Drives the editor's panel windows the way the host, the mouse and the control surface do, and
 * checks which panel is active, which page and tab it shows, where the focus goes and what gets
 * sent. The fixture adds lookups to PanelTest, and the tests work through the shared `editor`.
 * Where messages are counted, the output is drained first, since a message still waiting would be
 * missing from the count.
 */
#include "interfaces/add_on_interface.h"
#include "interfaces/voice_data.h"
#include "tests/addons/panel_test.h"
#include "widgets/dial.h"
#include "widgets/hotspot_label.h"
#include "widgets/on_off_button.h"

#include <QAbstractItemView>

namespace {

// Gives one string for each item view in the dialog, taken from its current index. A view without
// a current entry adds an empty string, because an invalid index yields no data.
std::vector<std::string> selectedEntries(const QDialog& dialog)
{
    std::vector<std::string> entries;
    for (const auto* list : dialog.findChildren<QAbstractItemView*>())
        entries.push_back(list->currentIndex().data().toString().toStdString());
    return entries;
}

class PanelWindows : public PanelTest {
protected:
    IGenericEditorPluginInterface& addOn(const QUuid& guid)
    {
        IGenericEditorPluginInterface* found = nullptr;
        // The result is dereferenced as it is, so the guid has to be one that the services can
        // find.
        editor.services().CS_findAddOn(&guid, &found);
        return *found;
    }

    std::optional<COMMAND_DESC> command(const QUuid& guid, int index)
    {
        COMMAND_DESC* record = addOn(guid).GetCommandDescription(index, nullptr);
        // The record goes back to the add-on on the next line, so its contents are copied out
        // first. An index without a description becomes an empty optional.
        const auto copy = record ? std::optional(*record) : std::nullopt;
        addOn(guid).FreeCommandDescription(record);
        return copy;
    }

    // The title belongs to the widget two levels above the panel, not to the panel or its direct
    // container.
    QString activeTitle() { return editor.activePanel()->parentWidget()->parentWidget()->windowTitle(); }

    static QStringList tabsThatAreOn(const QWidget& panel)
    {
        QStringList names;
        // The pattern takes names in which a digit follows "Tab", such as "Tab0", and passes over
        // other on/off buttons.
        for (const auto* tab : panel.findChildren<COnOffButton*>(QRegularExpression("^Tab\\d"))) {
            if (tab->isChecked())
                names << tab->objectName();
        }
        return names;
    }
};

TEST_F(PanelWindows, CommandsAreDescribed)
{
    // Part Detail has a command at index 17 too, one past the last part: it has no menu path or
    // accelerator, its editor index is 1, and its flags are 0x101 plus 0x200.
    const struct {
        QUuid guid;
        int index;
        const char* menuPath;
        const char* accelerator;
        int flags;
        int editorIndex;
    } cases[] = {
        {WindowGuid::Mixer, 1, "&Windows[/]Part Mixer", "Ctrl+1", 0x141, 0},
        {WindowGuid::CommonDetail, 1, "&Windows[/]Common Detail", "Ctrl+2", 0x101, 0},
        {WindowGuid::PartDetail, 16, "&Windows[/]Part Detail [/]Part 16", "", 0x101, 0},
        {WindowGuid::PartDetail, 17, "", "", 0x301, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menuPath);
        const COMMAND_DESC record = command(c.guid, c.index).value();
        EXPECT_EQ(record.guid, c.guid);
        EXPECT_EQ(record.menuPath, c.menuPath);
        EXPECT_EQ(record.accelerator.toString(), c.accelerator);
        EXPECT_EQ(record.flags.toInt(), c.flags);
        EXPECT_EQ(record.editorIndex, c.editorIndex);
        // Commands count from 1, so both 0 and the count plus one lie just outside the range.
        EXPECT_FALSE(command(c.guid, 0));
        EXPECT_FALSE(command(c.guid, addOn(c.guid).GetCommandCount(nullptr) + 1));
    }
}

TEST_F(PanelWindows, TheMixerOpensAtStartAndOutlivesBeingClosed)
{
    // A QPointer turns null when its object is destroyed, which lets the check after closing tell
    // a hidden panel from a deleted one.
    const QPointer panel(editor.activePanel());
    EXPECT_EQ(activeTitle(), "Part Mixer");
    EXPECT_FALSE(addOn(WindowGuid::Mixer).CreateEditor(1, nullptr));

    editor.services().CS_closeEditor(nullptr);
    deliverEvents();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->isVisible());

    editor.choose("Part Mixer");
    EXPECT_EQ(editor.activePanel(), panel);
    // The container has to fit the panel again after it has been taken out and put back.
    EXPECT_EQ(panel->parentWidget()->size(), panel->size());
}

TEST_F(PanelWindows, OpeningWritesNothingAndSendsNothing)
{
    auto& document = dynamic_cast<IVarukVoiceData&>(*editor.memory().MAPI_qself());
    for (int part = 0; part < 16; ++part)
        partDetail(part);
    for (int page = 0; page < 7; ++page) {
        showPage(commonDetail(), page);
        showPage(partDetail(9), page);
    }
    editor.drainOutput();
    EXPECT_EQ(editor.messagesSent(), 0);
    EXPECT_FALSE(document.isDocDirty());
}

TEST_F(PanelWindows, FollowingAReceivedMultiSendsNothingBack)
{
    editor.receiveMulti();
    editor.drainOutput();
    // What the first reception sends is the measure for the second one below.
    const int requests = editor.messagesSent();

    // Back to other effect types and voices, whose parameters have other ranges.
    QObject* service = editor.memory().MAPI_qself();
    dynamic_cast<IVarukVoiceData&>(*service).setDocDirty(false);
    ASSERT_TRUE(QMetaObject::invokeMethod(service, "fileNew"));
    showPage(commonDetail(), 1);
    partDetail(0);
    partDetail(9);
    editor.drainOutput();
    const int before = editor.messagesSent();

    editor.receiveMulti();
    // This caption shows that the open panel has taken over the received effect, so anything its
    // widgets might write back has had its cause.
    ASSERT_TRUE(waitUntil([&] { return shows(commonDetail(), "High Damp"); }));
    editor.drainOutput();
    // If the first reception sent 20 messages, the second must add exactly 20; a higher number
    // would mean that a panel answered.
    EXPECT_EQ(editor.messagesSent() - before, requests);
}

TEST_F(PanelWindows, DetailButtonsOpenTheirWindows)
{
    const auto buttons = mixer().findChildren<QWidget*>("DetailButton");
    // The buttons count from 0 and the titles from 1, so button 3 opens part 4. Button 16 follows
    // those of the sixteen parts.
    QTest::mouseClick(buttons.at(3), Qt::LeftButton);
    EXPECT_EQ(activeTitle(), "Part Detail 4");
    QTest::mouseClick(buttons.at(16), Qt::LeftButton);
    EXPECT_EQ(activeTitle(), "Common Detail ");
}

TEST_F(PanelWindows, DisplaysOpenTheirLists)
{
    // The expected dialog is registered before the click that opens it. The handler refers to
    // `entry` by reference, so the wait at the end also keeps the call from returning before the
    // handler has run.
    const auto click = [this](QWidget* display, const char* dialog, const QString& entry) {
        editor.dialogs.expect(dialog, [&](QDialog& list) {
            EXPECT_THAT(selectedEntries(list), testing::Contains(testing::HasSubstr(entry.toStdString())));
            list.reject();
        });
        QTest::mouseClick(display, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([this] { return editor.dialogs.isDone(); }));
    };
    const auto voiceOf = [this](int part) {
        return editor.text(editor.address("FEkMixPart/kPartPrgNo", part), TextKind::PartVoiceName);
    };
    editor.receivePresets();

    // Over the seventh strip lies the end of the sixth part's name, on the lower row.
    click(mixer().childAt(300, 65), "VoiceList", voiceOf(5));
    click(mixer().findChildren<QWidget*>("ChBankName").at(15), "VoiceList", voiceOf(15));
    for (CHotspotLabel* display : partDetail(2).findChildren<CHotspotLabel*>())
        click(display, "VoiceList", voiceOf(2));
    click(commonDetail().findChild<CHotspotLabel*>(), "ArpSelectDialog",
          editor.text(editor.address("00kCommon/kCommARPType"), TextKind::Value));
}

TEST_F(PanelWindows, ClickingTheSelectedTabLeavesItOn)
{
    QWidget& panel = commonDetail();
    showPage(panel, 0);
    EXPECT_EQ(tabsThatAreOn(panel), QStringList{"Tab0"});
    // findChild finds hidden widgets as well, so this tab exists in the panel but must not show.
    EXPECT_FALSE(panel.findChild<QWidget*>("Tab7")->isVisible());
}

TEST_F(PanelWindows, TheSurfaceChoosesWindowAndPage)
{
    const QWidget* mixerPanel = editor.activePanel();
    const QWidget& part2 = partDetail(1);

    // The first number is 0 for the mixer, 1 to 16 for a part and 17 for Common Detail; the second
    // is the page, from 0. With -1 as the third, the part window opened before stays visible,
    // while the 0 below hides it.
    surfaceAsks("openGuiWindow", 5, 2, -1);
    EXPECT_EQ(activeTitle(), "Part Detail 5");
    const QWidget& part5 = *editor.activePanel();
    EXPECT_EQ(pageName(part5), "PitchPage");
    EXPECT_TRUE(part2.isVisible());

    surfaceAsks("openGuiWindow", 5, 6, 0);
    EXPECT_EQ(editor.activePanel(), &part5);
    EXPECT_EQ(pageName(part5), "RCV_SWPage");
    EXPECT_FALSE(part2.isVisible());

    surfaceAsks("openGuiWindow", 17, 3, 0);
    const QWidget& common = *editor.activePanel();
    EXPECT_EQ(pageName(common), "MEQPage");
    EXPECT_EQ(tabsThatAreOn(common), QStringList{"Tab3"});
    EXPECT_EQ(pageName(part5), "RCV_SWPage");

    // No page belongs to number 7: the old page stays in place, yet no tab is left on.
    surfaceAsks("openGuiWindow", 17, 7, 0);
    EXPECT_EQ(pageName(common), "MEQPage");
    EXPECT_EQ(tabsThatAreOn(common), QStringList());

    QWidget anotherApplication;
    anotherApplication.show();
    anotherApplication.activateWindow();
    // Activation changes hands asynchronously, so the request must wait until the editor's window
    // has really lost it.
    ASSERT_TRUE(waitUntil([this] { return !editor.window().isActiveWindow(); }));
    surfaceAsks("openGuiWindow", 0, 0, 0);
    EXPECT_EQ(editor.activePanel(), mixerPanel);
    EXPECT_EQ(pageName(common), "MEQPage");
}

TEST_F(PanelWindows, TheFocusFollowsTheSurfaceInTheActivePanel)
{
    const QWidget* pan = mixer().findChildren<QWidget*>("ChPan").at(2);
    surfaceEdits(editor.address("FEkMixPart/kPartPan", 2));
    EXPECT_EQ(editor.window().focusWidget(), pan);
    // The focus stays on the pan control when the edited parameter is the same part's cutoff.
    surfaceEdits(editor.address("FEkMixPart/kPartCutoff", 2));
    EXPECT_EQ(editor.window().focusWidget(), pan);
    // Its address is all zeros, like that of a control that has none.
    surfaceEdits(editor.address("00kCommon/kCommMasterVol"));
    EXPECT_EQ(editor.window().focusWidget()->objectName(), "MasterFader");

    const QString gain = "FCkCommonEQ/kEQGain2";
    QWidget& common = commonDetail();
    showPage(common, 3);
    surfaceEdits(editor.address(gain));
    EXPECT_EQ(editor.window().focusWidget(), &controlAt<CDial>(common, gain));

    const QString dryLevel = "FEkMixPart/kPartDryLevel";
    const QWidget& dial = controlAt<CDial>(partDetail(4), dryLevel);
    // The panel shows part index 4, so the same parameter of part 5 must not move the focus. This
    // comes first, because the dial would already have the focus after the matching edit.
    surfaceEdits(editor.address(dryLevel, 5));
    EXPECT_NE(editor.window().focusWidget(), &dial);
    surfaceEdits(editor.address(dryLevel, 4));
    EXPECT_EQ(editor.window().focusWidget(), &dial);
}

} // namespace
