#pragma once

#include "hostbridge/add_ons.h"

#include <QMenu>
#include <QPointer>

#include <map>
#include <span>

class QMenuBar;

/// The page's popup menus by their text, "&" included. Paths that use the same text share the menu.
/// GUI thread.
class MenuRegistry {
public:
    struct Entry {
        QPointer<QMenu> menu;
        int id = -1;
        bool inserted = false;
    };

    MenuRegistry() = default;
    MenuRegistry(const MenuRegistry&) = delete;
    MenuRegistry& operator=(const MenuRegistry&) = delete;
    ~MenuRegistry();

    /// Deletes all menus. New ones become children of `parent` and go into `menuBar`; both may be null.
    void reset(QMenuBar* menuBar, QWidget* parent);

    /// Creates the menu if it is missing, and sets its id.
    Entry& menuEntryWithId(const QString& name, int id);
    Entry& menuEntry(const QString& name) { return menuEntryWithId(name, -1); }
    QMenu* menuById(int id) const;

    /// Adds the record's item, with the menus that lead to it. Null if its path names no item.
    QAction* addItem(const COMMAND_DESC& record);

private:
    QPointer<QWidget> m_menuBar;
    QPointer<QWidget> m_parent;
    std::map<QString, Entry> m_entries;
};

/// Passes the choice of a menu item on, with the keys that were held. Owned by the item.
class TSlotRouter : public QObject {
    Q_OBJECT

public:
    TSlotRouter(int index, TAddOnDescriptor& descriptor, QAction& item);

public slots:
    void menuActionRouter();

signals:
    void trigger_editor_helper(int index, TAddOnDescriptor* desc, int modifierFlags);

private:
    int m_index;
    TAddOnDescriptor& m_descriptor;
};

/// Gives every command with a menu path its item, in the order of the sort keys, and every descriptor its
/// add-on's GUID. Returns the items' routers. `memory` may be null.
std::vector<TSlotRouter*> buildCommandMenus(std::span<TAddOnDescriptor> addOns, IMemAPI* memory,
                                            MenuRegistry& menus);
