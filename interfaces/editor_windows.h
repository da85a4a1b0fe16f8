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
inline constexpr int Manual = 1;
inline constexpr int About = 2;
inline constexpr int ReceiveVoices = 3;
inline constexpr int ReceiveMulti = 4;
inline constexpr int Setup = 5;
inline constexpr int TransmitVoices = 6;
inline constexpr int TransmitMulti = 7;
inline constexpr int SampleVoiceList = 8;
inline constexpr int ReceivePresets = 9;
inline constexpr int ArpeggioSelect = 10;
inline constexpr int Toolbar = 11;
inline constexpr int New = 12;
inline constexpr int Open = 13;
inline constexpr int ImportVoice = 14;
inline constexpr int Save = 15;
inline constexpr int Close = 16;
/// Of the first part; the other fifteen follow.
inline constexpr int VoiceList = 17;
inline constexpr int SaveAs = 33;
inline constexpr int TransmitEditVoice = 34;
inline constexpr int TransmitMemoryVoice = 36;
inline constexpr int Store = 37;
inline constexpr int DrumWaveSelect = 38;
/// Of a normal voice; those of a drum and a plug-in voice follow.
inline constexpr int PhraseSelect = 39;
/// Of the first element; the other three follow.
inline constexpr int ElementWaveSelect = 42;
/// The arpeggio on the first function key; the other four follow.
inline constexpr int KeyArpeggioSelect = 46;
inline constexpr int Count = 50;
} // namespace Command

/// Opens and activates a window, or runs a command. Null if no window came of it.
inline QWidget* openEditor(IClientServices* services, const QUuid& addOn, int index)
{
    QWidget* editor = nullptr;
    if (services)
        services->CS_openEditor(&addOn, index, &editor, nullptr, true);
    return editor;
}
