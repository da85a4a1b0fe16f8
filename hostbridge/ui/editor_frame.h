#pragma once

#include <QMdiSubWindow>

/// The title bar and border around one editor, as large as the editor wants to be. It hides when the editor
/// hides, and deletes itself when the editor is deleted or taken out. Owned by the workspace.
class EditorFrame : public QMdiSubWindow {
public:
    /// The style comes from newStyle(), and outlives the frame; all frames can share one.
    EditorFrame(QWidget* editor, bool staysOnTop, QStyle& style);

    /// The frames' look, which holds nothing of any one frame.
    static QStyle* newStyle(QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;
    /// Hidden, or with its editor hidden, the frame leaves the focus where it is, and the workspace gives it
    /// to the window on top. Qt would walk the main window's focus chain, which holds the controls of every
    /// open window, for a control that can only lie in this frame.
    bool focusNextPrevChild(bool next) override;

private:
    const QObject* m_editor;
};
