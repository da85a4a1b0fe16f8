#pragma once

#include "platform/system/export.h"

class QObject;

namespace NS_Utilities {

/// Lets the owner of a control veto a user's choice. Called on the GUI thread; it may open a dialog.
class VARUK_EXPORT IConfirmUserAction {
public:
    /// 0 lets the choice through.
    virtual int confirmUserAction(QObject* control, int oldPosition, int newPosition) = 0;
    virtual ~IConfirmUserAction() = default;
};

} // namespace NS_Utilities
