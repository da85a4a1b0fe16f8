#pragma once

#include "platform/system/export.h"

#include <QStringList>

class QDir;
class QWidget;

namespace NS_Utilities {

/// True on the GUI thread.
VARUK_EXPORT bool mainThreadRunning();

/// Sleeps; no events are processed meanwhile.
VARUK_EXPORT void milisecondDelay(int milliseconds);

/// Appends the folder's files in the folder's own order, as whole paths or as bare names.
VARUK_EXPORT void enumDirectory(const QDir& folder, QStringList& files, bool wholePaths);

/// Opens a document of the given folder in the user's viewer, or says under `title` why it cannot.
VARUK_EXPORT void ShowHelpDocumentation(const QString& title, QWidget* parent, const QString& document,
                                        const QString& folder);

/// Closes the open menus and other pop-ups. False if one of them refuses.
VARUK_EXPORT bool cancelPopupWidgets();

/// The mouse buttons and modifier keys that are held, as a set of the bits below.
using ButtonState = int;
inline constexpr ButtonState LeftButton = 0x001;
inline constexpr ButtonState RightButton = 0x002;
inline constexpr ButtonState MidButton = 0x004;
inline constexpr ButtonState ShiftButton = 0x100;
inline constexpr ButtonState ControlButton = 0x200;
inline constexpr ButtonState AltButton = 0x400;

VARUK_EXPORT ButtonState buttonState(Qt::KeyboardModifiers keys, Qt::MouseButtons buttons = {});

/// The modifier keys as of the last input event.
VARUK_EXPORT ButtonState modifierState();

} // namespace NS_Utilities
