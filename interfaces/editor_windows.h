#pragma once

#include "interfaces/client_services.h"

#include <QUuid>

/// A window is named by its add-on's GUID and a command index. Saved layouts hold both: never change them.
namespace WindowGuid {

constexpr QUuid numbered(std::uint32_t number)
{
    return {0x7c3d0000 | number, 0x62f1, 0x4e88, 0xa4, 0x0d, 0x9b, 0x57, 0xe2, 0x16, 0xc3, 0x7a};
}

inline constexpr QUuid Dialogs = numbered(1);
inline constexpr QUuid Mixer = numbered(2);
inline constexpr QUuid CommonDetail = numbered(3);
inline constexpr QUuid PartDetail = numbered(4);

// The voice editor's add-ons, which are not installed with this one.
inline constexpr QUuid VoiceLibrary = numbered(0x10);
inline constexpr QUuid VoiceEditors[] = {numbered(0x11), numbered(0x12), numbered(0x13), numbered(0x14)};

} // namespace WindowGuid

/// The commands of the dialogs add-on.
namespace Command {
inline constexpr int Setup = 5;
inline constexpr int ArpeggioSelect = 10;
inline constexpr int Save = 15;
/// Of the first part; the other fifteen follow.
inline constexpr int VoiceList = 17;
inline constexpr int TransmitEditVoice = 34;
inline constexpr int TransmitMemoryVoice = 36;
} // namespace Command

/// Opens and activates a window, or runs a command. Null if no window came of it.
inline QWidget* openEditor(IClientServices* services, const QUuid& addOn, int index)
{
    QWidget* editor = nullptr;
    if (services)
        services->CS_openEditor(&addOn, index, &editor, nullptr, true);
    return editor;
}
