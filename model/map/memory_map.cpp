// CPrmCtrl: loading, plug-in boards, ports and observers.

#include "model/map/memory_map.h"

#include "model/bulk/bulk_engine.h"
#include "model/templates/element_at.h"
#include "model/templates/template_reader.h"
#include "platform/system/module_folder.h"

#include <atomic>
#include <utility>

QString instrumentFolder()
{
    return GetModuleFolder() + "/ZEVOVIRI/RAZAVAV6";
}

CPrmCtrl::CPrmCtrl(ChangeAlert* alert)
    : m_bulk(std::make_unique<CBulk>(*this))
    , m_alert(alert)
{
}

// Defined here because the header only declares CBulk, and the unique_ptr needs the complete type
// to delete it.
CPrmCtrl::~CPrmCtrl() = default;

QString CPrmCtrl::editorFolderOf(MapMode mode)
{
    return mode == MapMode::Multi ? instrumentFolder() + u'/'
                                  : GetModuleFolder() + "/ZEVoviri/RAZAVAV6/RAZAVAV6(Voice)/";
}

QString CPrmCtrl::templatePathOf(MapMode mode)
{
    return editorFolderOf(mode) + (mode == MapMode::Multi ? "QFRAZAVAV6.tpm" : "QDRAZAVAV6.tpm");
}

bool CPrmCtrl::Load(MapMode mode)
{
    // Shared by all maps and atomic, so no two loads get the same number. The first load gets 1,
    // and a failed load uses up its number too.
    static std::atomic<std::uint64_t> lastLoadNumber;
    m_loadNumber = ++lastLoadNumber;
    // Has to come before the assignments below, because it sets the mode back to Multi and clears
    // the path.
    Reset();
    clearComponents();
    m_mode = mode;
    m_editorFolder = editorFolderOf(mode);
    m_templatePath = templatePathOf(mode);
    if (ReadTemplate())
        return true;
    // Leaves no half-read map behind. The mode, both paths and the new load number stay.
    clearComponents();
    return false;
}

void CPrmCtrl::Reset()
{
    m_mode = MapMode::Multi;
    m_templatePath.clear();
    m_midiContext = {};
    m_surfacePorts = {};
    m_hasPresetData = false;
    m_presetsKept = false;
    m_copySendArmed = false;
    m_boardCheck = false;
}

void CPrmCtrl::clearComponents()
{
    m_bulk->Clear();
    m_voices.Clear();
    m_blockAddressLists.Clear();
    m_headerTemplates.Clear();
    m_formats = {};
    m_memory.Clear();
    m_boards.Clear();
    m_displayStyles.Clear();
    m_assignStyles.Clear();
    m_blockCopyRules = {};
    m_copyRules = {};
    m_specialRules = {};
}

bool CPrmCtrl::ReadTemplate()
{
    const QString& path = m_templatePath;
    // The parts read the same file one after the other, and it is parsed once for them all.
    const CIniFileJob whileReading(path);
    // The order counts: the formats must be read before the address lists, which take them as an
    // argument. The first failure skips the rest.
    if (!m_headerTemplates.Load(path) || !m_formats.Load(path) || !m_memory.Load(path)
        || !m_blockAddressLists.Load(path, m_formats) || !m_voices.Load(path) || !m_bulk->Load(path))
        return false;

    // The boards come before the two styles, which are loaded with them. A voice map leaves all
    // three empty, so its texts have to come from the map given to setStyleMap().
    if (IsMultiMap()) {
        m_boards.Load(m_editorFolder, m_formats);
        if (!m_displayStyles.Load(path, m_boards) || !m_assignStyles.Load(path, m_boards))
            return false;
    }
    m_blockCopyRules.Load(path, m_formats);
    if (!m_copyRules.Load(path, m_formats) || !m_specialRules.Load(path))
        return false;

    if (IsMultiMap() && m_surfaceStarter)
        m_surfaceStarter->startSurface(*this, instrumentFolder());
    // Missing presets do not fail the load; only the flag shows it.
    m_hasPresetData = !IsMultiMap() && LoadPresets();
    return true;
}

void CPrmCtrl::InitPluginBoardData()
{
    for (int board = 0; board < m_boards.GetBoardCount(); ++board) {
        for (BLK& block : m_boards.GetBoardBlocks(board)) {
            // Copying does not resize, so both targets must already be as long as initMem.
            std::ranges::copy(block.initMem, block.currentMem.begin());
            std::ranges::copy(block.initMem, block.refMem.begin());
        }
    }
}

void CPrmCtrl::SelectPluginBoard(int board, bool check)
{
    // The flag takes its new value in either case. Only the step from true to false copies; false
    // to false, or any call with `check` set, leaves the board's blocks alone.
    if (std::exchange(m_boardCheck, check) && !check) {
        for (BLK& block : m_boards.GetBoardBlocks(board)) {
            if (const BLK* counterpart = m_memory.FindSameBlock(block))
                std::ranges::copy(counterpart->currentMem, block.currentMem.begin());
        }
    }
    m_boards.SetCurrentBoard(board);
}

void CPrmCtrl::NotifyParamChanged(MidiAddress address)
{
    constexpr std::size_t ObservedLength = 3;
    // mark() is true only for an address not yet waiting, so repeated changes wake the listener
    // once until the address is taken. Addresses of another length are not observed.
    if (address.size() == ObservedLength && m_changed.mark(address) && m_alert)
        m_alert->alert();
}

std::optional<MidiAddress> CPrmCtrl::GetChangedParam()
{
    return m_changed.take();
}

void CPrmCtrl::SetMidiOut(MidiOutput* output, MidiSlot slot)
{
    if (!hasElement(m_outputs, static_cast<int>(slot)))
        return;
    m_outputs[static_cast<int>(slot)] = output;
    // A newly connected front panel knows nothing of the current state, so it is told to redraw.
    // Disconnecting with null does not do this.
    if (output && slot == MidiSlot::ControlSurface)
        refreshSurface();
}

MidiOutput* CPrmCtrl::GetMidiOut(MidiSlot slot) const
{
    // Suppressing only hides the outputs; m_outputs keeps them for when it ends. A slot out of
    // range also gives null.
    return m_midiSuppressed ? nullptr : copyOfElement(m_outputs, static_cast<int>(slot)).value_or(nullptr);
}

void CPrmCtrl::MapContext::sendParam(int type, MidiAddress address, ByteView data)
{
    CMidiCtrl(*this).SendParam(type, address, data);
}

void CPrmCtrl::NotifyRemoteParam(const PRM_ADDRESS& parameter, int value) const
{
    // surface() is null for a voice map even when an observer is set, so its edits never reach the
    // front panel.
    if (surface())
        surface()->OnParamChanged(parameter, value);
}

void CPrmCtrl::refreshSurface() const
{
    if (surface())
        surface()->refreshAll();
}
