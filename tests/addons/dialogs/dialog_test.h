#pragma once

#include "interfaces/editor_windows.h"
#include "interfaces/voice_data.h"
#include "tests/support/hosted_panels.h"
#include "tests/support/waiting.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTest>
#include <gmock/gmock.h>

template <class Widget>
Widget& child(const QObject& parent, const QString& name = {})
{
    if (auto* found = parent.findChild<Widget*>(name))
        return *found;
    throw std::runtime_error("No " + name.toStdString() + " in " + parent.objectName().toStdString());
}

/// Only a button that the user could press.
inline void press(const QWidget& window, const char* name)
{
    auto& button = child<QAbstractButton>(window, name);
    ASSERT_TRUE(button.isVisible() && button.isEnabled()) << name;
    button.click();
}

/// Chooses an entry as the user would.
inline void pick(const QWidget& window, const char* name, const QString& text)
{
    auto& box = child<QComboBox>(window, name);
    const int row = box.findText(text);
    ASSERT_GE(row, 0) << name << " lacks " << qPrintable(text);
    box.setCurrentIndex(row);
    emit box.activated(row);
}

inline std::string picked(const QWidget& window, const char* name)
{
    return child<QComboBox>(window, name).currentText().toStdString();
}

class DialogTest : public testing::Test, protected HostedPanels {
protected:
    using Action = DialogScript::Action;

    /// Those that end by themselves may be gone before the script sees them.
    explicit DialogTest(const std::function<void(TemporaryInstallation&)>& prepare = nullptr)
        : HostedPanels(nullptr, prepare)
    {
        dialogs.always("ReceivingDialog", [](QDialog&) {});
        dialogs.always("TransmittingDialog", [](QDialog&) {});
    }

    /// Expects a dialog, which `action` must bring to its end.
    void expect(const QString& name, const Action& action)
    {
        dialogs.expect(name, [action](QDialog& dialog) {
            const QPointer alive = &dialog;
            action(dialog);
            if (alive && alive->isVisible()) {
                ADD_FAILURE() << qPrintable(alive->objectName()) << " is still open";
                alive->done(QDialog::Rejected);
            }
        });
    }

    /// Runs a command, by its menu item or its number, and plays its dialog.
    void run(const QString& item, const QString& dialog, const Action& action)
    {
        expect(dialog, action);
        choose(item);
        finish();
    }

    void run(int command, const QString& dialog, const Action& action)
    {
        expect(dialog, action);
        openEditor(&services(), WindowGuid::Dialogs, command);
        finish();
    }

    void finish()
    {
        ASSERT_TRUE(waitUntil([this] { return dialogs.isDone(); }));
        deliverEvents();
        drainOutput();
    }

    /// Changes one box of the setup dialog.
    void setUp(const char* box, const QString& choice)
    {
        run("Setup", "SetupDialog", [&](QDialog& dialog) {
            pick(dialog, box, choice);
            press(dialog, "OKButton");
        });
    }

    IVarukVoiceData& voices() { return dynamic_cast<IVarukVoiceData&>(*memory().MAPI_qself()); }

    std::string voiceName(short bank, short voice)
    {
        QString category;
        return voices().voiceNameCategory(bank, voice, category).trimmed().toStdString();
    }

    NAMED_ADRS_ITEM volume() { return address("FEkMixPart/kPartVolume", 2); }

    /// The instrument's own value, once all that was sent has reached it.
    int played(const NAMED_ADRS_ITEM& at, std::size_t size = 1)
    {
        drainOutput();
        int value = 0;
        const auto byte = [](short part) { return static_cast<std::uint8_t>(part); };
        for (const std::uint8_t data : instrument.read({byte(at.high), byte(at.middle), byte(at.low)}, size))
            value = value << 7 | data;
        return value;
    }
};
