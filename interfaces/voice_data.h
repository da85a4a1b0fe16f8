#pragma once

#include "platform/system/export.h"

#include <QByteArray>
#include <QString>

class IClientServices;
class QWidget;

/// A file opened for import; only the service looks inside.
using ImportFileHandle = void*;

/// The service's voices, edit buffer and document state, found by a dynamic cast of MAPI_qself(). The order
/// of the operations binds. For the GUI thread. Without a memory each answers false, -1, 0 or a null string.
class VARUK_EXPORT IVarukVoiceData {
public:
    virtual ImportFileHandle loadImportFile(const QString& fileName) = 0;
    virtual void closeImportFile(ImportFileHandle file) = 0;
    virtual bool copyToMainVoices(ImportFileHandle file, short sourceBank, short sourceVoice,
                                  short targetBank, short targetVoice, bool refresh) = 0;
    virtual QString importBankName(ImportFileHandle file, short bank) = 0;
    virtual int importBankType(ImportFileHandle file, short bank) = 0;
    virtual QString importVoiceName(ImportFileHandle file, short bank, short voice) = 0;

    virtual QString bankName(short bank) = 0;
    virtual int bankType(short bank) = 0;
    virtual QString shortBankName(int msb, int lsb) = 0;
    virtual bool isBankEditable(short bank) = 0;
    /// Empty past the last entry.
    virtual QString nthDisplayBank(short n, short& table, short& msb, short& lsb) = 0;
    virtual QString voiceName(short bank, short voice) = 0;
    virtual QString voiceNameCategory(short bank, short voice, QString& category) = 0;
    virtual void setVoiceName(short bank, short voice, const QString& name) = 0;
    virtual bool initVoice(short bank, short voice) = 0;

    virtual bool loadToEditBuffer(short bank, short voice, bool openEditor) = 0;
    virtual bool storeEditBuffer(short bank, short voice) = 0;
    virtual void setCompareMode(bool on) = 0;
    virtual bool compareMode() = 0;
    virtual void setMonitorMode(bool on) = 0;
    virtual bool monitorMode() const = 0;

    /// From an import file, or with a null handle from the voice memory.
    virtual bool copyToClipboard(short bank, short first, short last, ImportFileHandle file) = 0;
    virtual bool pasteFromClipboard(short bank, short voice) = 0;
    virtual bool moveVoices(short bank, short first, short last, short target) = 0;

    /// These three send a voice to the instrument's edit buffer.
    virtual void monitorImportVoice(ImportFileHandle file, short bank, short voice) = 0;
    virtual void monitorVoice(short bank, short voice) = 0;
    virtual void monitorEditBuffVoice(short bank, short voice) = 0;

    /// `derived` is true if the bank was only found by the voice's kind, or not at all.
    virtual void getEditBufferVoice(short& bank, short& voice, bool& derived) = 0;
    virtual void setCurrDrumKeyChannel(int key) = 0;
    virtual int getCurrDrumKeyChannel() const = 0;

    virtual bool isEditBufferDirty() const = 0;
    virtual void setEditBufferDirty(bool dirty) = 0;
    virtual bool isVoiceLibraryDirty() const = 0;
    virtual void setVoiceLibraryDirty(bool dirty) = 0;
    virtual bool isDocDirty() const = 0;
    virtual void setDocDirty(bool dirty) = 0;

    virtual bool canPasteFromClipboard(short bank, short voice) = 0;

    /// Voice kinds are 0 normal, 1 drum and 2 plug-in.
    virtual QString getEditVoiceName() = 0;
    virtual void setEditVoiceName(const QString& name, int kind) = 0;
    virtual void getEditVoiceType(int& kind, QString& kindText) = 0;
    virtual void ObserveEditVoiceName() = 0;

    virtual void setCurrentFileName(const QString& name) = 0;
    virtual const QString& getCurrentFileName() const = 0;

    /// Voices in the layout of the clipboard.
    virtual bool getVoiceData(short bank, short first, short last, QByteArray& out) = 0;
    virtual void setVoiceData(short bank, short voice, const QByteArray& data) = 0;

    virtual void selectPluginBoard(int board, bool flag) = 0;
    virtual void initPluginBoardData() = 0;
    virtual void setPluginBoardCheck(bool check) = 0;
    virtual void NP_editorClosing(const QString& board) = 0;
    virtual void NP_setCurrentNativeParamsEditor(const QString& board, QWidget* editor) = 0;
    virtual bool NP_anyPluginNativeParamsDialogsOpen() = 0;
    virtual QWidget* NP_closeAllButOneNativeParamsDialog(const QString& board, bool closeAll,
                                                         IClientServices* services) = 0;

    virtual bool setMonitorVoice(int bank, int voice, ImportFileHandle file, bool force) = 0;
    virtual void getMonitorVoice(int& bank, int& voice, ImportFileHandle& file) = 0;
    virtual void flush(bool send) = 0;
    virtual void suppressMIDI(bool suppress) = 0;
    virtual void stopBulkRequest() = 0;
    virtual QString voiceNameAndCategory(short msb, short lsb, short number, QString& category) = 0;

protected:
    ~IVarukVoiceData() = default;
};

/// What the panels need of the service's Qt-side object besides IVarukVoiceData. Found the same way.
class VARUK_EXPORT IVarukPartBanks {
public:
    /// The table of the bank that the part has selected; 0 if it has none.
    virtual int bankTableID(int part) = 0;

protected:
    ~IVarukPartBanks() = default;
};

/// What the dialogs' commands need of the service's Qt-side object besides IVarukVoiceData. Found the same
/// way. For the GUI thread.
class VARUK_EXPORT IVarukCommandState {
public:
    /// False while the instrument has no output port. No transmission starts then.
    virtual bool canTransmit() = 0;
    /// True from the start of a transmission until its report of 100 % or its stop. If it is false right
    /// after a command to transmit or monitor, nothing is sent and no report will come.
    virtual bool isTransmitting() = 0;

    /// True if the current file name is the very file that was last opened or saved. Otherwise the name was
    /// derived from that file's, and Save must ask before it replaces a file of that name.
    virtual bool isCurrentFileOwn() const = 0;
    /// The save command ended without saving: forgets the New or Open that was waiting for it.
    virtual void dropWaitingCommand() = 0;

protected:
    ~IVarukCommandState() = default;
};
