#pragma once

#include "platform/com/unknown.h"

class IStream;
class QDataStream;
class VarukIMemAPI;

// The service's state in the host's project. A load that fails has changed nothing. The interface mutex must
// not be held: saving the layout takes the memory lock.

/// The preferences, the images of both maps, and the layout of the windows.
HRESULT saveServiceState(VarukIMemAPI& service, QDataStream& stream);
HRESULT loadServiceState(VarukIMemAPI& service, QDataStream& stream);

/// "KZQS", "2000", and the state as a counted block. Saving clears the host's modified flag.
HRESULT saveHostRecord(VarukIMemAPI& service, IStream& stream);
/// Also reads the record of older projects, which has no mark.
HRESULT loadHostRecord(VarukIMemAPI& service, IStream& stream);
