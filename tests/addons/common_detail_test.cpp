/*
 * Checks that the common detail panel shows what the editor's memory holds, however the memory
 * came to change. The fixture reads the same parameters twice, from the widgets and from memory,
 * in one text format so that the lists compare directly. The tests change a value by dump, file,
 * front panel or direct edit, and then wait for the display to agree or force it to update.
 */
#include "interfaces/voice_data.h"
#include "tests/addons/panel_test.h"
#include "widgets/dial.h"
#include "widgets/hotspot_label.h"
#include "widgets/popup.h"
#include "widgets/text_slider.h"

namespace {

// The two keys are sent as note numbers and the encoder as a controller number, in the MIDI
// messages of the front panel.
constexpr std::uint8_t MasterKey = 40;
constexpr std::uint8_t ReverbKey = 85;
constexpr std::uint8_t FirstEncoder = 16;

class CommonDetail : public PanelTest {
protected:
    CommonDetail()
        : PanelTest([](ByteView) {})
    {
    }

    /// What the reverb page says: the name and the value of each parameter that can be seen.
    QStringList shownParameters()
    {
        QStringList shown;
        for (int n = 1; n <= 16; ++n) {
            const auto& text = controlAt<CTextSlider>(panel, parameter(n));
            const QString caption = panel.findChild<QLabel*>(parameter(n))->text();
            // One visible part is enough to list a parameter. A control left showing without a
            // caption yields "=value" and a caption without its text yields "=hidden", so either
            // one spoils the match with memory.
            if (!caption.isEmpty() || text.isVisible() || controlAt<CDial>(panel, parameter(n)).isVisible())
                shown << caption + '=' + (text.isVisible() ? text.text() : "hidden");
        }
        return shown;
    }

    // Leaves out parameters without a name, so the length of the list depends on the effect type.
    QStringList parametersInMemory()
    {
        QStringList held;
        for (int n = 1; n <= 16; ++n) {
            const auto address = editor.address(parameter(n));
            if (const QString name = editor.text(address, TextKind::ParameterName); !name.isEmpty())
                held << name + '=' + editor.text(address, TextKind::Value);
        }
        return held;
    }

    static QString parameter(int n) { return QString("FCkCommonReverb/kRevParam%1").arg(n); }

    // Initialised after the PanelTest base, which commonDetail() relies on.
    QWidget& panel = commonDetail();
};

TEST_F(CommonDetail, EffectParametersFollowTheTypeHoweverItChanges)
{
    const QString type = "FCkCommonReverb/kRevType";
    const QString file = editor.installation.filePath("plate.n4q");
    QObject* service = editor.memory().MAPI_qself();
    const auto forgetChanges = [&] { dynamic_cast<IVarukVoiceData&>(*service).setDocDirty(false); };
    // The order matters: "edit elsewhere" saves the file before it sets the type to 0, and "file"
    // then opens it to bring the earlier type back.
    const struct {
        const char* name;
        std::function<void()> change;
    } ways[] = {
        {"received dump", [&] { editor.receiveMulti(); }},
        {"edit elsewhere",
         [&] {
             QMetaObject::invokeMethod(service, "fileSave", Q_ARG(QString, file));
             editor.set(editor.address(type), 0);
         }},
        {"file",
         [&] {
             forgetChanges();
             QMetaObject::invokeMethod(service, "fileOpen", Q_ARG(QString, file), Q_ARG(bool, false));
         }},
        {"new document", [&] { QMetaObject::invokeMethod(service, "fileNew"); }},
        {"front panel",
         [&] {
             const int before = editor.value(editor.address(type));
             // Presses and releases each key, as velocity 0 ends a note. The encoder is turned
             // only after both.
             for (const std::uint8_t note : {MasterKey, ReverbKey}) {
                 editor.playSurface({0x90, note, 0x7F});
                 editor.playSurface({0x90, note, 0});
             }
             editor.playSurface({0xB0, FirstEncoder, 0x04});
             // A failure here leaves only the lambda. The test itself goes on to compare the
             // memory in the loop below.
             ASSERT_TRUE(waitUntil([&] { return editor.value(editor.address(type)) != before; }));
         }},
    };

    // Visibility counts in shownParameters(), so the page must be in front first.
    showPage(panel, 1);
    EXPECT_EQ(shownParameters(), parametersInMemory());
    // Makes sure that this type leaves some of the 16 places unused, so that hiding them is tested
    // too.
    EXPECT_LT(shownParameters().size(), 16);
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        const QStringList before = parametersInMemory();
        way.change();
        // Without a real change in memory, the wait below could succeed at once and prove nothing.
        ASSERT_NE(parametersInMemory(), before);
        ASSERT_TRUE(waitUntil([&] {
            return shownParameters() == parametersInMemory()
                   && controlAt<CPopup>(panel, type).text()
                          == editor.text(editor.address(type), TextKind::Value);
        }));
    }
}

TEST_F(CommonDetail, TheArpeggioDisplayTellsPresetsFromUserTypes)
{
    const auto type = editor.address("00kCommon/kCommARPType");
    const auto& display = *panel.findChild<CHotspotLabel*>();
    editor.set(type, 1786);
    const QString lastPreset = "Preset\n" + editor.text(type, TextKind::Value);
    // User types start at 8192, so 8447 is 8192 + 255, User 256. One past either range still shows
    // the last entry, as 1787 and 8448 do, while 16383 stands for no type.
    const std::pair<int, QString> cases[] = {
        {8192, "User\nUser 1"},   {1786, lastPreset},       {1787, lastPreset},
        {8447, "User\nUser 256"}, {8448, "User\nUser 256"}, {16383, "No Type"},
    };
    for (const auto& [value, expected] : cases) {
        editor.set(type, value);
        editor.memory().MAPI_forceRecursiveUpdate(&panel);
        EXPECT_EQ(display.text().toStdString(), expected.toStdString()) << value;
    }
}

TEST_F(CommonDetail, TheLowBandsRangeFollowsItsShape)
{
    const auto& frequency = controlAt<CDial>(panel, "FCkCommonEQ/kEQFreq1");
    // A copy, since the reference follows the live dial and its minimum is about to change.
    const int lowestShelf = frequency.minimum();
    editor.set(editor.address("FCkCommonEQ/kEQShape1"), 1);
    EXPECT_TRUE(waitUntil([&] { return frequency.minimum() > lowestShelf; }));
}

} // namespace
