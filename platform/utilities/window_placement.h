#pragma once

#include "platform/system/export.h"

#include <QRect>

namespace NS_Utilities {

/// Where a window goes that asks for `wanted` on `area`: as large as it asks but no larger than the area, and
/// moved as little as it takes to lie inside it. Both rectangles include the window's frame.
VARUK_EXPORT QRect fittedInto(const QRect& wanted, const QRect& area);

/// From now on every window and dialog of the process lies inside its screen's available area when it first
/// shows, frame and all; one that cannot be resized is only moved. A message box is also made wide enough
/// for its caption. Call it once the application object exists; again does nothing. GUI thread.
VARUK_EXPORT void keepWindowsOnScreen();

} // namespace NS_Utilities
