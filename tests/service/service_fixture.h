#pragma once

#include "service/qt_side/qt_side_object.h"
#include "tests/support/service_rig.h"
#include "tests/support/waiting.h"

#include <gmock/gmock.h>

inline constexpr char PartVolume[] = "FEkMixPart/kPartVolume";
inline constexpr char PartMute[] = "FEkEditorSwitches/kPartMute";
inline constexpr char MasterVolume[] = "00kCommon/kCommMasterVol";

inline constexpr int NormalUser1 = 0;
inline constexpr int NormalUser2 = 1;
inline constexpr int DrumUser = 2;
inline constexpr int FirstPresetBank = 6;

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

/// A way to spoil every dump that comes in, and the error that it must give.
struct DumpDamage {
    const char* text;
    int code;
    ServiceRig::Damage damage;
};
std::vector<DumpDamage> dumpDamages();

bool isIdentityMessage(const Bytes& message);
void loseAll(Bytes& message);

class ServiceFixture : public testing::Test, public ServiceRig {
protected:
    /// `prepare` may change the installation before the service reads it.
    explicit ServiceFixture(const std::function<void(TemporaryInstallation&)>& prepare = {});

    VarukIMemAPIQObject& qt() const;
    bool hostSeesChanges() const { return qt().DSL_documentDirty(); }
    void markAllSaved();

    /// As the editor has them.
    Bytes multiImage() const;
    Bytes voiceImage(int bank, int voice) const;
    /// The multi, the mutes and solos, and the user voices.
    QByteArray wholeMemory() const;

    // These two wait until all that was sent has arrived.
    bool sameMulti();
    bool sameBank(int bank);

    /// Runs the event loop until the transfer has reported 100 %, and forgets its reports.
    std::vector<int> finishTransfer();

    std::vector<int> progress;
    std::vector<int> errors;

private:
    QObject m_listener;
};
