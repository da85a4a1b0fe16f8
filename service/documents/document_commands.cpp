/*
 * Carries out New, Open and Save, and keeps the document's file name and dirty flag. If there are
 * unsaved changes, New and Open ask first. On the answer Save the command is put aside, the save
 * dialog is opened, and fileSave() later picks the command up again. Loading and saving run under
 * the memory lock, while signals to the owner are sent after it has been released.
 */
#include "service/documents/document_commands.h"

#include "interfaces/editor_windows.h"
#include "platform/appserver/gui_thread.h"
#include "platform/system/translation.h"
#include "platform/utilities/wait_cursor.h"
#include "service/api/memory_service.h"
#include "service/qt_side/qt_side_object.h"
#include "service/qt_side/user_messages.h"

#include <QDir>

namespace {

constexpr QLatin1String MultiExtension(".n4q");

bool isVoiceFile(const QString& name)
{
    return name.endsWith(".v7q", Qt::CaseInsensitive) || name.endsWith(".v9q", Qt::CaseInsensitive);
}

QString multiFileName(const QFileInfo& file)
{
    // A multi keeps its path. Any other file lends its name: "song.v7q" becomes "song.n4q" in the
    // same folder, and "a.b.v9q" becomes "a.b.n4q", since only the last suffix is cut off.
    if (file.fileName().endsWith(MultiExtension, Qt::CaseInsensitive))
        return file.absoluteFilePath();
    return file.absoluteDir().filePath(file.completeBaseName() + MultiExtension);
}

} // namespace

void Document::setDirty(bool dirty)
{
    // Only a real change is passed on, so repeated edits do not flood the GUI thread.
    if (m_dirty.exchange(dirty) != dirty)
        runOnGuiThread(&m_owner, [this] { announceDirty(); });
}

void Document::markModified()
{
    m_owner.setModified(true);
    setDirty(true);
}

void Document::announceDirty()
{
    // Reads the flag afresh rather than taking it from the caller. If it went up and down again
    // before this runs, it equals what was last announced and no signal is sent.
    const bool dirty = m_dirty;
    if (std::exchange(m_announcedDirty, dirty) != dirty)
        emit m_owner.onDirty(dirty);
}

void Document::setFileName(const QString& name)
{
    QString stored = name;
    if (!name.isEmpty()) {
        const QFileInfo file(name);
        stored = multiFileName(file);
        QDir::setCurrent(file.absolutePath());
        // A voice file sets the current folder, but leaves the document's name as it was.
        if (isVoiceFile(name))
            return;
    }
    {
        const std::lock_guard lock(m_namesMutex);
        m_fileName = stored;
    }
    emit m_owner.currentFileNameChanged(stored);
}

void Document::takeFile(const QString& name)
{
    // Set before the name, so that a listener asking for state() on the name's signal gets a
    // matching answer. For "song.abc" the name becomes "song.n4q", so the two differ and the file
    // does not count as the document's own.
    if (!isVoiceFile(name))
        setOwnFile(QFileInfo(name).absoluteFilePath());
    setFileName(name);
}

void Document::setOwnFile(const QString& name)
{
    const std::lock_guard lock(m_namesMutex);
    m_ownFile = name;
}

Document::State Document::state() const
{
    const std::lock_guard lock(m_namesMutex);
    return {m_fileName, m_fileName == m_ownFile, m_dirty};
}

void Document::restore(const State& state)
{
    setFileName(state.fileName);
    // Compares with the stored name, not the given one, as setFileName() may have changed the
    // extension.
    setOwnFile(state.fileIsOwn ? m_fileName : QString());
    setDirty(state.dirty);
}

template <class Job>
bool Document::runFileJob(bool dirtyAfterwards, Job job)
{
    const WaitCursor waiting;
    {
        const auto memory = m_service.memory();
        if (!job(*memory))
            return false;
        // Written while the memory is still locked, so that an edit waiting for the lock sets the
        // flag afterwards and is not lost. The announcement waits for the unlocking. A failed job
        // leaves the flag alone.
        m_dirty = dirtyAfterwards;
    }
    announceDirty();
    return true;
}

bool Document::promptSaveChanges(const WaitingCommand& command)
{
    dropWaitingCommand();
    if (!isDirty())
        return true;

    const SaveAnswer answer = askToSaveChanges(m_service);
    if (IClientServices* services = m_service.MAPI_cs(); services && answer == SaveAnswer::Save) {
        // Noted before the dialog opens, so it is there when fileSave() looks for it. The result
        // is false, and the caller stops here.
        m_todo = command;
        openEditor(services, WindowGuid::Dialogs, Command::Save);
    }
    // Discarding leaves the flag set: the changes are only gone once the command has succeeded.
    return answer == SaveAnswer::Discard;
}

void Document::fileNew()
{
    if (!promptSaveChanges({TODO_ITEM::New, {}, false}))
        return;
    {
        const WaitCursor waiting;
        m_service.newMultiMemory();
        m_owner.setModified(true);
        m_owner.NotifyAll();
    }
    // Cleared last, after the new memory is in place and the observers have been told.
    setDirty(false);
    setOwnFile({});
    emit m_owner.newDoc();
    setFileName("");
}

void Document::fileOpen(const QString& name, bool import)
{
    if (!promptSaveChanges({TODO_ITEM::Open, name, import}))
        return;
    const auto open = [&](CSynthMemory& memory) {
        const bool opened = memory.FileOpen(name);
        // Still under the lock of runFileJob(), as a stop after a load requires.
        if (opened)
            m_service.stopTransfersAfterLoad();
        return opened;
    };
    // A voice file changes the document, but does not become its file.
    if (!runFileJob(import || isVoiceFile(name), open)) {
        showFileError(m_service, translated("Error opening file"));
        return;
    }
    m_owner.setModified(true);
    m_owner.NotifyAll();
    takeFile(name);
}

void Document::fileSave(const QString& name)
{
    // Taken out before saving, so the command runs once at most. After a successful save the flag
    // is clear, and it goes ahead without asking.
    const WaitingCommand next = std::exchange(m_todo, {});
    if (runFileJob(false, [&](CSynthMemory& memory) { return memory.FileSave(name); })) {
        emit m_owner.voiceLibrarySaved();
        takeFile(name);
    } else {
        showFileError(m_service, translated("Error saving file"));
    }

    // After a failed save these ask again.
    if (next.item == TODO_ITEM::New)
        fileNew();
    else if (next.item == TODO_ITEM::Open)
        fileOpen(next.name, next.import);
}
