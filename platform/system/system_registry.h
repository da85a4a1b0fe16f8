#pragma once

#include <QSettings>

enum class RegistryRoot { Classes, LocalMachine };

/// One root of the registry, which is a file in the user's configuration folder. Keys are paths with "\"
/// between their names; the empty value name is a key's default value. Every change is written at once, and
/// answers false if it could not be.
class Registry {
public:
    explicit Registry(RegistryRoot root);

    /// Creates the key if it is missing.
    bool setValue(const QString& key, const QString& name, const QVariant& value);
    /// Invalid if there is none.
    QVariant value(const QString& key, const QString& name = {}) const;
    QStringList subkeys(const QString& key);
    /// With everything below it. False if there is no such key.
    bool deleteKey(const QString& key);

private:
    bool commit();

    QSettings m_file;
};
