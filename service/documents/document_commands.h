#pragma once

#include <QString>

#include <atomic>
#include <mutex>

class VarukIMemAPI;
class VarukIMemAPIQObject;

/// The one document, which is the multi and the user voices: its file, whether it has unsaved changes, and
/// the commands New, Open and Save. For the GUI thread, except where noted.
///
/// There are two flags. "Dirty" compares with the document's file; the host's "modified", in the Qt-side
/// object's TDocuSaveLoad, compares with the host's project and is only cleared by the host's save.
class Document {
public:
    /// What a restart needs to find the document as it was left.
    struct State {
        QString fileName;
        bool fileIsOwn = false;
        bool dirty = false;
    };

    Document(VarukIMemAPI& service, VarukIMemAPIQObject& owner)
        : m_service(service)
        , m_owner(owner)
    {
    }

    /// These three from any thread. A change is signalled on the GUI thread.
    bool isDirty() const { return m_dirty; }
    void setDirty(bool dirty);
    /// Sets both flags.
    void markModified();

    const QString& fileName() const { return m_fileName; }
    /// Stores the name that a multi document of this name would have. Of a voice file it only takes the
    /// folder.
    void setFileName(const QString& name);
    bool isFileOwn() const { return m_fileName == m_ownFile; }

    /// Any thread.
    State state() const;
    /// Announces the name and the flag as a change would.
    void restore(const State& state);

    void fileNew();
    void fileOpen(const QString& name, bool import);
    /// Afterwards goes on with the New or Open that was waiting for it.
    void fileSave(const QString& name);
    void dropWaitingCommand() { m_todo = {}; }

private:
    enum class TODO_ITEM { None, New, Open };

    struct WaitingCommand {
        TODO_ITEM item = TODO_ITEM::None;
        QString name;
        bool import = false;
    };

    /// True if the command may go ahead now.
    bool promptSaveChanges(const WaitingCommand& command);
    /// Runs a job on the memory and, if that succeeds, settles the dirty flag before any edit can intervene.
    template <class Job>
    bool runFileJob(bool dirtyAfterwards, Job job);
    void takeFile(const QString& name);
    void setOwnFile(const QString& name);
    void announceDirty();

    VarukIMemAPI& m_service;
    VarukIMemAPIQObject& m_owner;
    std::atomic<bool> m_dirty = false;
    bool m_announcedDirty = false;
    /// Guards the names against readers on other threads; they are only written on the GUI thread.
    mutable std::mutex m_namesMutex;
    QString m_fileName;
    QString m_ownFile; ///< the document that was last opened or saved
    WaitingCommand m_todo;
};
