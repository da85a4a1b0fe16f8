/*
 * Reads a part's voice through three notifiers, for the program number and the two bank numbers.
 * watch creates them; name, bankName and category then use them unchecked.
 */
#include "addons/common/panel/part_voice.h"

#include "addons/common/panel/memory_texts.h"
#include "interfaces/voice_data.h"

// All three notifiers get the same callback, so one voice change can run it more than once. The
// part serves as the middle address.
void PartVoice::watch(IMemAPI& memory, int part, QObject* receiver, const std::function<void(int)>& changed)
{
    const auto follow = [&](QPointer<CSimpleNotifier>& notifier, const char* address) {
        notifier = CSimpleNotifier::Create(memory, receiver, address, part, changed, notifier);
        notifier->setAlwaysUpdate(true);
    };
    follow(m_program, "FEkMixPart/kPartPrgNo");
    follow(m_bankLsb, "FEkMixPart/kPartBankSelLSB");
    follow(m_bankMsb, "FEkMixPart/kPartBankSelMSB");
}

QString PartVoice::name() const
{
    return currentText(*m_program, TextKind::PartVoiceName);
}

QString PartVoice::bankName() const
{
    return currentText(*m_bankLsb, TextKind::PartBankName);
}

// Stays empty unless the memory's object offers both interfaces. The part is taken from the
// notifier's address, not from a stored number.
QString PartVoice::category() const
{
    QObject* service = m_program->memAPI()->MAPI_qself();
    auto* banks = dynamic_cast<IVarukPartBanks*>(service);
    auto* voices = dynamic_cast<IVarukVoiceData*>(service);
    QString category;
    // A bank that the editor does not know has the table 0, like the first user bank.
    if (banks && voices && !bankName().isEmpty())
        voices->voiceNameCategory(banks->bankTableID(m_bankLsb->address().middle), m_program->getValue(),
                                  category);
    return category;
}
