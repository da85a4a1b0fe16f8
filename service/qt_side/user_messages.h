#pragma once

#include <QString>

class IMemAPI;

// What the service says to the user. The boxes run an event loop: GUI thread only, with no lock held.

/// "VARUK RQ Editor"
QString editorCaption();

void showInstallationError(const QString& text);
/// A fault in the front-panel description.
void ShowRemoteError(const QString& caption, const QString& text);
void showFileError(IMemAPI& service, const QString& text);
/// The preset voices that were received could not be written to `path` for the next start.
void showPresetsNotKept(IMemAPI& service, const QString& path);

enum class SaveAnswer { Save, Discard, Cancel };
SaveAnswer askToSaveChanges(IMemAPI& service);
