/*
 * Stands in for the surroundings of a rig: MIDI ports, preferences and client services, all kept
 * in memory. Ports record what is sent and pass it to an optional peer, preferences keep values
 * that can be written to a stream and read back, and client services look editors up in a prepared
 * table while noting the requests. The ports and the preference tables guard their data with a
 * mutex.
 */
#include "tests/support/rig_surroundings.h"

#include <QDataStream>

#include <cstring>

RecordingPorts::RecordingPorts(std::function<void(ByteView)> peer)
    : m_peer(std::move(peer))
{
}

std::vector<Bytes> RecordingPorts::takeSent()
{
    const std::lock_guard lock(m_mutex);
    // The exchange empties the record under the same lock, so each message is handed out once and
    // none is lost between reading and clearing.
    return std::exchange(m_sent, {});
}

bool RecordingPorts::send(ByteView message)
{
    {
        const std::lock_guard lock(m_mutex);
        // Until connectPorts() has chosen the available output, a message is refused, and neither
        // recorded nor passed on.
        if (m_connected.output != available.output)
            return false;
        m_sent.push_back(toBytes(message));
    }
    // The lock is released by now, so the peer may call back into takeSent() or portId() without a
    // deadlock. The message is already recorded when the peer sees it.
    if (m_peer)
        m_peer(message);
    return true;
}

QUuid RecordingPorts::portId(int direction) const
{
    const std::lock_guard lock(m_mutex);
    return direction == PortDirection::Output ? m_connected.output : m_connected.input;
}

int RecordingPorts::connectPorts(const PortIds& ports, int)
{
    const std::lock_guard lock(m_mutex);
    // Any pair is accepted here; send() is what compares the output with the available one.
    m_connected = ports;
    return 0;
}

TSystemMIDIMap RecordingPorts::portMap(bool output) const
{
    if (output)
        return {{available.output, QString::number(OutputNumber) + ";Rig Out"}};
    return {{available.input, QString::number(InputNumber) + ";Rig In"}};
}

HRESULT StoredHostPreferences::GetPreference(const GUID& id, void* value, std::uint32_t size)
{
    const std::lock_guard lock(m_mutex);
    const QByteArray record = m_records.value(id);
    // The size must match exactly: a record stored with 4 bytes cannot be read as 8. An unknown id
    // gives an empty record, which fails for every size but 0. On failure `value` is untouched.
    if (record.size() != size)
        return E_FAIL;
    std::memcpy(value, record.data(), size);
    return S_OK;
}

HRESULT StoredHostPreferences::SetPreference(const GUID& id, const void* value, std::uint32_t size)
{
    const std::lock_guard lock(m_mutex);
    m_records[id] = QByteArray(static_cast<const char*>(value), size);
    return S_OK;
}

QVariant StoredPreferences::PQ_value(int key)
{
    const std::lock_guard lock(m_mutex);
    return m_values.value(key);
}

QUuid StoredPreferences::PQ_portGuid(bool output)
{
    // PQ_value() takes the lock, so this method must not hold it as well. With no stored value the
    // string is empty and the id null.
    return QUuid(PQ_value(output ? PrefKey::OutputId : PrefKey::InputId).toString());
}

HRESULT StoredPreferences::PQ_setValue(int key, const QVariant& value)
{
    const std::lock_guard lock(m_mutex);
    m_values[key] = value;
    return S_OK;
}

HRESULT StoredPreferences::PQ_hostPreferences(IVDPreferences** preferences)
{
    // The reference is added for the caller, who has to release it.
    host.AddRef();
    *preferences = &host;
    return S_OK;
}

HRESULT StoredPreferences::PQ_save(QDataStream& stream)
{
    const std::lock_guard lock(m_mutex);
    stream << m_values;
    return S_OK;
}

HRESULT StoredPreferences::PQ_load(QDataStream& stream)
{
    // Reading into a local map keeps the present values if the stream is bad. On success the whole
    // map is replaced, so keys that the stream lacks are gone.
    QMap<int, QVariant> values;
    if ((stream >> values).status() != QDataStream::Ok)
        return E_FAIL;
    const std::lock_guard lock(m_mutex);
    m_values = values;
    return S_OK;
}

HRESULT StoredPreferences::PQ_saveLayout(QDataStream& stream)
{
    stream << layout.load();
    return S_OK;
}

HRESULT StoredPreferences::PQ_loadLayout(QDataStream& stream)
{
    // The width must match what PQ_saveLayout() writes, or later reads from the stream would be
    // out of step.
    qint32 stored = 0;
    if ((stream >> stored).status() != QDataStream::Ok)
        return E_FAIL;
    layout = stored;
    return S_OK;
}

HRESULT RecordingClientServices::CS_openEditor(const QUuid* guid, int index, QWidget** editor, const QRect*,
                                               bool)
{
    // Noted before the lookup, so failed requests are recorded too.
    opened.emplace_back(*guid, index);
    QWidget* found = editors.value({*guid, index});
    if (editor)
        *editor = found;
    return found ? S_OK : E_FAIL;
}

HRESULT RecordingClientServices::CS_findEditor(const QUuid* guid, int index, QWidget** editor)
{
    *editor = editors.value({*guid, index});
    // Succeeds even when nothing is found; the caller has to test the pointer for null.
    return S_OK;
}

HRESULT RecordingClientServices::CS_closeEditor(QWidget* editor)
{
    // Only the request is noted: the widget lives on and stays in `editors`, where CS_findEditor()
    // still finds it.
    closed.push_back(editor);
    return S_OK;
}
