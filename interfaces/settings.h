#pragma once

#include "interfaces/preferences.h"
#include "platform/system/user_folders.h"
#include "platform/transport/midi_transport.h"

#include <QSettings>

/// What the editor remembers from one run to the next, whatever the project.
class EditorSettings : public QSettings {
public:
    EditorSettings()
        : QSettings(UserScope, EditorOrganisation, EditorProduct)
    {
    }
};

namespace SettingKey {
inline constexpr char DeviceNumber[] = "ConsoleID";
inline constexpr char BulkInterval[] = "DumpTransmitInterval";
inline constexpr char VerticalDials[] = "VerticalDials";
inline constexpr char MidiChannel[] = "MidiCh";
inline constexpr char VoiceSearchMode[] = "VoiceSeachMode";
} // namespace SettingKey

/// Where the choice of one port is kept, in the preferences and in the settings.
struct PortKeys {
    int idPreference;
    int namePreference;
    const char* idSetting;
    const char* nameSetting;
};

/// By PortPair and PortDirection.
inline constexpr PortKeys PortKeyTable[PortPair::Count][2] = {
    {{PrefKey::InputId, PrefKey::InputName, "InGuid", "InPort"},
     {PrefKey::OutputId, PrefKey::OutputName, "OutGuid", "OutPort"}},
    {{PrefKey::SurfaceInputId, PrefKey::SurfaceInputName, "InRGuid", "InRPort"},
     {PrefKey::SurfaceOutputId, PrefKey::SurfaceOutputName, "OutRGuid", "OutRPort"}},
};
