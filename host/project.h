#pragma once

#include <QString>

#include <memory>

class EditorPlugin;
class QLockFile;

/// The file in which the host keeps the editor's stream. GUI thread.
///
/// A host holds its project while it runs, by a lock file beside it ("song.varuk.lock"), so that no second
/// host saves over what the first keeps. A lock whose process is gone, as after a kill, is taken over. Where
/// the project is reached through links, the lock lies beside the file at their end, which is the one that
/// is written: hosts on a link and on its file exclude each other.
class Project {
public:
    enum class Saved { Yes, Failed, OpenElsewhere, LinksWithoutEnd };

    /// The lock file that another host holds, and what it says of its maker: no process where it names
    /// nobody.
    struct Holder {
        QString lockFile;
        qint64 process = 0;
        QString host;
        QString application;
    };

    /// An empty path means the one in the user's data folder.
    Project(EditorPlugin& editor, const QString& path);
    ~Project();

    QString path() const { return m_path; }
    /// Empty for the one in the data folder, which the user never named.
    QString name() const;

    /// Holds the file for this host. False while another host has it open: then nothing here ever writes it.
    /// Where no lock can be made, as in a folder that is missing, the file is taken without one.
    bool claim();
    bool isClaimed() const;

    /// A file that does not exist yet is an empty project. False for one that cannot be read or is damaged;
    /// that file is then protected.
    bool load();
    /// True if save() will not touch the file, because it holds something that could not be loaded.
    bool isProtected() const { return m_protected; }
    bool hasUnsavedChanges() const;

    [[nodiscard]] Saved save();
    /// From here on the project is that file, and the host holds it in place of the one before.
    [[nodiscard]] Saved saveAs(const QString& path);

    /// The lock that made claim() or the last save find the project open elsewhere.
    const Holder& holder() const { return m_holder; }

private:
    EditorPlugin& m_editor;
    QString m_path;
    std::unique_ptr<QLockFile> m_lock; ///< on m_lockedFile, and held where that could be done
    QString m_lockedFile;              ///< m_path with its links followed, when it was locked
    Holder m_holder;
    bool m_protected = false;
    /// The editor counts as saved once it has handed over its stream, even if that never reached the disk.
    bool m_saveFailed = false;
};
