#pragma once

#include "interfaces/add_on_interface.h"
#include "platform/com/com_ptr.h"

#include <QDir>

#include <memory>
#include <vector>

/// A loaded add-on. Owned by the component.
struct TAddOnDescriptor {
    /// Null until the menus are built. GUI thread.
    QUuid guid;
    ComPtr<IGenericEditorPluginInterface> addOn;
    QDir folder;
};

/// The add-ons among the folder's libraries, by name without regard to case. Other libraries, broken ones
/// too, are passed over.
std::vector<TAddOnDescriptor> discoverAddOns(const QString& folder);

/// Hands a record back to the add-on.
struct CommandRecordDeleter {
    IGenericEditorPluginInterface* addOn = nullptr;

    void operator()(COMMAND_DESC* record) const { addOn->FreeCommandDescription(record); }
};

using CommandRecord = std::unique_ptr<COMMAND_DESC, CommandRecordDeleter>;

enum class Description { Plain, Extended };

/// Null if the add-on does not describe the command.
CommandRecord describeCommand(IGenericEditorPluginInterface& addOn, int index, Description kind);
