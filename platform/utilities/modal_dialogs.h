#pragma once

#include "platform/system/export.h"

/// Knows the modal dialogs of the process, whose event loops must end before their owners go. GUI thread.
class VARUK_EXPORT TModalDialogObserver {
public:
    /// True while one is open.
    bool moreProcessingNeeded() const;
    /// Answers each as Escape would, and ends one that refuses. Their loops end once control returns to them.
    void cancelAllDialogs();
};
