#pragma once

#include <QMdiSubWindow>

/// The title bar and border around one editor, as large as the editor wants to be. It hides when the editor
/// hides, and deletes itself when the editor is deleted or taken out. Owned by the workspace.
class EditorFrame : public QMdiSubWindow {
public:
    EditorFrame(QWidget* editor, bool staysOnTop);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    const QObject* m_editor;
};
