/*
 * Loads, stores and initialises voices by handing the work to m_voices, and turns a voice's header
 * items into bytes or display text. voiceText() joins texts from GetVoiceItemText(), which gets
 * the bytes of items other than plain text from GetVoiceHeaderData(). Received presets are saved
 * in the user's data folder, and loading tries that file before the installed one. Saving and
 * loading both record their result in m_presetsKept.
 */
#include "model/bulk/bulk_engine.h"
#include "model/map/memory_map.h"
#include "platform/system/files.h"
#include "platform/system/user_folders.h"

#include <QDir>

namespace {

constexpr QLatin1String PresetFileName("VARUKRQPRESETS");

} // namespace

QString installedPresetFile()
{
    return matchPathCase(instrumentFolder() + '/' + PresetFileName);
}

QString receivedPresetFile()
{
    return userDataFolder() + '/' + PresetFileName;
}

const BULKOUTITEM* CPrmCtrl::GetBulkOutItem(int kind) const
{
    return m_bulk->GetCurrentItem(kind);
}

bool CPrmCtrl::LoadToEditBuffer(int bank, int voice, bool alsoCopies)
{
    return m_voices.LoadToEditBuffer(bank, voice, alsoCopies);
}

bool CPrmCtrl::SetVoice(int sourceBank, ByteView image, int bank, int voice)
{
    return m_voices.SetVoice(sourceBank, image, bank, voice);
}

bool CPrmCtrl::InitVoice(int bank, int voice)
{
    m_voices.InitVoice(bank, voice);
    return true;
}

// Answers as exactly as the bulk engine's knowledge allows. A known bank is passed on as it is; if
// just the kind is known, the first bank of that kind stands in for it; with neither, the result
// is all zeros and marked Unknown. Callers must look at the origin before relying on the numbers.
EditBufferSource CPrmCtrl::GetEditBufferVoice() const
{
    using Origin = EditBufferSource::Origin;

    const EditBufferVoice known = m_bulk->editBufferVoice();
    if (known.bank >= 0)
        return {known, Origin::Exact};
    if (known.kind < 0)
        return {{0, 0, 0}, Origin::Unknown};
    int bank = 0;
    while (bank < GetBankCount() && GetCategory(bank)->bank.kind != known.kind)
        ++bank;
    return {{known.kind, bank, 0}, Origin::ByKind};
}

// Text items have no value here; GetVoiceItemText() reads them itself. A voice number is made from
// the argument and not looked up: voice 5 with size 2 gives 00 05. Other items come from the
// voice's stored data, and there is no value if that is not found.
std::optional<Bytes> CPrmCtrl::GetVoiceHeaderData(int headerTemplate, int bank, int item, int voice) const
{
    const LIBHDRDATA* data = m_headerTemplates.GetItem(headerTemplate, item);
    if (!data || data->kind == LIBHDRDATA::Kind::Text)
        return std::nullopt;
    if (data->kind == LIBHDRDATA::Kind::VoiceNumber)
        return IntToBigEndian(voice, data->size);
    const auto stored = m_voices.FindVoiceParam(bank, voice, data->address.address);
    return stored ? DataToValue(data->address, stored->param) : std::nullopt;
}

QString CPrmCtrl::GetVoiceItemText(int headerTemplate, int bank, int item, int voice) const
{
    const LIBHDRDATA* data = m_headerTemplates.GetItem(headerTemplate, item);
    if (!data)
        return {};
    if (data->kind == LIBHDRDATA::Kind::Text) {
        const auto stored = m_voices.FindVoiceParam(bank, voice, data->address.address);
        if (!stored)
            return {};
        // The length is capped because a view must not be cut longer than it is: size 10 with 8
        // bytes left takes 8.
        return m_voices.textOf(stored->rest.first(std::min<std::size_t>(data->size, stored->rest.size())));
    }

    const auto value = GetVoiceHeaderData(headerTemplate, bank, item, voice);
    if (!value)
        return {};
    if (data->kind == LIBHDRDATA::Kind::VoiceNumber)
        return m_displayStyles.GetText(data->style, *value, &m_boards).value_or(QString());

    // The parameter's own text comes first. If it has none, or an empty one, the item is shown as
    // a plain number below.
    const QString text = ValueToText({ParameterMidiType, data->address.address}, *value).value_or(QString());
    if (!text.isEmpty())
        return text;
    const bool isMemoryAddress = m_voices.IsMemoryAddress(headerTemplate, *data);
    // Memory addresses are shown relative to the template's offset: a value of 1000 with an offset
    // of 200 reads 800. Other items are shown unshifted.
    const qint64 offset = isMemoryAddress ? m_blockCopyRules.GetMemoryOffsetSize(headerTemplate) : 0;
    return QString::number(BigEndianToInt(*value) - offset);
}

// There is no text for an unknown bank or a voice outside it. Each item is followed by a space
// even when it is empty, so the text ends in one.
std::optional<QString> CPrmCtrl::voiceText(int bank, int voice) const
{
    const auto record = GetBankRecord(bank);
    if (!record || voice < 0 || voice >= record->voiceCount)
        return std::nullopt;
    QString text;
    for (const int item : {HeaderItem::Number, HeaderItem::Category, HeaderItem::Name})
        text += GetVoiceItemText(record->kind, bank, item, voice) + ' ';
    return text;
}

bool CPrmCtrl::SavePresets()
{
    // Set before the file is written, so it holds even if saving fails.
    m_hasPresetData = true;
    const QString path = receivedPresetFile();
    // mkpath() also succeeds if the folder is already there. If it fails, no write is attempted.
    m_presetsKept = QDir().mkpath(QFileInfo(path).path()) && m_voices.SavePresetVoices(path);
    return m_presetsKept;
}

// Each load is whole or nothing, so a file of the user's that no longer fits leaves the banks to the next.
bool CPrmCtrl::LoadPresets()
{
    m_presetsKept =
        m_voices.LoadPresetVoices(receivedPresetFile()) || m_voices.LoadPresetVoices(installedPresetFile());
    return m_presetsKept;
}
