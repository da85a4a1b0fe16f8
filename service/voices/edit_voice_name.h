#pragma once

#include "service/memory/instrument_layout.h"

#include <QString>

#include <array>
#include <vector>

class CSimpleNotifier;
class IMemAPI;
class VarukIMemAPIQObject;

/// The name of the voice in the edit buffer, which is ten parameters for each kind of voice. Until observe()
/// has run it reads as null and ignores writes. For the GUI thread.
class EditVoiceName {
public:
    explicit EditVoiceName(VarukIMemAPIQObject& owner)
        : m_owner(owner)
    {
    }

    void observe(IMemAPI& service);

    QString name(VoiceKind kind) const;
    void setName(VoiceKind kind, const QString& name);
    void announce(VoiceKind kind) const;

private:
    const std::vector<CSimpleNotifier*>& characters(VoiceKind kind) const;

    VarukIMemAPIQObject& m_owner;
    std::array<std::vector<CSimpleNotifier*>, 3> m_characters; ///< by kind; children of the owner
};
