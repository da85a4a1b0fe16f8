#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>
#include <map>

/// Plays the user in modal dialogs, from inside their event loops. A dialog is known by its object name, its
/// class name or its title. One that was not expected fails the test and is cancelled.
class DialogScript {
public:
    using Action = std::function<void(QDialog&)>;

    DialogScript();
    /// Fails the test if an expected dialog has not come.
    ~DialogScript();

    /// Queues what to do in the next dialog. The action may wait, and may expect further dialogs. If it
    /// leaves the dialog open, that stays the test's business.
    void expect(const QString& dialog, Action action);
    /// Queues the answer to a message box whose text contains `text`.
    void expectMessage(const QString& text, QMessageBox::StandardButton answer = QMessageBox::Ok);
    /// What to do whenever this dialog comes without being the next one expected.
    void always(const QString& dialog, Action action);

    /// True once every expected dialog has come and its action has ended.
    bool isDone() const { return m_expected.empty() && m_running == 0; }

private:
    struct Expected {
        QString dialog;
        Action action;
    };

    void look();
    Action actionFor(const QDialog& dialog);

    QTimer m_timer;
    std::deque<Expected> m_expected;
    std::map<QString, Action> m_always;
    QList<QPointer<QDialog>> m_seen;
    int m_running = 0;
};

/// Fails unless a file dialog that shows a folder with files elides none of their names, sizes and dates,
/// nor the names of the places beside them.
void expectNothingElided(QDialog& files);
