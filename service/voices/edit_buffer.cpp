/*
 * Loads, stores and compares the voice in the edit buffer by calls on the service's memory, and
 * tells the rest of the editor through the owner's signals and NotifyAll(). Access to the voice
 * map goes through withVoiceMap(), which skips the action when there is no map. load() and
 * setCompareMode() first change the memory, then announce it; negative arguments to
 * editBufferLoaded() mean changed contents rather than a bank and voice.
 */
#include "service/voices/edit_buffer.h"

#include "interfaces/editor_windows.h"
#include "model/bulk/bulk_engine.h"
#include "model/map/memory_map.h"
#include "service/api/memory_service.h"
#include "service/qt_side/qt_side_object.h"

namespace {

constexpr int VoiceEditWindow = 3;
/// How many windows each of WindowGuid::VoiceEditors has, numbered from 1.
constexpr int VoiceEditorWindowCounts[] = {4, 35, 1, 4};

/// In place of bank and voice in editBufferLoaded(): the contents changed, and are to be sent or not.
constexpr short ChangedAndSend = -2;
constexpr short Changed = -1;

constexpr int NoBoard = -1;
constexpr bool WithBoardData = true;

bool holdsStoredVoice(const CPrmCtrl& map)
{
    const EditBufferVoice held = map.bulk().editBufferVoice();
    return held.bank >= 0 && held.voice >= 0;
}

} // namespace

template <class Action>
void EditBuffer::withVoiceMap(Action action) const
{
    // The handle stays alive while the action runs. Without a map the caller's defaults stand:
    // origin() then answers bank 0, voice 0, derived.
    const auto memory = m_service.memory();
    if (CPrmCtrl* map = memory->voiceMap())
        action(*map);
}

bool EditBuffer::load(short bank, short voice, bool openVoiceEditor)
{
    if (!m_service.MAPI_cs() || !m_service.memory()->LoadToEditBuffer(bank, voice))
        return false;
    if (openVoiceEditor) {
        setMonitorVoice({-1, 0, nullptr}, true);
        openEditor(m_service.MAPI_cs(), WindowGuid::VoiceLibrary, VoiceEditWindow);
    }

    // Set on the memory directly: going through this class's setCompareMode() could restore the
    // saved buffer over the voice just loaded.
    m_service.memory()->setCompareMode(false);
    CloseUnwantedEditorWindows();
    withVoiceMap([](CPrmCtrl& map) { map.InitMemory(); });
    flush(false);
    // The second such signal here: flush() has already sent one with -1 for both, and this one
    // names the voice.
    emit m_owner.editBufferLoaded(bank, voice);
    emit m_owner.enterCompareMode(false);
    m_owner.NotifyAll();
    return true;
}

bool EditBuffer::store(short bank, short voice)
{
    if (!m_service.memory()->StoreEditBuffer(bank, voice))
        return false;
    m_owner.NotifyAll();
    m_owner.markModified();
    m_owner.setVoiceLibraryDirty(true);
    emit m_owner.voiceStored(bank, voice);
    return true;
}

EditBuffer::Origin EditBuffer::origin() const
{
    Origin origin;
    withVoiceMap([&](const CPrmCtrl& map) {
        const auto held = map.GetEditBufferVoice();
        origin = {static_cast<short>(held.bank), static_cast<short>(held.voice), !holdsStoredVoice(map)};
    });
    return origin;
}

VoiceKind EditBuffer::kind() const
{
    const QString bankName = m_owner.bankName(origin().bank);
    // A name with neither word, an empty one included, counts as a plug-in voice.
    if (bankName.contains("Norm"))
        return VoiceKind::Normal;
    return bankName.contains("Drum") ? VoiceKind::Drum : VoiceKind::PlugIn;
}

void EditBuffer::flush(bool send)
{
    withVoiceMap([this](CPrmCtrl& map) {
        for (int element = 0; element < ElementCount; ++element)
            map.reapplyInitLink({ParameterMidiType, {ElementEqHigh, element, 0}});
        map.reapplyInitLink({ParameterMidiType, {DrumKeyEqHigh, m_drumKey, 0}});
    });
    const short what = send ? ChangedAndSend : Changed;
    emit m_owner.editBufferLoaded(what, what);
    m_owner.NotifyAll();
}

void EditBuffer::setCompareMode(bool on)
{
    if (!m_service.MAPI_cs())
        return;
    if (on != m_owner.compareMode()) {
        // Covers the exchange only. It is cleared before the signals below, so their receivers
        // already see isSwitching() false.
        m_switching = true;
        m_service.memory()->setCompareMode(on);
        if (on)
            enterCompareMode();
        else
            leaveCompareMode();
        withVoiceMap([](CPrmCtrl& map) { map.InitMemory(); });
        m_switching = false;
        m_owner.NotifyAll();
        emit m_owner.editBufferLoaded(ChangedAndSend, ChangedAndSend);
    }
    emit m_owner.enterCompareMode(on);
}

void EditBuffer::enterCompareMode()
{
    openEditor(m_service.MAPI_cs(), WindowGuid::Dialogs, Command::TransmitMemoryVoice);
    withVoiceMap([](CPrmCtrl& map) {
        if (!holdsStoredVoice(map))
            return;
        const EditBufferVoice held = map.bulk().editBufferVoice();
        // The order matters: the edited voice is saved before the stored one overwrites it. held
        // is a copy taken before both.
        map.voiceMemory().SaveCompareBuffer(WithBoardData);
        map.LoadToEditBuffer(held.bank, held.voice);
    });
}

void EditBuffer::leaveCompareMode()
{
    withVoiceMap([](CPrmCtrl& map) {
        // The same test as on entering: a voice with no stored original was not exchanged and
        // stays as it is.
        if (holdsStoredVoice(map))
            map.voiceMemory().RestoreCompareBuffer(WithBoardData);
    });
    openEditor(m_service.MAPI_cs(), WindowGuid::Dialogs, Command::TransmitEditVoice);
}

// The voice editor's windows each fit one kind of voice.
void EditBuffer::CloseUnwantedEditorWindows()
{
    int kind = 0;
    withVoiceMap([&](const CPrmCtrl& map) { kind = map.bulk().editBufferVoice().kind; });
    IClientServices* services = m_service.MAPI_cs();
    // Goes on only when the kind changes. The first call finds nothing remembered, takes the new
    // kind for the old one and returns; kinds 0, 0, 1 in turn close windows at the third call.
    // Without services the kind isn't remembered.
    if (!services || std::exchange(m_kindOfOpenWindows, kind).value_or(kind) == kind)
        return;

    for (std::size_t addOn = 0; addOn < std::size(WindowGuid::VoiceEditors); ++addOn) {
        for (int index = 1; index <= VoiceEditorWindowCounts[addOn]; ++index) {
            QWidget* editor = nullptr;
            services->CS_findEditor(&WindowGuid::VoiceEditors[addOn], index, &editor);
            if (editor)
                services->CS_closeEditor(editor);
        }
    }
}

void EditBuffer::setDrumKey(int key)
{
    // Stored first, so a slot that asks drumKey() gets the new key.
    m_drumKey = key;
    emit m_owner.signalDrumKeyNoteChange(key);
}

bool EditBuffer::setMonitorVoice(const MonitorVoice& voice, bool force)
{
    // The new voice is remembered whatever the answer. On a fresh object, bank 5, voice 3 given
    // twice without force answers true, then false; NoBank answers false even with force.
    const bool differs = std::exchange(m_monitorVoice, voice) != voice;
    return (force || differs) && voice.bank != MonitorVoice::NoBank;
}

void EditBuffer::selectPluginBoard(int board, bool check)
{
    withVoiceMap([&](CPrmCtrl& map) { map.SelectPluginBoard(board, check); });
}

void EditBuffer::initPluginBoardData()
{
    withVoiceMap([](CPrmCtrl& map) {
        map.InitPluginBoardData();
        map.SelectPluginBoard(NoBoard, true);
    });
}

void EditBuffer::setPluginBoardCheck(bool check)
{
    withVoiceMap([&](CPrmCtrl& map) { map.setPluginBoardCheck(check); });
}
