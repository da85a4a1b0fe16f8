#pragma once

#include "interfaces/voice_data.h"
#include "platform/system/bytes.h"

#include <memory>
#include <optional>
#include <vector>

class CLibraryFile;
class VarukIMemAPI;

/// The files that are open for import, whose voices can be listed, heard and copied one by one. A handle that
/// is not open counts as no file. For the GUI thread.
class ImportFiles {
public:
    explicit ImportFiles(VarukIMemAPI& service);
    ~ImportFiles();

    /// Tells the user if the file cannot be read, and answers null.
    ImportFileHandle open(const QString& name);
    void close(ImportFileHandle handle);
    /// Use the file only with the memory locked.
    CLibraryFile* find(ImportFileHandle handle) const;

    QString voiceName(ImportFileHandle handle, int bank, int voice) const;
    bool copyToMemory(ImportFileHandle handle, int bank, int voice, int targetBank, int targetVoice);
    /// The voices as the bytes of a VoiceBlock. The memory stays as it is.
    std::optional<Bytes> voiceBlock(ImportFileHandle handle, int bank, int first, int last);

private:
    VarukIMemAPI& m_service;
    std::vector<std::unique_ptr<CLibraryFile>> m_files;
};
