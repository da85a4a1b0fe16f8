#pragma once

#include "platform/com/unknown.h"

#include <QVariant>

class IVDPreferences;
class QDataStream;

/// Port ids are kept as text.
namespace PrefKey {
inline constexpr int DeviceNumber = 0;
inline constexpr int InputId = 8;
inline constexpr int OutputId = 9;
inline constexpr int InputName = 11;
inline constexpr int OutputName = 12;
inline constexpr int SurfaceInputId = 512;
inline constexpr int SurfaceOutputId = 513;
inline constexpr int SurfaceInputName = 514;
inline constexpr int SurfaceOutputName = 515;
/// In milliseconds.
inline constexpr int BulkInterval = 516;
inline constexpr int PresetVoicesPresent = 518;
inline constexpr int MidiChannel = 519;
/// The document's file and whether it has changes that the file lacks, as a map; see the service's record.
inline constexpr int DocumentState = 520;
} // namespace PrefKey

/// The editor's preferences, which travel in the host's project. Not reference counted. Safe from any thread.
class VARUK_EXPORT IPrefsQuery {
public:
    /// The value, else the key's default, else an invalid variant.
    virtual QVariant PQ_value(int key) = 0;
    /// Of the instrument's pair.
    virtual QUuid PQ_portGuid(bool output) = 0;
    virtual HRESULT PQ_setValue(int key, const QVariant& value) = 0;
    /// Adds a reference.
    virtual HRESULT PQ_hostPreferences(IVDPreferences** preferences) = 0;
    virtual HRESULT PQ_save(QDataStream& stream) = 0;
    /// A damaged map fails and changes nothing.
    virtual HRESULT PQ_load(QDataStream& stream) = 0;
    virtual HRESULT PQ_saveLayout(QDataStream& stream) = 0;
    virtual HRESULT PQ_loadLayout(QDataStream& stream) = 0;
    virtual ~IPrefsQuery() = default;
};
