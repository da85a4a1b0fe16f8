/*
 * Opens the windows of add-ons and runs their commands. The open() overloads choose add-ons and
 * commands, readCommand() turns an add-on's record into a Command, and openCommand() finds or
 * creates the widget, then executes or presents it. Widgets are created under the memory lock
 * unless the command declines it, and the lock is released before anything that may wait for the
 * user. The editor table is what ties a widget to its key for later searches.
 */
#include "hostbridge/ui/command_opener.h"

#include "hostbridge/component/component.h"
#include "hostbridge/identity.h"
#include "hostbridge/ui/editor_table.h"
#include "hostbridge/ui/workspace.h"
#include "platform/appserver/app_server.h"
#include "platform/memapi/mem_api.h"
#include "platform/utilities/message_box.h"
#include "platform/utilities/utilities.h"

#include <QCoreApplication>

namespace {

constexpr int IndexMask = 0x3FFF;
constexpr char EditorFontFamily[] = "Arial";
constexpr int EditorFontPoints = 8;

} // namespace

CommandOpener::CommandOpener(CompIVDInitialise& owner, EditorTable& editors)
    : m_owner(owner)
    , m_editors(editors)
{
}

QWidget* CommandOpener::open(const TAddOnDescriptor& descriptor, int index, const OpenOptions& options)
{
    if (!m_owner.memory())
        return nullptr;
    // Opening a further command can destroy a window opened before it, for example as a sibling.
    // The pointer then turns null instead of dangling.
    QPointer<QWidget> last;
    const int count = descriptor.addOn->GetCommandCount(nullptr);
    for (int candidate = 1; candidate <= count; ++candidate) {
        // Commands count from 1. StartUpCommands goes through the whole range, and the flag test
        // below picks those to open.
        if (index != StartUpCommands && candidate != index)
            continue;
        const auto command = readCommand(*descriptor.addOn, candidate, options.description);
        if (!command || (index == StartUpCommands && !command->has(CommandFlag::OpenAtStart))
            || (options.windowsOnly && command->has(CommandFlag::Execute)))
            continue;
        if (QWidget* editor = openCommand(*command, options))
            last = editor;
    }
    return last;
}

QWidget* CommandOpener::open(const QUuid& guid, int index, const OpenOptions& options)
{
    QPointer<QWidget> last;
    for (const TAddOnDescriptor& descriptor : m_owner.addOns()) {
        if (!guid.isNull() && descriptor.guid != guid)
            continue;
        // A null GUID stands for every add-on, and the index is then ignored in favour of the
        // start-up commands.
        if (QWidget* editor = open(descriptor, guid.isNull() ? StartUpCommands : index, options))
            last = editor;
    }
    return last;
}

void CommandOpener::close(QWidget& editor)
{
    const MemoryLock lock(m_owner.memory());
    // If the popups cannot be cancelled, the editor stays open.
    if (!NS_Utilities::cancelPopupWidgets())
        return;
    CAppServer::PrepareForBusyAction();
    editor.close();
}

std::optional<CommandOpener::Command> CommandOpener::readCommand(IGenericEditorPluginInterface& addOn,
                                                                 int index, Description kind)
{
    CommandRecord record = describeCommand(addOn, index, kind);
    if (!record)
        return std::nullopt;
    IGenericEditorPluginInterface* handler = record->handler ? record->handler : &addOn;
    // The record is released on return, and this makes the handler the one to release it, even if
    // another add-on supplied it.
    record.get_deleter().addOn = handler;
    // The record may redirect the command: with index 5 and an editorIndex of 2 the window's key
    // has index 2, and with 0 it has 5. The mask keeps the low 14 bits, so 0x4005 also gives 5.
    return Command{.handler = handler,
                   .index = index,
                   .key = {record->editorIndex > 0 ? record->editorIndex : index & IndexMask, record->guid},
                   .openedIndex = record->openedIndex != 0 ? record->openedIndex : index & IndexMask,
                   .caption = record->caption.isEmpty() ? QString(ProductTitle) : record->caption,
                   .flags = record->flags};
}

QWidget* CommandOpener::openCommand(const Command& command, const OpenOptions& options)
{
    MemoryLock lock(command.has(CommandFlag::NoLock) ? nullptr : m_owner.memory());
    // Siblings are closed before the search and the quota check, so both see the state without
    // them.
    if (command.has(CommandFlag::CloseSiblings))
        closeSiblings(command, options.description);
    if (!command.has(CommandFlag::Execute) && !command.has(CommandFlag::NoLock))
        CAppServer::PrepareForBusyAction();

    // A command without the single-instance flag does not look for an open window and gets a new
    // one.
    QPointer<QWidget> editor =
        command.has(CommandFlag::SingleInstance) ? m_editors.find(command.key) : nullptr;
    // Without a workspace nothing is created, though a window that is already open can still be
    // presented.
    const bool isNew = !editor && m_editors.workspace();
    const bool exhausted = isNew && !m_quota.allowsAnotherWindow();
    if (isNew && !exhausted)
        editor = create(command);
    // MIDI must flow while a dialog or a message waits for the user.
    lock.release();

    // Being exhausted implies that a workspace was found above, which the message box needs for
    // its parent.
    if (exhausted)
        warnOfQuota(command);
    // Also covers a widget that was destroyed after the lock was released.
    if (!editor)
        return nullptr;
    // A new command widget is executed and retired, so the caller gets null. It is presented like
    // a window if the command allows keeping it and the caller wants it.
    if (isNew && command.has(CommandFlag::Execute)
        && !(command.has(CommandFlag::KeepCommandWidget) && options.wantsWidget)) {
        execute(editor, command);
        return nullptr;
    }
    present(editor, command, options);
    return editor;
}

void CommandOpener::closeSiblings(const Command& command, Description kind)
{
    const int count = command.handler->GetCommandCount(nullptr);
    for (int index = 1; index <= count; ++index) {
        // The command's own index is passed over, so it cannot close its own window as a sibling.
        const CommandRecord record =
            index == command.index ? nullptr : describeCommand(*command.handler, index, kind);
        if (!record)
            continue;
        // Another command may stand for the very window that is wanted.
        const EditorKey key{index, record->guid};
        if (QWidget* sibling = key == command.key ? nullptr : m_editors.find(key))
            close(*sibling);
    }
}

void CommandOpener::warnOfQuota(const Command& command) const
{
    runMessageBox(QMessageBox::Warning, command.caption,
                  QCoreApplication::translate("CUserInterfaceServer",
                                              "No more editor windows can be opened at this time.\n\n"
                                              "Please try closing other windows, and try again."),
                  m_editors.workspace()->parentWidget());
}

QWidget* CommandOpener::create(const Command& command)
{
    // Takes the index from the key, which may differ from the command's own index.
    QWidget* editor = command.handler->CreateEditor(command.key.index, nullptr);
    if (!editor)
        return nullptr;
    editor->setFont(QFont(EditorFontFamily, EditorFontPoints));
    // Must come before the editor is added to the table, or the search would find this very
    // widget. If another one already has the key, the new one keeps its usual behaviour on
    // closing.
    if (command.has(CommandFlag::KeepOnClose) && !m_editors.find(command.key))
        editor->setAttribute(Qt::WA_DeleteOnClose, false);
    m_editors.add(editor, command.key);
    if (IEditorExtensions* extensions = command.handler->GetEditorExtensions(editor, nullptr))
        extensions->EX_setMemAPI(m_owner.memory());

    // A widget that is there to be executed gets no place in the workspace.
    if (command.has(CommandFlag::Execute))
        return editor;
    const bool staysOnTop = command.has(CommandFlag::ToolWindow);
    // An editor that already has a parent is left there. A tool window outside the workspace gets
    // window flags to stay on top instead.
    if (Workspace* workspace = m_editors.workspace(); workspace && !editor->parent())
        workspace->addEditor(editor, staysOnTop);
    else if (staysOnTop)
        editor->setWindowFlags(editor->windowFlags() | Qt::Tool | Qt::WindowStaysOnTopHint);
    return editor;
}

void CommandOpener::execute(QWidget* widget, const Command& command)
{
    // Executing may destroy the widget, and a widget that is gone must not be retired.
    const QPointer<QWidget> alive = widget;
    if (IEditorExtensions* extensions = command.handler->GetEditorExtensions(widget, nullptr))
        extensions->EX_execute();
    if (alive)
        m_editors.retire(widget);
}

void CommandOpener::present(QWidget* editor, const Command& command, const OpenOptions& options)
{
    Workspace* workspace = m_editors.workspace();
    // Placed before it is shown, so the window does not appear elsewhere first.
    if (workspace && options.geometry)
        workspace->setEditorGeometry(editor, *options.geometry);
    // The add-on is told for a reused window as well, and even if the window is not to be
    // activated.
    command.handler->EditorOpened(editor, command.openedIndex);
    if (!options.activate)
        return;
    editor->show();
    if (workspace)
        workspace->activateEditor(editor);
}
