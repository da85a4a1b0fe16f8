#pragma once

#include "platform/system/export.h"

#include <QPainter>

namespace NS_Utilities {

/// A painter for a widget's paint event that starts with the widget's colours and font, and scales pictures
/// smoothly where their resolution is not the screen's.
class VARUK_EXPORT HPainter : public QPainter {
public:
    explicit HPainter(QWidget* widget);
};

} // namespace NS_Utilities
