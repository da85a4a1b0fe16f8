#pragma once

#include "model/midi/address.h"

/// Is woken when CPrmCtrl::GetChangedParam() has something new to give.
class ChangeAlert {
public:
    virtual ~ChangeAlert() = default;

    /// On the thread that made the change, in the middle of it: wake another thread and return.
    virtual void alert() = 0;
};

/// What the multi map tells the control surface, on the thread that made the change. It may call back into
/// the map.
class SurfaceObserver {
public:
    virtual ~SurfaceObserver() = default;

    /// A parameter was stored for transmission, and not quietly. `value` is its stored data as one number.
    virtual void OnParamChanged(const PRM_ADDRESS& parameter, int value) = 0;
    virtual void SetMuteLed(int part, bool muted) = 0;
    virtual void SetSoloLed(int part, bool soloed) = 0;
    /// The whole multi, or the surface's port, is new.
    virtual void refreshAll() = 0;
};
