#include "service/qt_side/user_messages.h"

#include "platform/memapi/mem_api.h"
#include "platform/system/translation.h"
#include "platform/utilities/message_box.h"

#include <QDir>
#include <QMdiArea>

namespace {

QWidget* topLevelWidget(IMemAPI& service)
{
    const QWidget* workspace = service.MAPI_workspace(nullptr);
    return workspace ? workspace->window() : nullptr;
}

} // namespace

QString editorCaption()
{
    return translated("VARUK RQ Editor");
}

void showInstallationError(const QString& text)
{
    runMessageBox(QMessageBox::Critical, translated("VARUK RQ Zentrova"), text, nullptr);
}

void ShowRemoteError(const QString& caption, const QString& text)
{
    runMessageBox(QMessageBox::Warning, caption, text, nullptr);
}

void showFileError(IMemAPI& service, const QString& text)
{
    runMessageBox(QMessageBox::Information, editorCaption(), text, topLevelWidget(service));
}

void showPresetsNotKept(IMemAPI& service, const QString& path)
{
    runMessageBox(
        QMessageBox::Warning, editorCaption(),
        translated("The preset voices could not be kept in\n%1\n\nThe editor will ask for them again at its "
                   "next start.")
            .arg(QDir::toNativeSeparators(path)),
        topLevelWidget(service));
}

SaveAnswer askToSaveChanges(IMemAPI& service)
{
    switch (runMessageBox(QMessageBox::Warning, translated("Save Zentrova Information"),
                          translated("Save the modified Multi-Part data?"), topLevelWidget(service),
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes: return SaveAnswer::Save;
    case QMessageBox::No: return SaveAnswer::Discard;
    default: return SaveAnswer::Cancel;
    }
}
