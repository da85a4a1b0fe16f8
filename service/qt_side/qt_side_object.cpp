#include "service/qt_side/qt_side_object.h"

#include "platform/appserver/gui_thread.h"
#include "platform/utilities/utilities.h"
#include "service/api/memory_service.h"

namespace {

/// Held by what may run an event loop, in which the service's owner may let go of it.
using KeepAlive = ComPtr<IMemAPI>;

/// By VoiceKind.
constexpr const char* VoiceKindTexts[] = {"Normal", "Drum", "Plugin"};

} // namespace

VarukIMemAPIQObject::VarukIMemAPIQObject(VarukIMemAPI& service)
    : m_service(service)
{
}

void VarukIMemAPIQObject::NotifyAll()
{
    if (NS_Utilities::mainThreadRunning()) {
        m_service.refreshAllObservers();
    } else if (!m_refreshPosted.exchange(true)) {
        postToGuiThread(this, [this] {
            m_refreshPosted = false;
            NotifyAll();
        });
    }
}

void VarukIMemAPIQObject::fileNew()
{
    const KeepAlive service(&m_service);
    m_document.fileNew();
}

void VarukIMemAPIQObject::fileOpen(const QString& name, bool import)
{
    const KeepAlive service(&m_service);
    m_document.fileOpen(name, import);
}

void VarukIMemAPIQObject::fileSave(const QString& name)
{
    const KeepAlive service(&m_service);
    m_document.fileSave(name);
}

void VarukIMemAPIQObject::OnRecallComplete(bool bUploading, bool bDocDirty, bool bEditBufferDirty)
{
    if (bDocDirty || bEditBufferDirty)
        setModified(true);
    if (bDocDirty && !bUploading)
        setDocDirty(true);
}

void VarukIMemAPIQObject::updateRemote()
{
    m_service.memory()->refreshSurface();
}

ImportFileHandle VarukIMemAPIQObject::loadImportFile(const QString& fileName)
{
    const KeepAlive service(&m_service);
    return m_imports.open(fileName);
}

bool VarukIMemAPIQObject::copyToMainVoices(ImportFileHandle file, short sourceBank, short sourceVoice,
                                           short targetBank, short targetVoice, bool refresh)
{
    if (!m_imports.copyToMemory(file, sourceBank, sourceVoice, targetBank, targetVoice))
        return false;
    markModified();
    if (refresh)
        NotifyAll();
    return true;
}

QString VarukIMemAPIQObject::importBankName(ImportFileHandle, short bank)
{
    return isBankEditable(bank) ? bankName(bank) : QString();
}

int VarukIMemAPIQObject::importBankType(ImportFileHandle, short bank)
{
    return isBankEditable(bank) ? bankType(bank) : -1;
}

QString VarukIMemAPIQObject::importVoiceName(ImportFileHandle file, short bank, short voice)
{
    return m_imports.voiceName(file, bank, voice);
}

QString VarukIMemAPIQObject::bankName(short bank)
{
    return m_service.memory()->GetBankName(bank);
}

int VarukIMemAPIQObject::bankType(short bank)
{
    return m_service.memory()->GetBankType(bank);
}

QString VarukIMemAPIQObject::shortBankName(int msb, int lsb)
{
    return m_service.memory()->GetShortBankName(msb, lsb).value_or(QString());
}

bool VarukIMemAPIQObject::isBankEditable(short bank)
{
    return m_service.memory()->IsBankEditable(bank);
}

int VarukIMemAPIQObject::bankTableID(int part)
{
    return m_service.memory()->GetPartBankTableId(part).value_or(0);
}

QString VarukIMemAPIQObject::nthDisplayBank(short n, short& table, short& msb, short& lsb)
{
    return m_library.nthDisplayBank(n, table, msb, lsb);
}

QString VarukIMemAPIQObject::voiceName(short bank, short voice)
{
    return m_service.memory()->GetVoiceName(bank, voice).value_or(QString());
}

QString VarukIMemAPIQObject::voiceNameCategory(short bank, short voice, QString& category)
{
    return m_library.voiceNameCategory(bank, voice, category);
}

QString VarukIMemAPIQObject::voiceNameAndCategory(short msb, short lsb, short number, QString& category)
{
    return m_library.voiceNameAndCategory(msb, lsb, number, category);
}

void VarukIMemAPIQObject::setVoiceName(short bank, short voice, const QString& name)
{
    m_library.setVoiceName(bank, voice, name);
}

bool VarukIMemAPIQObject::moveVoices(short bank, short first, short last, short target)
{
    return m_library.moveVoices(bank, first, last, target);
}

bool VarukIMemAPIQObject::getVoiceData(short bank, short first, short last, QByteArray& out)
{
    const auto block = m_service.memory()->GetVoiceData(bank, first, last);
    if (block)
        out = toByteArray(*block);
    return block.has_value();
}

void VarukIMemAPIQObject::setVoiceData(short bank, short voice, const QByteArray& data)
{
    m_library.setVoiceData(bank, voice, viewOf(data));
}

bool VarukIMemAPIQObject::copyToClipboard(short bank, short first, short last, ImportFileHandle file)
{
    const auto block = file ? m_imports.voiceBlock(file, bank, first, last)
                            : m_service.memory()->GetVoiceData(bank, first, last);
    return VoiceLibrary::putOnClipboard(block);
}

bool VarukIMemAPIQObject::loadToEditBuffer(short bank, short voice, bool openEditor)
{
    const KeepAlive service(&m_service);
    return m_editBuffer.load(bank, voice, openEditor);
}

void VarukIMemAPIQObject::getEditBufferVoice(short& bank, short& voice, bool& derived)
{
    const EditBuffer::Origin origin = m_editBuffer.origin();
    bank = origin.bank;
    voice = origin.voice;
    derived = origin.derived;
}

void VarukIMemAPIQObject::setCompareMode(bool on)
{
    const KeepAlive service(&m_service);
    m_editBuffer.setCompareMode(on);
}

bool VarukIMemAPIQObject::compareMode()
{
    return m_service.memory()->compareMode();
}

void VarukIMemAPIQObject::ObserveEditVoiceName()
{
    m_editVoiceName.observe(m_service);
}

void VarukIMemAPIQObject::setEditVoiceName(const QString& name, int kind)
{
    // A name editor that follows the exchange of the voices must not write the other voice's name back.
    if (!m_editBuffer.isSwitching())
        m_editVoiceName.setName(static_cast<VoiceKind>(kind), name);
}

void VarukIMemAPIQObject::getEditVoiceType(int& kind, QString& kindText)
{
    kind = static_cast<int>(m_editBuffer.kind());
    kindText = VoiceKindTexts[kind];
}

void VarukIMemAPIQObject::NP_setCurrentNativeParamsEditor(const QString& board, QWidget* editor)
{
    m_nativeDialogs.set(board, editor);
}

QWidget* VarukIMemAPIQObject::NP_closeAllButOneNativeParamsDialog(const QString& board, bool closeAll,
                                                                  IClientServices* services)
{
    return m_nativeDialogs.closeNextOther(board, closeAll, services);
}

bool VarukIMemAPIQObject::setMonitorVoice(int bank, int voice, ImportFileHandle file, bool force)
{
    return m_editBuffer.setMonitorVoice({bank, voice, file}, force);
}

void VarukIMemAPIQObject::getMonitorVoice(int& bank, int& voice, ImportFileHandle& file)
{
    const EditBuffer::MonitorVoice& chosen = m_editBuffer.monitorVoice();
    bank = chosen.bank;
    voice = chosen.voice;
    file = chosen.file;
}

void VarukIMemAPIQObject::monitorImportVoice(ImportFileHandle file, short bank, short voice)
{
    if (const CLibraryFile* imported = m_imports.find(file))
        m_transfers.transmit([&](CSynthMemory& memory, BulkObserver& observer) {
            return memory.MonitorImportVoice(*imported, bank, voice, observer);
        });
}

void VarukIMemAPIQObject::monitorVoice(short bank, short voice)
{
    m_transfers.transmit([&](CSynthMemory& memory, BulkObserver& observer) {
        return memory.MonitorVoice(bank, voice, observer);
    });
}

void VarukIMemAPIQObject::monitorEditBuffVoice(short bank, short)
{
    if (!m_editBuffer.origin().derived)
        m_transfers.transmit([&](CSynthMemory& memory, BulkObserver& observer) {
            return memory.MonitorEditBuffVoice(observer, bank);
        });
}

void VarukIMemAPIQObject::sendMultiBulk()
{
    m_transfers.transmit(&CSynthMemory::SendMultiBulk);
}

bool VarukIMemAPIQObject::canTransmit()
{
    return m_service.ports().isInstrumentConnected(PortDirection::Output);
}

void VarukIMemAPIQObject::getVoiceParameterData()
{
    m_service.memory()->GetVoiceParameterData();
}

void VarukIMemAPIQObject::resetVoiceParameterData()
{
    if (m_service.memory()->ResetVoiceParameterData())
        markModified();
    NotifyAll();
}

void VarukIMemAPIQObject::deleteVoiceParameterData()
{
    m_service.memory()->DeleteVoiceParameterData();
}
