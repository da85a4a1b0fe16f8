#pragma once

#include "hostbridge/storage/layout_stream.h"

#include <QPointer>
#include <QWidget>

class CompIVDInitialise;
class IEditorExtensions;
class Workspace;

/// The editors that add-ons have created and that still exist. They are deleted under the memory lock, so
/// that neither incoming MIDI nor a thread that saves the project meets half of one. GUI thread, except for
/// shownLayout().
class EditorTable : public QObject {
public:
    EditorTable(CompIVDInitialise& owner, QObject* parent);

    /// Null while the page has no user interface.
    Workspace* workspace() const;
    void setWorkspace(Workspace* workspace);

    /// Of several editors with one key, the first is the one that is found.
    void add(QWidget* editor, const EditorKey& key);
    QWidget* find(const EditorKey& key) const;
    /// Deletes the editor later. It is not found any more.
    void retire(QWidget* editor);
    void deleteAll();

    /// The windows in the workspace that belong in a saved layout. Any thread; takes the memory lock.
    Layout shownLayout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Editor {
        QWidget* widget;
        EditorKey key;
        bool retired = false;
        /// It was asked to close while that would delete it.
        bool closing = false;
    };

    /// What other threads may know of a window: they must not ask the widget.
    struct ShownWindow {
        IEditorExtensions* extensions;
        int index;
        QRect geometry;
        unsigned state;
    };

    static std::optional<LayoutEntry> entryFor(const ShownWindow& window);

    Editor* entryOf(const QObject* widget);
    void deleteEditor(QObject* editor);
    void createdEditorsDestroyedHandler(QObject* editor);
    void noteShownWindows();

    CompIVDInitialise& m_owner;
    QPointer<QWidget> m_workspace;
    std::vector<Editor> m_editors;
    /// Guarded by the memory lock.
    std::vector<ShownWindow> m_shownWindows;
};

/// The editor's own extensions or, for a scroll area, those of its contents. Null if it has none.
IEditorExtensions* extensionsOf(QWidget* editor);
