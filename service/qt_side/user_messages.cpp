#include "service/qt_side/user_messages.h"

#include "platform/memapi/mem_api.h"
#include "platform/system/translation.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMessageBox>
#include <QPointer>

namespace {

QWidget* topLevelWidget(IMemAPI& service)
{
    const QWidget* workspace = service.MAPI_workspace(nullptr);
    return workspace ? workspace->window() : nullptr;
}

// On the heap, because the host may close the parent, and the box with it, while the box is open.
int runBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
           QMessageBox::StandardButtons buttons, QWidget* parent)
{
    const QPointer box = new QMessageBox(icon, caption, text, buttons, parent);
    const int answer = box->exec();
    delete box;
    return answer;
}

} // namespace

QString editorCaption()
{
    return translated("VARUK RQ Editor");
}

void showInstallationError(const QString& text)
{
    runBox(QMessageBox::Critical, translated("VARUK RQ Zentrova"), text, QMessageBox::Ok, nullptr);
}

void ShowRemoteError(const QString& caption, const QString& text)
{
    runBox(QMessageBox::Warning, caption, text, QMessageBox::Ok, nullptr);
}

void showFileError(IMemAPI& service, const QString& text)
{
    runBox(QMessageBox::Information, editorCaption(), text, QMessageBox::Ok, topLevelWidget(service));
}

SaveAnswer askToSaveChanges(IMemAPI& service)
{
    switch (runBox(QMessageBox::Warning, translated("Save Zentrova Information"),
                   translated("Save the modified Multi-Part data?"),
                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, topLevelWidget(service))) {
    case QMessageBox::Yes: return SaveAnswer::Save;
    case QMessageBox::No: return SaveAnswer::Discard;
    default: return SaveAnswer::Cancel;
    }
}

WaitCursor::WaitCursor()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QGuiApplication::restoreOverrideCursor();
}
