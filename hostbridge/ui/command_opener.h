#pragma once

#include "hostbridge/add_ons.h"
#include "hostbridge/storage/layout_stream.h"
#include "hostbridge/ui/handle_quota.h"

class CompIVDInitialise;
class EditorTable;

struct OpenOptions {
    Description description = Description::Plain;
    std::optional<QRect> geometry = std::nullopt;
    bool activate = true;
    /// The caller will run a command with CommandFlag::KeepCommandWidget itself.
    bool wantsWidget = false;
    /// Commands that run are passed over: a stored layout must not be able to start one.
    bool windowsOnly = false;
};

/// Opens an add-on's windows and runs its commands, as their records ask. GUI thread.
class CommandOpener {
public:
    /// The index that stands for every command with CommandFlag::OpenAtStart.
    static constexpr int StartUpCommands = 0;

    CommandOpener(CompIVDInitialise& owner, EditorTable& editors);

    /// The last window that was opened or found. Null for a command that has run.
    QWidget* open(const TAddOnDescriptor& descriptor, int index, const OpenOptions& options);
    /// The null GUID stands for the start-up commands of every add-on.
    QWidget* open(const QUuid& guid, int index, const OpenOptions& options);

    /// Closes one editor, unless a pop-up refuses to give way.
    void close(QWidget& editor);

private:
    /// What is kept of a record, which goes back to the add-on before anything opens.
    struct Command {
        IGenericEditorPluginInterface* handler;
        int index;
        EditorKey key;
        int openedIndex;
        QString caption;
        CommandFlags flags;

        bool has(CommandFlag flag) const { return flags.testFlag(flag); }
    };

    static std::optional<Command> readCommand(IGenericEditorPluginInterface& addOn, int index,
                                              Description kind);

    QWidget* openCommand(const Command& command, const OpenOptions& options);
    void closeSiblings(const Command& command, Description kind);
    void warnOfQuota(const Command& command) const;
    QWidget* create(const Command& command);
    void execute(QWidget* widget, const Command& command);
    void present(QWidget* editor, const Command& command, const OpenOptions& options);

    CompIVDInitialise& m_owner;
    EditorTable& m_editors;
    HandleQuota m_quota;
};
