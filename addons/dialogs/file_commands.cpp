/*
 * Carries out one File menu command per object. EX_execute() chooses the path by m_kind; open()
 * and save() get a name from a dialog, and emitToService() passes it on through a signal that is
 * connected to the memory service for that one emission. The dialogs run event loops of their own,
 * in which the parent window may go and take this object with it, so the order of steps after each
 * dialog matters.
 */
#include "addons/dialogs/file_commands.h"

#include "addons/dialogs/dialog_form.h"
#include "interfaces/voice_data.h"
#include "platform/system/slips.h"
#include "platform/system/translation.h"
#include "platform/utilities/file_dialogs.h"
#include "platform/utilities/message_box.h"

#include <QFileDialog>

namespace {

// The texts and the mode of one file dialog. The name and the caption are translated on use, while
// the filter is passed as it stands.
struct FileQuestion {
    const char* name;
    const char* caption;
    const char* filter;
    bool saving;
};

constexpr FileQuestion WhatToOpen{"Open Zentrova File", "Choose a File to Open",
                                  "VARUK RQ6/7/8 & TZ6/TZ8 Zentrova files (*.n2q *.n4q)", false};
constexpr FileQuestion WhatToImport{"Open Tessaly File", "Choose a File to Open",
                                    "VARUK RQ6/7/8 & TZ6/TZ8 Tessaly files (*.v7q)", false};
constexpr FileQuestion WhereToSave{"Save Zentrova Information", "Choose a filename to save under",
                                   "VARUK RQ6/7/8 & TZ6/TZ8 Zentrova files (*.n4q)", true};

/// Empty if the user cancels or the window goes.
QString askForFile(const FileQuestion& question, const QString& start, QWidget* window)
{
    // If the window is deleted while exec() runs, the dialog goes with it. exec() then does not
    // return Accepted, so selectedFiles() is not reached, and the cleared pointer makes the delete
    // harmless.
    const QPointer dialog = named<QFileDialog>(translated(question.name), window,
                                               translated(question.caption), start, question.filter);
    dialog->setAcceptMode(question.saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(question.saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // That question can only be asked once the name has its extension.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    NS_Utilities::makeRoomForNames(*dialog);
    QString name = dialog->exec() == QDialog::Accepted ? dialog->selectedFiles().value(0) : QString();
    delete dialog;
    return name;
}

// Adds the extension only to a name that has none: "song" becomes "song.n4q", while "song.n2q"
// stays. A name without a base, such as ".n4q", counts as cancelled.
QString askForSaveName(const QString& currentName, QWidget* window)
{
    const QString name =
        askForFile(WhereToSave, currentName.isEmpty() ? QDir::currentPath() : currentName, window);
    const QFileInfo file(name);
    if (file.baseName().isEmpty())
        return {};
    return file.completeSuffix().isEmpty() ? name + ".n4q" : name;
}

bool mayReplace(const QString& name, QWidget* window)
{
    return !QFile::exists(name)
           || runMessageBox(QMessageBox::Warning, messageCaption(), translated("Overwrite \n'%1'?").arg(name),
                            window, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                  == QMessageBox::Yes;
}

} // namespace

FileIEditorExtensions::FileIEditorExtensions(FileCommand kind, IGenericEditorPluginInterface* addOn,
                                             QWidget* parent)
    : QObject(parent)
    , EditorExtensions(addOn, nullptr)
    , m_kind(kind)
{
}

template <class Emission>
void FileIEditorExtensions::emitToService(const char* signal, const char* slot, Emission emission)
{
    // The slot may lead to the deletion of this object, and then there is nothing left to
    // disconnect. memAPI() must not be null here, which EX_execute() checks.
    const QPointer alive = this;
    VARUK_ENSURE(memAPI()->MAPI_slotSignal(slot, this, signal, true) == S_OK);
    emission();
    if (alive)
        VARUK_ENSURE(memAPI()->MAPI_slotSignal(slot, this, signal, false) == S_OK);
}

HRESULT FileIEditorExtensions::EX_execute()
{
    const QPointer alive = this;
    // Holds the service for the whole command, however long a dialog stays open.
    if (const ComPtr<IMemAPI> memory = memAPI()) {
        switch (m_kind) {
        case FileCommand::New:
            emitToService(SIGNAL(fileNew()), SLOT(fileNew()), [this] { emit fileNew(); });
            break;
        case FileCommand::Open:
        case FileCommand::ImportVoice: open(m_kind == FileCommand::ImportVoice); break;
        case FileCommand::Save:
        case FileCommand::SaveAs: save(m_kind == FileCommand::SaveAs); break;
        }
    }
    if (alive)
        deleteLater();
    return S_OK;
}

// A cancelled dialog and a vanished window both give an empty name, so no member is touched after
// either.
void FileIEditorExtensions::open(bool import)
{
    const QString name = askForFile(import ? WhatToImport : WhatToOpen, QDir::currentPath(), window());
    if (!name.isEmpty())
        emitToService(SIGNAL(fileOpen(QString, bool)), SLOT(fileOpen(QString, bool)),
                      [&] { emit fileOpen(name, import); });
}

void FileIEditorExtensions::save(bool askForName)
{
    const auto* document = serviceAs<IVarukVoiceData>(memAPI());
    auto* state = serviceAs<IVarukCommandState>(memAPI());
    if (!document || !state)
        return;

    QString name = document->getCurrentFileName();
    // Only a plain Save to a file that has a name and is the user's own skips the overwrite
    // question. Save As asks even if the chosen name is the current one and that file exists.
    const bool toOwnFile = !askForName && !name.isEmpty() && state->isCurrentFileOwn();
    if (askForName || name.isEmpty())
        name = askForSaveName(name, window());

    // The state is held in a local variable, so the command can still be dropped if this object
    // went along with the window during askForSaveName().
    if (toOwnFile || (!name.isEmpty() && mayReplace(name, window())))
        emitToService(SIGNAL(fileSave(QString)), SLOT(fileSave(QString)), [&] { emit fileSave(name); });
    else
        state->dropWaitingCommand();
}
