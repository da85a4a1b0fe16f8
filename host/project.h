#pragma once

#include <QString>

class EditorPlugin;

/// The file in which the host keeps the editor's stream. GUI thread.
class Project {
public:
    /// An empty path means the one in the user's data folder.
    Project(EditorPlugin& editor, const QString& path);

    QString path() const { return m_path; }
    /// Empty for the one in the data folder, which the user never named.
    QString name() const;

    /// A file that does not exist yet is an empty project. False for one that cannot be read or is damaged;
    /// that file is then protected.
    bool load();
    /// True if save() will not touch the file, because it holds something that could not be loaded.
    bool isProtected() const { return m_protected; }
    bool hasUnsavedChanges() const;

    [[nodiscard]] bool save();
    /// From here on the project is that file.
    [[nodiscard]] bool saveAs(const QString& path);

private:
    EditorPlugin& m_editor;
    QString m_path;
    bool m_protected = false;
    /// The editor counts as saved once it has handed over its stream, even if that never reached the disk.
    bool m_saveFailed = false;
};
