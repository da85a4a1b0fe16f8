/*
 * Maps keys and value names onto the groups and entries of one INI file. The constructor opens the
 * root's group and leaves it open, so later paths are relative to it. Both kinds of change end in
 * commit().
 */
#include "platform/system/system_registry.h"

#include <QStandardPaths>

namespace {

QString groupPath(QString key)
{
    return key.replace('\\', '/');
}

QString valuePath(const QString& key, const QString& name)
{
    return groupPath(key) + '/' + (name.isEmpty() ? "Default" : name);
}

} // namespace

Registry::Registry(RegistryRoot root)
    : m_file(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Halvex/registry.ini",
             QSettings::IniFormat)
{
    m_file.beginGroup(root == RegistryRoot::Classes ? "HKEY_CLASSES_ROOT" : "HKEY_LOCAL_MACHINE");
}

bool Registry::setValue(const QString& key, const QString& name, const QVariant& value)
{
    m_file.setValue(valuePath(key, name), value);
    return commit();
}

QVariant Registry::value(const QString& key, const QString& name) const
{
    return m_file.value(valuePath(key, name));
}

QStringList Registry::subkeys(const QString& key)
{
    // The endGroup() below must match this, or every later path would be looked up inside this
    // key.
    m_file.beginGroup(groupPath(key));
    QStringList names = m_file.childGroups();
    m_file.endGroup();
    return names;
}

bool Registry::deleteKey(const QString& key)
{
    m_file.beginGroup(groupPath(key));
    // allKeys() also lists what lies in groups further down, so a key that holds only subkeys with
    // values counts as existing.
    const bool exists = !m_file.allKeys().isEmpty();
    m_file.endGroup();
    if (!exists)
        return false;
    m_file.remove(groupPath(key));
    return commit();
}

bool Registry::commit()
{
    m_file.sync();
    return m_file.status() != QSettings::AccessError;
}
