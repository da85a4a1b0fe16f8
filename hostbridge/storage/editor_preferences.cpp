/*
 * Keeps preferences as variants under integer keys and stores them as a count followed by that
 * many pairs of key and value. A key without a value of its own falls back to a fixed default, and
 * defaults are not written. One mutex guards the values, while host preferences and the window
 * layout are passed on to what the owner supplies.
 */
#include "hostbridge/storage/editor_preferences.h"

#include "hostbridge/component/component.h"
#include "hostbridge/storage/stored_value.h"
#include "hostbridge/ui/user_interface_server.h"
#include "interfaces/host_preferences.h"
#include "widgets/dummy.h"

#include <QDataStream>

namespace {

/// Switches that are on unless a project says otherwise. Nothing in this editor reads them.
constexpr int KeysOnByDefault[] = {1, 2, 3, 4, 10};

QMap<int, QVariant> defaultValues()
{
    QMap<int, QVariant> defaults{{PrefKey::DeviceNumber, 0},
                                 {PrefKey::InputId, QUuid().toString()},
                                 {PrefKey::OutputId, QUuid().toString()}};
    for (const int key : KeysOnByDefault)
        defaults.insert(key, 1);
    return defaults;
}

HRESULT resultOf(const QDataStream& stream)
{
    return stream.status() == QDataStream::Ok ? S_OK : E_FAIL;
}

} // namespace

EditorIPrefsQuery::EditorIPrefsQuery(CompIVDInitialise* owner)
    : m_owner(owner)
    , m_defaults(defaultValues())
{
    // This use makes the loader bring in the controls library with ours, ahead of the add-ons that share it.
    const CDummy dummy;
}

QVariant EditorIPrefsQuery::PQ_value(int key)
{
    const std::lock_guard lock(m_mutex);
    // A stored value wins even if it is invalid; the default applies just to a missing key. A key
    // known to neither map gives an invalid variant.
    return m_values.value(key, m_defaults.value(key));
}

QUuid EditorIPrefsQuery::PQ_portGuid(bool output)
{
    // Text that is no GUID gives a null id, as the defaults do.
    return QUuid(PQ_value(output ? PrefKey::OutputId : PrefKey::InputId).toString());
}

HRESULT EditorIPrefsQuery::PQ_setValue(int key, const QVariant& value)
{
    const std::lock_guard lock(m_mutex);
    m_values.insert(key, value);
    return S_OK;
}

HRESULT EditorIPrefsQuery::PQ_hostPreferences(IVDPreferences** preferences)
{
    const ComPtr<IUnknown> host = m_owner ? m_owner->host() : nullptr;
    if (!preferences || !host)
        return E_FAIL;
    return host->QueryInterface(IVDPreferences::Iid, reinterpret_cast<void**>(preferences));
}

HRESULT EditorIPrefsQuery::PQ_save(QDataStream& stream)
{
    // Works on a copy, so the mutex is not held while the stream is written.
    const Values saved = values();
    useStoredEncoding(stream);
    stream << static_cast<quint32>(saved.size());
    for (auto value = saved.begin(); value != saved.end(); ++value) {
        stream << value.key();
        writeStoredValue(stream, *value);
    }
    return resultOf(stream);
}

HRESULT EditorIPrefsQuery::PQ_load(QDataStream& stream)
{
    useStoredEncoding(stream);
    quint32 count = 0;
    stream >> count;
    Values loaded;
    // The count comes from the stream. A count of 1000 with data for two entries ends at the first
    // failed read.
    for (; count > 0 && SUCCEEDED(resultOf(stream)); --count) {
        int key = 0;
        stream >> key;
        // Damage leaves an invalid value here, but it also marks the stream, so the check after
        // the loop discards the whole map.
        loaded.insert(key, readStoredValue(stream).value_or(QVariant()));
    }
    if (FAILED(resultOf(stream)))
        return E_FAIL;

    const std::lock_guard lock(m_mutex);
    // Replaces the values in one step. A failed load has left the old ones untouched, and keys
    // that the record lacks go back to their defaults.
    m_values.swap(loaded);
    return S_OK;
}

HRESULT EditorIPrefsQuery::PQ_saveLayout(QDataStream& stream)
{
    CUserInterfaceServer* server = m_owner ? m_owner->server() : nullptr;
    return server ? server->CS_saveLayout(stream) : E_FAIL;
}

HRESULT EditorIPrefsQuery::PQ_loadLayout(QDataStream& stream)
{
    CUserInterfaceServer* server = m_owner ? m_owner->server() : nullptr;
    return server ? server->CS_loadLayout(stream) : E_FAIL;
}

EditorIPrefsQuery::Values EditorIPrefsQuery::values()
{
    const std::lock_guard lock(m_mutex);
    return m_values;
}
