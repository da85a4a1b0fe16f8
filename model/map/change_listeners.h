#pragma once

#include "model/midi/address.h"

class CPrmCtrl;
class QString;

/// Is woken when CPrmCtrl::GetChangedParam() has something new to give.
class ChangeAlert {
public:
    virtual ~ChangeAlert() = default;

    /// On the thread that made the change, in the middle of it: wake another thread and return.
    virtual void alert() = 0;
};

/// What the multi map tells the front panel, on the thread that made the change. It may call back into
/// the map.
class SurfaceObserver {
public:
    virtual ~SurfaceObserver() = default;

    /// A parameter was stored for transmission, and not quietly. `value` is its stored data as one number.
    virtual void OnParamChanged(const PRM_ADDRESS& parameter, int value) = 0;
    virtual void SetMuteLed(int part, bool muted) = 0;
    virtual void SetSoloLed(int part, bool soloed) = 0;
    /// The whole multi, or the front panel's port, is new.
    virtual void refreshAll() = 0;
};

/// Starts the front panel at the end of every load of the multi map, before anything else is done with
/// it.
class SurfaceStarter {
public:
    virtual ~SurfaceStarter() = default;

    /// `folder` holds the front-panel descriptions. The load succeeds whatever becomes of the front panel.
    virtual void startSurface(CPrmCtrl& multiMap, const QString& folder) = 0;
};
