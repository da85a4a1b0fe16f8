/*
 * Builds menus from the add-ons' command records and turns the choice of an item into a signal.
 * buildCommandMenus() collects the records of all add-ons and sorts them together before it adds
 * items, since a menu appears where the first item needs it. Items belong to their menu and
 * routers to their item, so MenuRegistry::reset() deletes the routers as well.
 */
#include "hostbridge/ui/menus.h"

#include "platform/memapi/mem_api.h"
#include "platform/utilities/utilities.h"

#include <QMenuBar>

#include <algorithm>
#include <tuple>

namespace {

struct MenuCommand {
    CommandRecord record;
    TAddOnDescriptor* descriptor;
    int index;
};

bool comesBefore(const MenuCommand& left, const MenuCommand& right)
{
    const auto order = [](const COMMAND_DESC& r) {
        return std::tie(r.menuSortKey, r.itemSortKey, r.menuPath);
    };
    return order(*left.record) < order(*right.record);
}

void collectCommands(TAddOnDescriptor& descriptor, IMemAPI* memory, std::vector<MenuCommand>& commands)
{
    const int count = descriptor.addOn->GetCommandCount(nullptr);
    // Commands count from 1, as index 0 stands for the start-up commands.
    for (int index = 1; index <= count; ++index) {
        CommandRecord record = describeCommand(*descriptor.addOn, index, Description::Extended);
        if (!record)
            continue;
        // Set before the menu path is looked at, so that an add-on whose commands have no menu
        // items still gets its GUID.
        descriptor.guid = record->guid;
        if (memory && record->controlName[0] != '\0')
            memory->MAPI_registerWindowControl(record->controlName, record.get(), record->controlData);
        if (!record->menuPath.isEmpty())
            commands.push_back({std::move(record), &descriptor, index});
    }
}

} // namespace

MenuRegistry::~MenuRegistry()
{
    reset(nullptr, nullptr);
}

void MenuRegistry::reset(QMenuBar* menuBar, QWidget* parent)
{
    // A menu that its parent widget has already deleted is a null QPointer here, and deleting it
    // does nothing.
    for (const auto& [name, entry] : std::exchange(m_entries, {}))
        delete entry.menu;
    m_menuBar = menuBar;
    m_parent = parent;
}

MenuRegistry::Entry& MenuRegistry::menuEntryWithId(const QString& name, int id)
{
    Entry& entry = m_entries[name];
    if (!entry.menu)
        entry = {new QMenu(name, m_parent)};
    // The last caller decides the id. A path of File, Export, Save with menu id 7 gives 7 to both
    // menus, and menuById(7) returns Export, which comes first in the map.
    entry.id = id;
    entry.menu->menuAction()->setData(id);
    return entry;
}

QMenu* MenuRegistry::menuById(int id) const
{
    const auto found = std::ranges::find(m_entries, id, [](const auto& named) { return named.second.id; });
    return found == m_entries.end() ? nullptr : found->second.menu.get();
}

QAction* MenuRegistry::addItem(const COMMAND_DESC& record)
{
    QStringList path = record.menuPath.split(MenuPathSeparator, Qt::SkipEmptyParts);
    if (path.size() < 2)
        return nullptr;
    const QString text = path.takeLast();

    QMenu* menu = nullptr;
    for (const QString& name : path) {
        QWidget* parent = menu ? menu : m_menuBar.get();
        Entry& entry = menuEntryWithId(name, record.menuId);
        // A shared menu is attached at the first place that needs it. With no parent the flag
        // stays false, so a later path can still attach the menu.
        if (parent && !std::exchange(entry.inserted, true))
            parent->addAction(entry.menu->menuAction());
        menu = entry.menu;
    }

    if (record.flags.testFlag(CommandFlag::SeparatorBefore) && !menu->actions().isEmpty())
        menu->addSeparator();
    QAction* item = menu->addAction(text);
    item->setShortcut(record.accelerator);
    item->setData(record.itemId);
    return item;
}

TSlotRouter::TSlotRouter(int index, TAddOnDescriptor& descriptor, QAction& item)
    : QObject(&item)
    , m_index(index)
    , m_descriptor(descriptor)
{
    connect(&item, &QAction::triggered, this, &TSlotRouter::menuActionRouter);
}

void TSlotRouter::menuActionRouter()
{
    emit trigger_editor_helper(m_index, &m_descriptor, NS_Utilities::modifierState());
}

std::vector<TSlotRouter*> buildCommandMenus(std::span<TAddOnDescriptor> addOns, IMemAPI* memory,
                                            MenuRegistry& menus)
{
    std::vector<MenuCommand> commands;
    for (TAddOnDescriptor& descriptor : addOns)
        collectCommands(descriptor, memory, commands);
    std::stable_sort(commands.begin(), commands.end(), comesBefore);

    std::vector<TSlotRouter*> routers;
    for (const MenuCommand& command : commands) {
        // The router keeps a reference to the descriptor, so the descriptors must stay at their
        // addresses while the menus exist.
        if (QAction* item = menus.addItem(*command.record))
            routers.push_back(new TSlotRouter(command.index, *command.descriptor, *item));
    }
    return routers;
}
