/*
 * Polls for the active modal dialog with a timer, which keeps firing inside the dialog's own event
 * loop. look() notices a new dialog, actionFor() picks what to do with it, and the action runs
 * from a queued call. Expected dialogs are used up in order; standing actions serve for those that
 * come in between.
 */
#include "tests/support/dialog_script.h"

#include "tests/support/waiting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QListView>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

bool isKnownAs(const QDialog& dialog, const QString& name)
{
    return dialog.objectName() == name || dialog.inherits(qPrintable(name)) || dialog.windowTitle() == name;
}

void cancel(QDialog& dialog)
{
    // A dialog can refuse to close; reject() then ends it.
    if (!dialog.close())
        dialog.reject();
}

} // namespace

DialogScript::DialogScript()
{
    m_timer.callOnTimeout([this] { look(); });
    m_timer.start(2);
}

DialogScript::~DialogScript()
{
    for (const Expected& expected : m_expected)
        ADD_FAILURE() << "This dialog never came: " << qPrintable(expected.dialog);
}

void DialogScript::expect(const QString& dialog, Action action)
{
    m_expected.push_back({dialog, std::move(action)});
}

void DialogScript::expectMessage(const QString& text, QMessageBox::StandardButton answer)
{
    expect("QMessageBox", [text, answer](QDialog& dialog) {
        auto& box = static_cast<QMessageBox&>(dialog);
        EXPECT_TRUE(box.text().contains(text)) << qPrintable(box.text()) << " lacks " << qPrintable(text);
        if (QAbstractButton* button = box.button(answer))
            return button->click();
        ADD_FAILURE() << "No such button in: " << qPrintable(box.text());
        cancel(box);
    });
}

void DialogScript::always(const QString& dialog, Action action)
{
    m_always[dialog] = std::move(action);
}

void DialogScript::look()
{
    // Forgetting hidden dialogs lets the same object be handled again when it is shown anew.
    m_seen.removeIf([](const QPointer<QDialog>& dialog) { return !dialog || !dialog->isVisible(); });
    const QPointer dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || m_seen.contains(dialog))
        return;
    // Noted before the action runs, or the next tick would act on the same dialog again.
    m_seen.append(dialog);

    // Not from the timer's own call: it could not fire again for a dialog that the action opens.
    ++m_running;
    // The action is picked here, after the count went up, so isDone() cannot be true between
    // leaving the queue and running. The dialog may be gone by the time of the call; the count
    // must drop even then.
    const auto act = [this, dialog, action = actionFor(*dialog)] {
        if (dialog)
            action(*dialog);
        --m_running;
    };
    QMetaObject::invokeMethod(&m_timer, act, Qt::QueuedConnection);
}

DialogScript::Action DialogScript::actionFor(const QDialog& dialog)
{
    // Only the front of the queue is compared, so a dialog that comes too early is not matched
    // with its later entry.
    if (!m_expected.empty() && isKnownAs(dialog, m_expected.front().dialog)) {
        Action action = std::move(m_expected.front().action);
        m_expected.pop_front();
        return action;
    }
    for (const auto& [name, action] : m_always) {
        if (isKnownAs(dialog, name))
            return action;
    }
    const auto* box = qobject_cast<const QMessageBox*>(&dialog);
    ADD_FAILURE() << "Unexpected dialog " << dialog.metaObject()->className() << " \""
                  << qPrintable(dialog.windowTitle()) << "\" " << (box ? qPrintable(box->text()) : "");
    return cancel;
}

void expectNothingElided(QDialog& files)
{
    auto* details = files.findChild<QTreeView*>("treeView");
    auto* places = files.findChild<QListView*>("sidebar");
    ASSERT_TRUE(details && places) << "not Qt's own file dialog";
    // Qt's file model loads folders in the background, so events must be delivered before rows
    // appear.
    EXPECT_TRUE(waitUntil([&] {
        deliverEvents();
        return details->model()->rowCount(details->rootIndex()) > 0;
    }));
    // The size hint is public in this base class but protected in QTreeView.
    const QAbstractItemView& detailsView = *details;
    // A column as wide as its widest entry elides nothing.
    for (const int column : {0, 1, 3}) {
        SCOPED_TRACE(column);
        EXPECT_GE(details->header()->sectionSize(column), detailsView.sizeHintForColumn(column));
    }
    EXPECT_GE(places->viewport()->width(), places->sizeHintForColumn(0));
}
