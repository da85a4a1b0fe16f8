#pragma once

#include "addons/dialogs/dialog_form.h"
#include "platform/transport/midi_transport.h"

class QComboBox;
class QSettings;

/// Chooses the MIDI ports, the device number, the bulk interval and the dials' mouse mode. The choices go to
/// the preferences, which travel with the host's project, and to the settings, which new projects start from.
class SetupDialog : public DialogForm {
    Q_OBJECT

public:
    explicit SetupDialog(QWidget* parent);

    void execute();

    /// Gives the dials the mouse mode that was last chosen. Any thread.
    static void applyStoredDialMode();

private:
    void init();
    void showChoices(IPrefsQuery& prefs);
    void applyChoices(IPrefsQuery& prefs);
    void SetupMidiComboBox(IPrefsQuery& prefs, const QSettings& settings, int pair, int direction);
    /// Returns the chosen port, null for none.
    QUuid applyMidiComboBox(IPrefsQuery& prefs, QSettings& settings, int pair, int direction);

    /// By PortPair and PortDirection.
    QComboBox* m_portBoxes[PortPair::Count][2] = {};
    QComboBox* m_deviceBox = nullptr;
    QComboBox* m_intervalBox = nullptr;
    QComboBox* m_dialBox = nullptr;
};
