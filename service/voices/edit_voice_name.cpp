/*
 * Spreads a voice's name over one notifier for each character. observe() has to run first and
 * creates the notifiers in the order of the name; name() joins their codes up to the first 0,
 * setName() writes them all, and announce() sends the current name through the owner. The kind
 * picks both the table row and the notifier list.
 */
#include "service/voices/edit_voice_name.h"

#include "platform/memapi/simple_notifier.h"
#include "service/qt_side/qt_side_object.h"

namespace {

/// By VoiceKind. The character's number follows the name.
constexpr struct {
    const char* name;
    void (VarukIMemAPIQObject::*changed)(int);
} NameParameters[] = {
    {"00kNormalCommonExtra/kNrmComVoiceName", &VarukIMemAPIQObject::voiceNameChangedNormal},
    {"00kDrumCommonExtra/kDrmComVoiceName", &VarukIMemAPIQObject::voiceNameChangedDrum},
    {"00kPluginCommonExtra/kPlgComVoiceName", &VarukIMemAPIQObject::voiceNameChangedPlugin},
};

/// A byte with its top bit set would break the message that carries it.
int sevenBitCode(QChar character)
{
    return character.unicode() < 0x80 ? character.unicode() : '?';
}

} // namespace

void EditVoiceName::observe(IMemAPI& service)
{
    // One filled list stands for all three; a second run would append every character again.
    if (!m_characters.front().empty())
        return;
    for (std::size_t kind = 0; kind < m_characters.size(); ++kind) {
        for (int n = 1; n <= VoiceNameLength; ++n) {
            const QString address = NameParameters[kind].name + QString::number(n);
            m_characters[kind].push_back(
                CSimpleNotifier::Create(service, &m_owner, address, 0, NameParameters[kind].changed));
        }
    }
}

QString EditVoiceName::name(VoiceKind kind) const
{
    QString name;
    for (const CSimpleNotifier* character : characters(kind)) {
        const int code = character->getValue();
        if (code == 0)
            break;
        name += QChar(code);
    }
    return name;
}

void EditVoiceName::setName(VoiceKind kind, const QString& name)
{
    qsizetype position = 0;
    // "Ab" writes 65, 98 and then 0 to the rest, which clears the tail of a longer old name;
    // characters beyond the last notifier are dropped.
    for (CSimpleNotifier* character : characters(kind))
        character->setValue(position < name.size() ? sevenBitCode(name[position++]) : 0);
}

void EditVoiceName::announce(VoiceKind kind) const
{
    if (!characters(kind).empty())
        emit m_owner.editVoiceNameChanged(name(kind), static_cast<int>(kind));
}

const std::vector<CSimpleNotifier*>& EditVoiceName::characters(VoiceKind kind) const
{
    const auto index = static_cast<std::size_t>(kind);
    // A kind out of range falls back to the first list, a negative one too, as the cast makes it
    // huge.
    return m_characters[index < m_characters.size() ? index : 0];
}
