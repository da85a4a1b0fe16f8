#pragma once

#include "platform/transport/midi_output.h"

#include <QMap>
#include <QString>
#include <QUuid>

namespace PortDirection {
inline constexpr int Input = 0;
inline constexpr int Output = 1;
} // namespace PortDirection

/// The two port pairs of the editor.
namespace PortPair {
inline constexpr int Instrument = 0;
inline constexpr int Surface = 1;
inline constexpr int Count = 2;
} // namespace PortPair

/// The identifiers of a pair's two ports. A null one means none.
struct PortIds {
    QUuid input;
    QUuid output;
};

class VARUK_EXPORT TMIDIReaderRefConInterface {
public:
    /// Hands one incoming message to the reader. Returns its length if it was taken, else 0.
    virtual int deliver(ByteView message, bool systemExclusive, bool shortMessage) = 0;

protected:
    ~TMIDIReaderRefConInterface() = default;
};

/// One input and one output port of the host, used together.
class VARUK_EXPORT TMIDIProxyInOut : public TMIDIReaderRefConInterface, public MidiOutput {
public:
    /// The port chosen for a PortDirection, whether it is there or not.
    virtual QUuid portId(int direction) const = 0;
    virtual int connectPorts(const PortIds& ports, int pairIndex) = 0;
    /// Unless set, only system exclusive comes in.
    virtual void setPassesChannelMessages(bool passes) = 0;
    virtual bool passesChannelMessages() const = 0;

    PortIds portIds() const { return {portId(PortDirection::Input), portId(PortDirection::Output)}; }
};

/// The text of each port, which is "number;name", by its identifier.
using TSystemMIDIMap = QMap<QUuid, QString>;

/// The host's ports as a pair last saw them. Found by a dynamic cast of the pair.
class VARUK_EXPORT IMIDIPortAccessor {
public:
    virtual ~IMIDIPortAccessor() = default;

    virtual QUuid portIdByText(const QString& text, bool output) const = 0;
    virtual QString portTextById(const QUuid& id) const = 0;
    virtual int portCount(bool output) const = 0;
    virtual TSystemMIDIMap portMap(bool output) const = 0;
};

struct MidiPort {
    /// The host's number for the port in this run; never 0.
    std::uint32_t number = 0;
    QUuid id;
    QString name;

    bool operator==(const MidiPort&) const = default;
};

class VARUK_EXPORT TMIDITransport {
public:
    /// The ports of one direction by rising number, none without an accessor. Each name carries the tag of
    /// its direction.
    static std::vector<MidiPort> MIDIPorts(const IMIDIPortAccessor* accessor, bool output);

    /// A listed name as it is shown to the user.
    static QString withoutDirectionTag(QString name);
};
