#pragma once

#include "platform/system/export.h"

class QFileDialog;

namespace NS_Utilities {

/// Widens what Qt's own file dialog would elide: the places and the columns that tell size and date. Widths
/// that the user chose, and that the dialog remembers, are only ever made wider. Does nothing to a native
/// dialog. Call it before the dialog shows.
VARUK_EXPORT void makeRoomForNames(QFileDialog& dialog);

} // namespace NS_Utilities
