#pragma once

#include <QMdiArea>

#include <vector>

/// The area of the page in which the editors live, each in a frame that shows, hides and goes with it. All
/// operations take and give the editors, not the frames. GUI thread.
class Workspace : public QMdiArea {
    Q_OBJECT

public:
    explicit Workspace(QWidget* parent = nullptr);

    /// Frames an editor that has no parent and shows it where it covers little.
    void addEditor(QWidget* editor, bool staysOnTop);
    /// The editors that are not hidden, from the bottom of the stack to its top.
    std::vector<QWidget*> shownEditors() const;
    QWidget* activeEditor() const;
    /// Raises the editor, gives it the focus and scrolls to it if its title is out of sight.
    void activateEditor(QWidget* editor);

    /// The frame's position, whatever the scrolling, and the editor's own size.
    QRect editorGeometry(const QWidget* editor) const;
    /// A geometry that fills the workspace maximizes the editor.
    void setEditorGeometry(QWidget* editor, const QRect& geometry);

signals:
    /// An editor was moved, resized, shown, hidden or raised.
    void arrangementChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMdiSubWindow* frameOf(const QWidget* editor) const;
    /// To the top, but not above the tool windows.
    void raiseFrame(QMdiSubWindow& frame);
    QPoint scrollPosition() const;
    QPoint freePosition(const QSize& size) const;
    void activateTopEditor();

    /// Shared by the frames. A child made after the viewport, which holds the frames, it is deleted after
    /// them.
    QStyle* m_frameStyle;
};
