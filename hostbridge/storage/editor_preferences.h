#pragma once

#include "interfaces/preferences.h"

#include <QMap>

#include <mutex>

class CompIVDInitialise;

/// The preference store that the memory service and the dialogs share. Owned by the component.
class EditorIPrefsQuery final : public IPrefsQuery {
public:
    /// Without an owner there are no host preferences and no layout.
    explicit EditorIPrefsQuery(CompIVDInitialise* owner);

    QVariant PQ_value(int key) override;
    QUuid PQ_portGuid(bool output) override;
    HRESULT PQ_setValue(int key, const QVariant& value) override;
    HRESULT PQ_hostPreferences(IVDPreferences** preferences) override;
    HRESULT PQ_save(QDataStream& stream) override;
    HRESULT PQ_load(QDataStream& stream) override;
    HRESULT PQ_saveLayout(QDataStream& stream) override;
    HRESULT PQ_loadLayout(QDataStream& stream) override;

private:
    using Values = QMap<int, QVariant>;

    Values values();

    CompIVDInitialise* const m_owner;
    const Values m_defaults;
    std::mutex m_mutex;
    Values m_values;
};
