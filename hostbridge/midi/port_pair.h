#pragma once

#include "interfaces/host_midi.h"
#include "platform/com/com_ptr.h"
#include "platform/transport/midi_transport.h"

#include <atomic>
#include <functional>
#include <mutex>

/// One input and one output of the host, through which the memory service talks to the instrument or to its
/// front panel. Owned by the component. Safe from any thread.
class TInputOutput final : public TMIDIProxyInOut, public IMIDIPortAccessor {
public:
    /// Is handed what comes in, and answers S_OK if it took it.
    using Reader = std::function<HRESULT(ByteView message, bool systemExclusive, bool shortMessage)>;

    /// Lists the host's ports and connects none. `component` is only passed to the host.
    TInputOutput(IUnknown* component, IUnknown* host, IVDEventOutput* output, int pairIndex, Reader reader);
    ~TInputOutput() override;

    int deliver(ByteView message, bool systemExclusive, bool shortMessage) override;
    bool send(ByteView message) override;
    QUuid portId(int direction) const override;
    int connectPorts(const PortIds& ports, int pairIndex) override;
    void setPassesChannelMessages(bool passes) override { m_passesChannelMessages = passes; }
    bool passesChannelMessages() const override { return m_passesChannelMessages; }

    QUuid portIdByText(const QString& text, bool output) const override;
    QString portTextById(const QUuid& id) const override;
    int portCount(bool output) const override;
    TSystemMIDIMap portMap(bool output) const override;

    bool listensTo(std::uint32_t port) const;

    /// Lists the ports again. Nothing goes in or out until the next connectPorts().
    void enumerate();
    /// Lists the ports again and connects to the same ones, without a pause in what goes through them.
    void reconnect();

private:
    struct Direction {
        std::vector<MidiPort> ports;
        QUuid id;
        bool connected = false;
        /// 0 while the port is not listed.
        std::atomic<std::uint32_t> number = 0;
    };

    /// Input first.
    void readPortLists();
    void readPorts(Direction& direction);
    void connectPort(Direction& direction, const QUuid& id, int pairIndex);
    HRESULT askHost(PortOperation operation, const QUuid& id, const OLECHAR* nameSuffix, int pairIndex);
    const Direction& direction(bool output) const { return output ? m_out : m_in; }

    IUnknown* const m_component;
    const int m_pairIndex;
    const ComPtr<IVDEventOutput> m_output;
    const ComPtr<IVDPortList> m_portList;
    const ComPtr<IVDPortConnection> m_connection;
    const Reader m_reader;
    std::atomic<bool> m_passesChannelMessages = false;

    /// Guards the directions, and is held while the host connects a port. MIDI flows without it.
    mutable std::recursive_mutex m_mutex;
    Direction m_in;
    Direction m_out;
};
