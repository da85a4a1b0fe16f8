/*
 * Drives the hosted editor through file commands, dialogs, windows and key presses, with standing
 * answers for the message boxes and file dialogs that come up on the way. The constructor installs
 * those answers before it receives the presets and saves, since either may already ask something.
 * The methods that start a command or open a dialog then wait, running events, until it is over.
 */
#include "tests/system/busy_editor.h"

#include "interfaces/editor_windows.h"
#include "platform/memapi/mem_proxy.h"
#include "tests/support/waiting.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The first entry whose text occurs in the box decides. A question that is not listed fails the
// test, and the box is closed so that it does not block the run.
void agree(QDialog& dialog)
{
    const auto& box = static_cast<QMessageBox&>(dialog);
    const std::pair<const char*, QMessageBox::StandardButton> answers[] = {
        {"Save the modified", QMessageBox::No},
        {"Overwrite", QMessageBox::Yes},
        {"Replace", QMessageBox::Yes},
        // A transfer that was stopped or cancelled still has the instrument's answers on their way, and a
        // reception started meanwhile may meet one of its blocks out of order. It ends, and the next one
        // works.
        {"Bulk Data Number Error!", QMessageBox::Ok},
    };
    for (const auto& [text, button] : answers) {
        if (box.text().contains(text))
            return box.button(button)->click();
    }
    ADD_FAILURE() << qPrintable(box.text());
    dialog.close();
}

} // namespace

BusyEditor::BusyEditor(std::function<void(ByteView)> surfaceListener)
    : HostedPanels(std::move(surfaceListener))
{
    dialogs.always("QMessageBox", agree);
    dialogs.always("QFileDialog", [this](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText(document);
        dialog.accept();
    });
    receivePresets();
    runFileCommand("Save");
}

void BusyEditor::runFileCommand(const QString& item)
{
    choose(item);
    ASSERT_TRUE(waitUntil([this] {
        // The command counts as done when no object of this class is left beside the workspace.
        return std::ranges::none_of(workspace().parent()->children(), [](const QObject* object) {
            return object->inherits("FileIEditorExtensions");
        });
    }));
}

void BusyEditor::glanceAt(int command)
{
    // Expected before the dialog is opened, as it may be up and waiting for its answer before
    // openEditor() returns.
    dialogs.expect("QDialog", [](QDialog& dialog) { dialog.reject(); });
    openEditor(&services(), WindowGuid::Dialogs, command);
    ASSERT_TRUE(waitUntil([this] { return dialogs.isDone(); }));
}

void BusyEditor::closeWindows()
{
    // The list is a copy, so windows can close during the loop.
    for (QMdiSubWindow* frame : workspace().subWindowList())
        frame->close();
    deliverEvents();
}

void BusyEditor::edit(unsigned n, Qt::Key key)
{
    // Without an active panel, the controls of the whole workspace are candidates.
    const QWidget* panel = activePanel();
    QList<QWidget*> controls = (panel ? panel : &workspace())->findChildren<QWidget*>();
    controls.removeIf(
        [](QWidget* widget) { return !widget->isVisible() || !dynamic_cast<TMemProxy*>(widget); });
    // With three controls, an n of 7 picks index 1, the second. The check also keeps the remainder
    // from dividing by zero.
    if (!controls.isEmpty())
        QTest::keyClick(controls[n % controls.size()], key);
}
