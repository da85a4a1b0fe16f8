#pragma once

#include <QTemporaryDir>

/// The folder build/<preset>/app. Tests only read it.
QString builtInstallation();

/// An installation that a test may change and write to. While it lives, it is what GetModuleFolder()
/// answers in every library and in child processes.
class TemporaryInstallation {
public:
    enum class Contents {
        Empty,
        Shipped ///< copies of the built installation's data, links to its libraries
    };

    explicit TemporaryInstallation(Contents contents = Contents::Shipped);
    ~TemporaryInstallation();

    QString path() const { return m_folder.path(); }
    QString filePath(const QString& name) const { return m_folder.filePath(name); }

    /// Writes a file, with the folders that lead to it, and returns its whole path.
    QString write(const QString& name, const QByteArray& contents) const;

private:
    QTemporaryDir m_folder;
};
