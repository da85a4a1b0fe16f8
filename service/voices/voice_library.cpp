/*
 * Answers questions about banks and voices, carries out edits on stored voices and moves voices
 * over the system clipboard. Lookups read from the service's memory; the edits end in changed(),
 * which calls markModified() and notifies when the memory reports success. paste() hands the
 * clipboard's block to setVoiceData() and so ends the same way.
 */
#include "service/voices/voice_library.h"

#include "model/map/memory_map.h"
#include "service/api/memory_service.h"
#include "service/memory/voice_block.h"
#include "service/qt_side/qt_side_object.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

constexpr QLatin1String VoicesMimeType("application/x-halvex-varuk-editor-2");

/// May wait for another program, so no lock is held.
QByteArray clipboardBlock()
{
    const QMimeData* contents = QGuiApplication::clipboard()->mimeData();
    return contents ? contents->data(VoicesMimeType) : QByteArray();
}

} // namespace

QString VoiceLibrary::nthDisplayBank(int n, short& table, short& msb, short& lsb) const
{
    const auto memory = m_service.memory();
    // An n without a bank isn't an error: the out parameters get the values of a default BankInfo.
    const auto bank = memory->GetNthDisplayBank(n).value_or(CVoiceBanks::BankInfo{});
    table = static_cast<short>(bank.table);
    msb = static_cast<short>(bank.msb);
    lsb = static_cast<short>(bank.lsb);
    return bank.isInVoiceMemory() ? memory->GetBankName(bank.table) : bank.name;
}

QString VoiceLibrary::voiceNameCategory(int bank, int voice, QString& category) const
{
    const auto found =
        m_service.memory()->GetVoiceNameCategory(bank, voice).value_or(VoiceAccess::NameAndCategory{});
    category = found.category;
    return found.name;
}

QString VoiceLibrary::voiceNameAndCategory(int msb, int lsb, int number, QString& category) const
{
    const auto memory = m_service.memory();
    const auto named = memory->voiceBanks().GetBankName(msb, lsb);
    if (!named)
        return {};
    // Taken without a test, so this relies on position being a valid display index.
    const auto bank = *memory->GetNthDisplayBank(named->position);
    if (bank.isInVoiceMemory())
        return voiceNameCategory(bank.table, number, category);
    category.clear();
    return memory->voiceMap()->styleMap().GetStyleTableText(bank.table, number);
}

void VoiceLibrary::setVoiceName(int bank, int voice, const QString& name)
{
    // The memory handle is a temporary that is gone at the end of this statement, before changed()
    // notifies; the other edits keep the same order.
    const bool renamed = m_service.memory()->SetVoiceName(bank, voice, name);
    changed(renamed);
}

bool VoiceLibrary::initVoice(int bank, int voice)
{
    const bool initialised = m_service.memory()->InitVoice(bank, voice);
    return changed(initialised);
}

bool VoiceLibrary::moveVoices(int bank, int first, int last, int target)
{
    const bool moved = m_service.memory()->MoveVoices(bank, first, last, target);
    return changed(moved);
}

bool VoiceLibrary::setVoiceData(int bank, int voice, ByteView block)
{
    const bool written = m_service.memory()->SetVoiceData(bank, voice, block);
    return changed(written);
}

bool VoiceLibrary::putOnClipboard(const std::optional<Bytes>& block)
{
    if (!block)
        return false;
    auto* contents = new QMimeData;
    contents->setData(VoicesMimeType, toByteArray(*block));
    // The clipboard takes ownership of contents, so it isn't deleted here.
    QGuiApplication::clipboard()->setMimeData(contents);
    return true;
}

bool VoiceLibrary::canPaste(int bank) const
{
    const auto source = VoiceBlock::sourceBank(viewOf(clipboardBlock()));
    // Taken only after the clipboard has been read, as that read must not hold the lock.
    const auto memory = m_service.memory();
    return source && memory->IsBankEditable(bank)
           && memory->GetBankType(*source) == memory->GetBankType(bank);
}

bool VoiceLibrary::paste(int bank, int voice)
{
    // A bank that can't be edited ends this before the clipboard is read. The byte array behind
    // the view is a temporary that lives until setVoiceData() returns.
    return m_owner.isBankEditable(static_cast<short>(bank))
           && setVoiceData(bank, voice, viewOf(clipboardBlock()));
}

// The parts that play the voice show its name.
bool VoiceLibrary::changed(bool didChange)
{
    if (didChange) {
        m_owner.markModified();
        m_owner.NotifyAll();
    }
    return didChange;
}
