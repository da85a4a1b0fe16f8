#pragma once

#include "interfaces/voice_data.h"
#include "platform/utilities/host_document.h"
#include "service/documents/document_commands.h"
#include "service/documents/import_files.h"
#include "service/qt_side/surface_requests.h"
#include "service/transfers/bulk_transfers.h"
#include "service/voices/edit_buffer.h"
#include "service/voices/edit_voice_name.h"
#include "service/voices/native_dialogs.h"
#include "service/voices/voice_library.h"

#include <QObject>

/// The service's face to the add-ons for all that is no plain value: the slots and signals that they connect
/// by name, and the interfaces that they cast MAPI_qself() to. Its parts, the members below, do the work.
///
/// It lives on the GUI thread, where all its signals are emitted, and ends with its service. What concerns
/// transfers, the front panel and the modified flags may be called from any thread.
class VarukIMemAPIQObject final : public QObject,
                                  public NS_Utilities::TDocuSaveLoad,
                                  public IVarukVoiceData,
                                  public IVarukPartBanks,
                                  public IVarukCommandState {
    Q_OBJECT

public:
    explicit VarukIMemAPIQObject(VarukIMemAPI& service);

    QObject* qObject() { return this; }
    VarukIMemAPI& server() const { return m_service; }
    Document& document() { return m_document; }

    /// The memory has changed: both the document and the host's project need saving. Any thread.
    void markModified() { m_document.markModified(); }
    /// Refreshes every observer. Calls from other threads are merged until the GUI thread gets to them.
    void NotifyAll();
    /// The host bridge's notices about the user interface, none of which concerns the service.
    void uiEvent(unsigned) {}

    // TDocuSaveLoad. The host's project is written by MAPI_saveToHostStream(), not through these hooks.
    QString DSL_moduleName() const override { return "Varuk Editor"; }
    QString DSL_hostAppName() const override { return "Varuk Editor Application Name"; }
    void DSL_newSession() override { DSL_discardCurrentDocument(nullptr, 0); }
    HRESULT DSL_saveViaStream(QDataStream&) override { return S_OK; }
    HRESULT DSL_loadViaStream(QDataStream&) override { return S_OK; }
    void DSL_updateDocumentStatus(QString&) override {}
    void DSL_eraseCurrentDocument(int) override {}

    // The document.
    bool isDocDirty() const override { return isEditBufferDirty(); }
    void setDocDirty(bool dirty) override { setEditBufferDirty(dirty); }
    bool isEditBufferDirty() const override { return m_document.isDirty(); }
    void setEditBufferDirty(bool dirty) override { m_document.setDirty(dirty); }
    bool isVoiceLibraryDirty() const override { return m_voiceLibraryDirty; }
    void setVoiceLibraryDirty(bool dirty) override { m_voiceLibraryDirty = dirty; }
    void setCurrentFileName(const QString& name) override { m_document.setFileName(name); }
    const QString& getCurrentFileName() const override { return m_document.fileName(); }
    bool isCurrentFileOwn() const override { return m_document.isFileOwn(); }
    void dropWaitingCommand() override { m_document.dropWaitingCommand(); }

    // Import files.
    ImportFileHandle loadImportFile(const QString& fileName) override;
    void closeImportFile(ImportFileHandle file) override { m_imports.close(file); }
    bool copyToMainVoices(ImportFileHandle file, short sourceBank, short sourceVoice, short targetBank,
                          short targetVoice, bool refresh) override;
    QString importBankName(ImportFileHandle, short bank) override;
    int importBankType(ImportFileHandle, short bank) override;
    QString importVoiceName(ImportFileHandle file, short bank, short voice) override;

    // Stored voices and their banks.
    QString bankName(short bank) override;
    int bankType(short bank) override;
    QString shortBankName(int msb, int lsb) override;
    bool isBankEditable(short bank) override;
    int bankTableID(int part) override;
    QString nthDisplayBank(short n, short& table, short& msb, short& lsb) override;
    QString voiceName(short bank, short voice) override;
    QString voiceNameCategory(short bank, short voice, QString& category) override;
    QString voiceNameAndCategory(short msb, short lsb, short number, QString& category) override;
    void setVoiceName(short bank, short voice, const QString& name) override;
    bool initVoice(short bank, short voice) override { return m_library.initVoice(bank, voice); }
    bool moveVoices(short bank, short first, short last, short target) override;
    bool getVoiceData(short bank, short first, short last, QByteArray& out) override;
    void setVoiceData(short bank, short voice, const QByteArray& data) override;
    bool copyToClipboard(short bank, short first, short last, ImportFileHandle file) override;
    bool canPasteFromClipboard(short bank, short) override { return m_library.canPaste(bank); }
    bool pasteFromClipboard(short bank, short voice) override { return m_library.paste(bank, voice); }

    // The edit buffer.
    bool loadToEditBuffer(short bank, short voice, bool openEditor) override;
    bool storeEditBuffer(short bank, short voice) override { return m_editBuffer.store(bank, voice); }
    void getEditBufferVoice(short& bank, short& voice, bool& derived) override;
    void flush(bool send) override { m_editBuffer.flush(send); }
    void setCompareMode(bool on) override;
    bool compareMode() override;
    void setCurrDrumKeyChannel(int key) override { m_editBuffer.setDrumKey(key); }
    int getCurrDrumKeyChannel() const override { return m_editBuffer.drumKey(); }
    void ObserveEditVoiceName() override;
    QString getEditVoiceName() override { return m_editVoiceName.name(m_editBuffer.kind()); }
    void setEditVoiceName(const QString& name, int kind) override;
    void getEditVoiceType(int& kind, QString& kindText) override;

    // Plug-in boards.
    void selectPluginBoard(int board, bool flag) override { m_editBuffer.selectPluginBoard(board, flag); }
    void initPluginBoardData() override { m_editBuffer.initPluginBoardData(); }
    void setPluginBoardCheck(bool check) override { m_editBuffer.setPluginBoardCheck(check); }
    void NP_editorClosing(const QString& board) override { m_nativeDialogs.set(board, nullptr); }
    void NP_setCurrentNativeParamsEditor(const QString& board, QWidget* editor) override;
    bool NP_anyPluginNativeParamsDialogsOpen() override { return m_nativeDialogs.anyOpen(); }
    QWidget* NP_closeAllButOneNativeParamsDialog(const QString& board, bool closeAll,
                                                 IClientServices* services) override;

    // Monitoring and transmitting.
    void setMonitorMode(bool on) override { m_monitorMode = on; }
    bool monitorMode() const override { return m_monitorMode; }
    bool setMonitorVoice(int bank, int voice, ImportFileHandle file, bool force) override;
    void getMonitorVoice(int& bank, int& voice, ImportFileHandle& file) override;
    void monitorImportVoice(ImportFileHandle file, short bank, short voice) override;
    void monitorVoice(short bank, short voice) override;
    void monitorEditBuffVoice(short bank, short) override;
    void suppressMIDI(bool suppress) override { m_transfers.suppressMIDI(suppress); }
    bool canTransmit() override;
    bool isTransmitting() override { return m_transfers.isTransmitting(); }

public slots:
    void requestPresetVoiceBulk() { m_transfers.request(BulkTransfers::Request::PresetVoices); }
    void requestMultiBulk() { m_transfers.request(BulkTransfers::Request::Multi); }
    void requestUserVoiceBulk(int bank) { m_transfers.request(BulkTransfers::Request::UserVoices, bank); }
    void sendMultiBulk();
    void sendUserVoiceBulk(int bank) { m_transfers.sendUserVoices(bank); }
    void bulkTimer() { m_transfers.sendStep(); }
    void stopBulkRequest() override { m_transfers.stop(); }
    void cancelBulkReceive() { stopBulkRequest(); }
    void onRcvIdentityReply() { m_transfers.onRcvIdentityReply(); }
    void identityReplyTimeOut() { m_transfers.identityReplyTimeOut(); }
    void specialBulkRequestTimeOuted() { requestUserVoiceBulk(-1); }
    void onRcvProgressChanged(int percent) { m_transfers.onRcvProgressChanged(percent); }
    void onSendProgressChanged(int percent, int step) { m_transfers.onSendProgressChanged(percent, step); }
    void OnRcvErrorOccured(int code) { m_transfers.OnRcvErrorOccured(code); }
    void onRcvBulk() { m_transfers.onRcvBulk(); }

    /// A voice list remembers the multi when it opens, and puts it back when it is cancelled.
    void getVoiceParameterData();
    void resetVoiceParameterData();
    void deleteVoiceParameterData();

    void fileOpen(const QString& name, bool import);
    void fileSave(const QString& name);
    void fileNew();

    void internalOpenGuiWindow(int window, int page, int item) { m_surface.openWindow(window, page, item); }
    void internalRemoteControlFocus(int high, int middle, int low) { m_surface.focus(high, middle, low); }
    void dirty(bool bDirty) { m_document.setDirty(bDirty); }
    void voiceNameChangedNormal(int) { m_editVoiceName.announce(VoiceKind::Normal); }
    void voiceNameChangedDrum(int) { m_editVoiceName.announce(VoiceKind::Drum); }
    void voiceNameChangedPlugin(int) { m_editVoiceName.announce(VoiceKind::PlugIn); }
    void updateRemote();
    void OnRecallComplete(bool bUploading, bool bDocDirty, bool bEditBufferDirty);
    void internalRemoteControlFocusSlot() { m_surface.deliverFocus(); }

signals:
    /// A BulkError. The request waits to be stopped.
    void bulkRcvErrorOccurred(int code);
    /// 100 is the last report of a transfer that succeeded.
    void bulkProgressChanged(int percent);
    void openGuiWindow(int window, int page, int item);
    void remoteControlFocus(int high, int middle, int low);
    void voiceStored(int bank, int voice);
    void voiceLibraryModified();
    void newDoc();
    void voiceLibraryOpened();
    void enterCompareMode(bool bEntering);
    void onDirty(bool bDirty);
    void voiceLibrarySaved();
    void editVoiceNameChanged(const QString& name, int kind);
    void currentFileNameChanged(const QString& name);
    /// With negative numbers if no single stored voice is meant.
    void editBufferLoaded(short bank, short voice);
    void signalDrumKeyNoteChange(int channel);
    void identityReplyChecked(int bankNum);

private:
    VarukIMemAPI& m_service;
    std::atomic<bool> m_refreshPosted = false;
    bool m_voiceLibraryDirty = false;
    bool m_monitorMode = false;

    Document m_document{m_service, *this};
    ImportFiles m_imports{m_service};
    VoiceLibrary m_library{m_service, *this};
    EditBuffer m_editBuffer{m_service, *this};
    EditVoiceName m_editVoiceName{*this};
    NativeDialogs m_nativeDialogs;
    SurfaceRequests m_surface{*this};
    BulkTransfers m_transfers{m_service, *this}; ///< last, so that its thread ends first
};
