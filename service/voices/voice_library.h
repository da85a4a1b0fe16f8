#pragma once

#include "platform/system/bytes.h"

#include <QString>

#include <optional>

class VarukIMemAPI;
class VarukIMemAPIQObject;

/// Looks up and changes the stored voices for the dialogs, and exchanges them with the clipboard. Whatever
/// changes a voice marks the document as modified. For the GUI thread.
class VoiceLibrary {
public:
    VoiceLibrary(VarukIMemAPI& service, VarukIMemAPIQObject& owner)
        : m_service(service)
        , m_owner(owner)
    {
    }

    QString nthDisplayBank(int n, short& table, short& msb, short& lsb) const;
    QString voiceNameCategory(int bank, int voice, QString& category) const;
    QString voiceNameAndCategory(int msb, int lsb, int number, QString& category) const;

    void setVoiceName(int bank, int voice, const QString& name);
    bool initVoice(int bank, int voice);
    bool moveVoices(int bank, int first, int last, int target);
    bool setVoiceData(int bank, int voice, ByteView block);

    /// False if there is no block.
    static bool putOnClipboard(const std::optional<Bytes>& block);
    bool canPaste(int bank) const;
    bool paste(int bank, int voice);

private:
    bool changed(bool didChange);

    VarukIMemAPI& m_service;
    VarukIMemAPIQObject& m_owner;
};
