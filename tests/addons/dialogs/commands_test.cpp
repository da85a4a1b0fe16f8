/*
 * Drives the editor's commands as a user would, through menus, toolbar and dialogs, and checks
 * what they change in the window, the memory, the instrument and the stored settings. run() opens
 * a dialog by command or menu name and hands it to a step that must close it. Where a button opens
 * the dialog, expect() states the answer before the press and finish() follows it. The setup tests
 * also quit and restart the editor, changing the port drivers only in between, to see which
 * choices last.
 */
#include "interfaces/add_on_interface.h"
#include "interfaces/settings.h"
#include "platform/system/files.h"
#include "tests/addons/dialogs/dialog_test.h"
#include "widgets/dial.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>

namespace {

using Commands = DialogTest;
using SetupChoices = DialogTest;

// Ports that can be chosen by name but answer whatever they receive with no messages.
std::shared_ptr<SoftwarePorts> silentPorts(const QString& name)
{
    return std::make_shared<SoftwarePorts>(name, [](ByteView) { return std::vector<Bytes>(); });
}

// One text for each entry: "&New Ctrl+N" with a shortcut, "Set&up..." without one because the
// trailing space is trimmed, and "-" for a separator. The ampersands that mark the access keys
// stay in.
QStringList itemsOf(const QWidget& menu)
{
    QStringList items;
    for (const QAction* item : menu.actions())
        items << (item->isSeparator() ? "-" : (item->text() + ' ' + item->shortcut().toString()).trimmed());
    return items;
}

TEST_F(Commands, FillTheMenus)
{
    const auto& bar = child<QMenuBar>(window());
    ASSERT_EQ(itemsOf(bar), QStringList({"&File", "&Setup", "&Windows", "&Help"}));
    // Takes the position in the bar, which the assertion above has made valid. Position 2, the
    // Windows menu, has only its title compared.
    const auto items = [&](int menu) {
        return itemsOf(*bar.actions()[menu]->menu()).join('|').toStdString();
    };
    EXPECT_EQ(items(0), "&New Ctrl+N|&Open... Ctrl+O|&Import Voice... Ctrl+I|&Save Ctrl+S|Save &As...");
    EXPECT_EQ(items(1), "Set&up...|Transmit Multi Bulk Ctrl+T|Receive Multi Bulk Ctrl+R|Transmit Voice "
                        "Bulk...|Receive Voice Bulk");
    EXPECT_EQ(items(3), "&Manual... F1|-|&About...");
}

TEST_F(Commands, WithoutAMenuEntryAreDescribedToo)
{
    IGenericEditorPluginInterface* addOn = nullptr;
    ASSERT_EQ(services().CS_findAddOn(&WindowGuid::Dialogs, &addOn), S_OK);
    // The count is no upper bound for an index: 51 is described below although there are 50
    // commands.
    EXPECT_EQ(addOn->GetCommandCount(nullptr), 50);

    const struct {
        int index;
        const char* caption;
        int flags;
    } cases[] = {
        {0, "", 0x09},
        {11, "Toolbar", 0x01},
        {16, "Close", 0x1B},
        {17, "Part Voice", 0x09},
        {32, "Part Voice", 0x09},
        {35, "", 0x09},
        {41, "Phrase Select", 0x09},
        {45, "Wave Select", 0x09},
        {51, "", 0x09},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        COMMAND_DESC* record = addOn->GetCommandDescription(c.index, nullptr);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->caption, c.caption);
        EXPECT_EQ(record->flags.toInt(), c.flags);
        EXPECT_TRUE(record->menuPath.isEmpty());
        // The record belongs to the add-on, so it goes back there once the comparisons are done.
        addOn->FreeCommandDescription(record);
    }
    // Having a description does not make a command an editor: these four numbers create none.
    for (const int index : {0, Command::Toolbar, 35, 51})
        EXPECT_FALSE(addOn->CreateEditor(index, nullptr)) << index;
}

TEST_F(Commands, EveryDialogFitsItsTextsAndGoesAfterEscape)
{
    const std::pair<int, const char*> cases[] = {
        {Command::About, "About box"},
        {Command::ReceiveVoices, "ReceiveDialog"},
        {Command::Setup, "SetupDialog"},
        {Command::TransmitVoices, "TransmitDialog"},
        {Command::SampleVoiceList, "VoiceListCategory"},
        {Command::ArpeggioSelect, "ArpSelectDialog"},
        {Command::VoiceList, "VoiceList"},
        {Command::Store, "StoreDialog"},
        {Command::DrumWaveSelect, "WaveSelectDialog"},
    };
    for (const auto& [command, name] : cases) {
        SCOPED_TRACE(name);
        run(command, name, [](QDialog& dialog) {
            for (const QWidget* widget : dialog.findChildren<QWidget*>()) {
                if (widget->isVisible() && (widget->inherits("QLabel") || widget->inherits("QPushButton"))) {
                    // A widget narrower than its size hint would cut its text off.
                    EXPECT_GE(widget->width(), widget->sizeHint().width())
                        << qPrintable(widget->objectName());
                }
            }
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        // findChild() also finds hidden widgets, so the dialog has to be destroyed and not merely
        // closed.
        EXPECT_FALSE(window().findChild<QDialog*>(name));
    }
}

TEST_F(Commands, TheSetupDialogsListsMarkTheFocusPlainly)
{
    run(Command::Setup, "SetupDialog", [&](QDialog& dialog) {
        // Only the active window's widgets have the focus.
        ASSERT_TRUE(waitUntil([&] { return dialog.isActiveWindow(); }));
        for (QComboBox* box : dialog.findChildren<QComboBox*>()) {
            if (!box->isVisible())
                continue;
            SCOPED_TRACE(qPrintable(box->objectName()));
            // The box may have had the focus since the dialog opened, and both pictures would then
            // show the mark.
            box->clearFocus();
            const QImage plain = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
            box->setFocus(Qt::TabFocusReason);
            const QImage marked = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
            EXPECT_TRUE(box->hasFocus());
            // A ring two pixels wide, in a colour far from the box's own.
            int marking = 0;
            for (int y = 0; y < plain.height(); ++y) {
                for (int x = 0; x < plain.width(); ++x) {
                    const QColor a = plain.pixelColor(x, y);
                    const QColor b = marked.pixelColor(x, y);
                    // Adds 1 for a pixel whose largest channel difference exceeds 60: differences
                    // of 10, 70 and 20 count, 50, 50 and 50 do not.
                    marking += std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                         std::abs(a.blue() - b.blue())})
                               > 60;
                }
            }
            // A ring two pixels wide has 4 * (width + height) - 16 pixels. For a box of 100 x 20
            // that is 464, against the 360 to be exceeded, which leaves room for corners and
            // blending.
            EXPECT_GT(marking, 3 * (box->width() + box->height()));
        }
        press(dialog, "CancelButton");
    });
}

TEST_F(Commands, TheirTextsFollowTheLanguage)
{
    struct ByContext : QTranslator {
        // A translator with no file loaded calls itself empty, and installing an empty one sends
        // no language change, so the open dialog would keep its texts.
        bool isEmpty() const override { return false; }
        // Puts the context before the text, so the expectations also show under which context each
        // text was looked up.
        QString translate(const char* context, const char* text, const char*, int) const override
        {
            return QString(context) + ':' + text;
        }
    };
    run(Command::Setup, "SetupDialog", [&](QDialog& dialog) {
        // Lives only as long as this step. Its destructor removes it from the application, which
        // brings the former texts back for what follows.
        ByContext translator;
        QCoreApplication::installTranslator(&translator);
        EXPECT_TRUE(waitUntil([&] { return dialog.windowTitle() == "SetupDialog:Setup"; }));
        EXPECT_EQ(child<QLabel>(dialog, "DeviceNoLabel").text(), "SetupDialog:Device No. :");
        EXPECT_EQ(picked(dialog, "DialMovementComboBox"), "SetupDialog:Rotate");
        EXPECT_TRUE(waitUntil(
            [&] { return child<QWidget>(window(), "SaveButton").toolTip() == "@tooltips:Save..."; }));
        press(dialog, "CancelButton");
    });
}

TEST_F(Commands, CloseClosesTheHostsWindow)
{
    openEditor(&services(), WindowGuid::Dialogs, Command::Close);
    EXPECT_TRUE(waitUntil([&] { return !window().isVisible(); }));
}

TEST_F(Commands, TheManualOpensInTheViewer)
{
    // Serves only as a receiver and is not shown: urlSelected is a signal that takes a QUrl, so
    // the URL handler can invoke it by name and the spy records the call.
    QFileDialog viewer;
    const QSignalSpy opened(&viewer, &QFileDialog::urlSelected);
    QDesktopServices::setUrlHandler("file", &viewer, "urlSelected");
    choose("Manual");
    // Comes before the assertions, because a failed one returns and would leave the handler
    // registered for a viewer that is gone.
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(toByteArray(readFile(opened[0][0].toUrl().toLocalFile()).value()).startsWith("%PDF"));
}

TEST_F(Commands, TheToolbarOpensThem)
{
    const auto& toolbar = child<QToolBar>(window());
    const std::pair<const char*, const char*> cases[] = {{"OpenButton", "Open Zentrova File"},
                                                         {"SaveButton", "Save Zentrova Information"},
                                                         {"SetupButton", "SetupDialog"}};
    for (const auto& [button, dialog] : cases) {
        // Has to be set up before the press, as the dialog opens during it.
        expect(dialog, &QDialog::reject);
        press(toolbar, button);
        finish();
    }

    set(volume(), 11);
    drainOutput();
    // Makes the instrument differ from the editor's 11, so that a transmit button without effect
    // would be noticed. The 33 written below does the same for receiving.
    ASSERT_TRUE(instrument.write({0x37, 2, 0x0D}, Bytes{22}));
    press(toolbar, "TransmitButton");
    EXPECT_EQ(played(volume()), 11);
    ASSERT_TRUE(instrument.write({0x37, 2, 0x0D}, Bytes{33}));
    press(toolbar, "ReceiveButton");
    EXPECT_EQ(value(volume()), 33);

    // With no panel left active, the one awaited below can only come from the mixer button.
    choose("Close All");
    ASSERT_FALSE(activePanel());
    press(toolbar, "MixerButton");
    EXPECT_TRUE(waitUntil([&] { return activePanel() != nullptr; }));
}

TEST_F(Commands, TheToolbarsSlotsServeAVoiceEditorsButtons)
{
    auto& toolbar = child<QToolBar>(window());
    const auto call = [&](const char* slot) {
        EXPECT_TRUE(QMetaObject::invokeMethod(&toolbar, slot)) << slot;
    };
    ASSERT_TRUE(voices().loadToEditBuffer(0, 0, false));

    for (const char* slot : {"launchStore", "OnStore"}) {
        expect("StoreDialog", &QDialog::reject);
        call(slot);
        finish();
    }

    // The three slots that follow exist to be called, but must leave the list of windows as it is.
    const QList<QMdiSubWindow*> windows = workspace().subWindowList();
    for (const char* slot : {"OnShowEditWindow", "OnImport", "OnShowLibraryWindow"})
        call(slot);
    EXPECT_EQ(workspace().subWindowList(), windows);

    // The toolbar is given these two buttons as children under the object names that its compare
    // slot looks for. It also owns and deletes them.
    auto* compare = new QToolButton(&toolbar);
    compare->setObjectName("CompareButton");
    compare->setCheckable(true);
    auto* store = new QToolButton(&toolbar);
    store->setObjectName("StoreButton");
    // Both slots toggle, so two rounds switch compare mode on and off again and return monitor
    // mode to its first state. Storing is possible only while compare is off.
    for (const bool on : {true, false}) {
        const bool monitoring = voices().monitorMode();
        call("OnMonitor");
        EXPECT_NE(voices().monitorMode(), monitoring);
        call("OnCompare");
        EXPECT_EQ(voices().compareMode(), on);
        EXPECT_EQ(compare->isChecked(), on);
        EXPECT_NE(store->isEnabled(), on);
    }
}

TEST_F(SetupChoices, TakeEffectAtOnceAndSurviveARestart)
{
    quit();
    // The extra driver is added while the editor is stopped, so that the next start finds it.
    drivers.push_back(silentPorts("Panel"));
    start();

    const std::pair<const char*, const char*> choices[] = {
        {"MIDIInRemoteComboBox", "Panel"},
        {"MIDIOutRemoteComboBox", "Panel"},
        {"MIDIInComboBox", VirtualInstrumentPortName},
        {"MIDIOutComboBox", VirtualInstrumentPortName},
        {"DeviceNoComboBox", "6"},
        {"DumpIntervalComboBox", "20 ms"},
        {"DialMovementComboBox", "Up/Down or Left/Right"},
    };
    run("Setup", "SetupDialog", [&](QDialog& dialog) {
        for (const auto& [box, choice] : choices)
            pick(dialog, box, choice);
        press(dialog, "OKButton");
    });
    // The dialog counts devices from 1 and the instrument from 0, so "6" is number 5 here.
    instrument.setDeviceNumber(5);

    int level = 40;
    const auto expectChoicesInForce = [&] {
        EXPECT_TRUE(CDial::verticalMode());
        EXPECT_EQ(memory().MAPI_prefs()->PQ_value(PrefKey::BulkInterval), 20);
        run("Setup", "SetupDialog", [&](QDialog& dialog) {
            for (const auto& [box, choice] : choices)
                EXPECT_EQ(picked(dialog, box), choice);
            // Picks other values and cancels. Had they taken effect, the volume set afterwards
            // would not reach the instrument.
            pick(dialog, "DeviceNoComboBox", "9");
            pick(dialog, "MIDIOutComboBox", "Not Assigned");
            press(dialog, "CancelButton");
        });
        set(volume(), ++level);
        // Each call uses a new level, 41, 42 and 43, so a value left from an earlier round cannot
        // pass.
        EXPECT_EQ(played(volume()), level);
    };
    expectChoicesInForce();
    for (const bool sameProject : {true, false}) {
        SCOPED_TRACE(sameProject);
        quit();
        // The mode is static and outlives quit() within this process, so it is reset to make the
        // restart restore it.
        CDial::setVerticalMode(false);
        // Without the project file, the choices can come only from what is stored outside the
        // project.
        if (!sameProject)
            QFile::remove(projectPath);
        start();
        expectChoicesInForce();
    }
}

TEST_F(SetupChoices, ShowAPortThatIsGoneAndIgnoreNumbersThatAreNotOffered)
{
    // A copy of the list before the cable joins it, so that the port can be taken away again
    // later.
    const PortDrivers withoutCable = drivers;
    quit();
    drivers.push_back(silentPorts("Cable"));
    start();
    setUp("MIDIInComboBox", "Cable");
    quit();
    drivers = withoutCable;
    start();
    // Neither 12 nor 99 is among the choices of the dialog, so no entry matches when it opens.
    memory().MAPI_prefs()->PQ_setValue(PrefKey::BulkInterval, 12);
    memory().MAPI_prefs()->PQ_setValue(PrefKey::DeviceNumber, 99);

    run("Setup", "SetupDialog", [&](QDialog& dialog) {
        EXPECT_EQ(picked(dialog, "MIDIInComboBox"), "N/A - Cable");
        press(dialog, "OKButton");
    });
    const EditorSettings settings;
    // Accepting the dialog with the missing port still selected stores the null identifier, and
    // both numbers fall back to 0.
    EXPECT_EQ(settings.value("InGuid"), QUuid().toString());
    EXPECT_EQ(settings.value(SettingKey::BulkInterval).toInt(), 0);
    EXPECT_EQ(settings.value(SettingKey::DeviceNumber).toInt(), 0);
}

} // namespace
