#pragma once

#include "model/midi/address.h"

class CMidiFormat;
class CPlugInBoardBlk;

/// What a map's parameter memory uses of the map that owns it: the formats that its template is read with,
/// the boards whose blocks stand in for its own, and where a store is marked and sent. The map outlives it.
class MemoryContext {
public:
    virtual const CMidiFormat& formats() const = 0;
    virtual const CPlugInBoardBlk& plugInBoards() const = 0;
    virtual bool isMultiMap() const = 0;
    /// Marks the address as changed: CPrmCtrl::NotifyParamChanged().
    virtual void markChanged(MidiAddress address) = 0;
    /// Sends a parameter change to the instrument.
    virtual void sendParam(int type, MidiAddress address, ByteView data) = 0;

protected:
    ~MemoryContext() = default;
};
