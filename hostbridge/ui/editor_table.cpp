/*
 * Keeps one list of live editors and a second one of the windows on show, which other threads may
 * read under the memory lock. An event filter on each editor notices closing and takes over
 * deferred deletion, so that deleteEditor() does the work. The destroyed signal then drops the
 * entry and refreshes the second list. The widgets and the first list stay with the GUI thread.
 */
#include "hostbridge/ui/editor_table.h"

#include "hostbridge/component/component.h"
#include "hostbridge/ui/workspace.h"
#include "platform/memapi/mem_api.h"
#include "platform/utilities/utilities.h"

#include <QEvent>
#include <QScrollArea>

#include <algorithm>

EditorTable::EditorTable(CompIVDInitialise& owner, QObject* parent)
    : QObject(parent)
    , m_owner(owner)
{
}

Workspace* EditorTable::workspace() const
{
    // The cast fails for a workspace that is in the middle of deleting its windows.
    return qobject_cast<Workspace*>(m_workspace);
}

void EditorTable::setWorkspace(Workspace* workspace)
{
    if (m_workspace)
        disconnect(m_workspace, nullptr, this, nullptr);
    m_workspace = workspace;
    if (workspace) {
        connect(workspace, &Workspace::arrangementChanged, this, &EditorTable::noteShownWindows);
        connect(workspace, &QObject::destroyed, this, &EditorTable::noteShownWindows);
    }
    noteShownWindows();
}

void EditorTable::add(QWidget* editor, const EditorKey& key)
{
    m_editors.push_back({editor, key});
    connect(editor, &QObject::destroyed, this, &EditorTable::createdEditorsDestroyedHandler);
    editor->installEventFilter(this);
}

QWidget* EditorTable::find(const EditorKey& key) const
{
    const auto found = std::ranges::find_if(m_editors, [&](const Editor& editor) {
        // The toolkit clears the attribute when it schedules the deletion.
        const bool doomed =
            editor.retired || (editor.closing && !editor.widget->testAttribute(Qt::WA_DeleteOnClose));
        return editor.key == key && !doomed;
    });
    return found == m_editors.end() ? nullptr : found->widget;
}

void EditorTable::retire(QWidget* editor)
{
    if (Editor* entry = entryOf(editor))
        entry->retired = true;
    editor->deleteLater();
}

void EditorTable::deleteAll()
{
    // Deleting an editor emits destroyed at once, and the handler removes its entry. The loop ends
    // only because of that, and it reads the last entry afresh each time.
    while (!m_editors.empty())
        deleteEditor(m_editors.back().widget);
}

Layout EditorTable::shownLayout()
{
    if (NS_Utilities::mainThreadRunning())
        noteShownWindows();
    // Held until the layout is complete, so that deleteEditor() cannot remove an editor whose
    // extensions are in use here.
    const MemoryLock lock(m_owner.memory());
    Layout layout;
    for (const ShownWindow& window : m_shownWindows) {
        if (const auto entry = entryFor(window))
            layout.push_back(*entry);
    }
    return layout;
}

bool EditorTable::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::DeferredDelete) {
        // Returning true keeps Qt from handling the event itself and deleting the editor a second
        // time.
        deleteEditor(watched);
        return true;
    }
    // The flag alone does not mean that the editor is going. If it refuses to close,
    // WA_DeleteOnClose stays set and find() still returns it. If it accepts, Qt clears the
    // attribute, and find() passes it over until it is deleted.
    if (Editor* entry = event->type() == QEvent::Close ? entryOf(watched) : nullptr)
        entry->closing |= entry->widget->testAttribute(Qt::WA_DeleteOnClose);
    return false;
}

std::optional<LayoutEntry> EditorTable::entryFor(const ShownWindow& window)
{
    IGenericEditorPluginInterface* addOn = nullptr;
    if (window.extensions->EX_getAddOn(&addOn) != S_OK || !addOn)
        return std::nullopt;
    const CommandRecord plain = describeCommand(*addOn, window.index, Description::Plain);
    if (!plain || plain->flags.testFlag(CommandFlag::Execute))
        return std::nullopt;
    const CommandRecord extended = describeCommand(*addOn, window.index, Description::Extended);
    if (!extended)
        return std::nullopt;

    LayoutEntry entry{EditorKey{window.index, extended->guid}.toText(), window.geometry, {}, window.state};
    window.extensions->savePrivateData(entry.privateData);
    return entry;
}

EditorTable::Editor* EditorTable::entryOf(const QObject* widget)
{
    const auto found =
        std::ranges::find_if(m_editors, [&](const Editor& editor) { return editor.widget == widget; });
    return found == m_editors.end() ? nullptr : &*found;
}

void EditorTable::deleteEditor(QObject* editor)
{
    IMemAPI* memory = m_owner.memory();
    // The destroyed handler runs within this scope and locks again through noteShownWindows(), so
    // the lock has to allow nesting on one thread.
    const MemoryLock lock(memory);
    memory->MAPI_suspendNotifications(true);
    delete editor;
    memory->MAPI_suspendNotifications(false);
}

void EditorTable::createdEditorsDestroyedHandler(QObject* editor)
{
    // Removed first, so that noteShownWindows() finds no entry for the dying editor and skips it
    // even if the workspace still lists it.
    std::erase_if(m_editors, [&](const Editor& entry) { return entry.widget == editor; });
    noteShownWindows();
    if (Workspace* area = workspace(); area && !area->activeEditor())
        area->setFocus();
}

void EditorTable::noteShownWindows()
{
    if (!m_owner.memory())
        return;
    std::vector<ShownWindow> windows;
    const Workspace* area = workspace();
    for (QWidget* editor : area ? area->shownEditors() : std::vector<QWidget*>()) {
        const Editor* entry = entryOf(editor);
        if (IEditorExtensions* extensions = entry ? extensionsOf(editor) : nullptr) {
            // The state is that of the window around the editor, without the active flag:
            // maximized and active, 2 + 8 = 10, is noted as 2.
            windows.push_back(
                {extensions, entry->key.index, area->editorGeometry(editor),
                 static_cast<unsigned>(editor->parentWidget()->windowState() & ~Qt::WindowActive)});
        }
    }
    const MemoryLock lock(m_owner.memory());
    m_shownWindows = std::move(windows);
}

IEditorExtensions* extensionsOf(QWidget* editor)
{
    // Both casts accept null, so a null editor or an empty scroll area gives null.
    const auto* area = qobject_cast<QScrollArea*>(editor);
    return dynamic_cast<IEditorExtensions*>(area ? area->widget() : editor);
}
