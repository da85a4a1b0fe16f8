#pragma once

#include "platform/system/export.h"

#include <QMap>
#include <QString>
#include <memory>
#include <mutex>

class QWidget;

/// What several controls of one window can have in common.
struct VARUK_EXPORT TCachedData {
    virtual ~TCachedData();

    /// How many controls have taken the data from a cache.
    int refCount = 0;
    /// The name under which the data is still to be offered to a cache.
    QString key;
};

/// A window derives from this to let its controls share their pictures. Safe from any thread.
class VARUK_EXPORT TCacheServer {
public:
    virtual ~TCacheServer();

    /// The data already kept under the key, or else the given data, which is kept from now on.
    std::shared_ptr<TCachedData> shareCachedData(const QString& key, std::shared_ptr<TCachedData> data);

private:
    std::mutex m_mutex;
    QMap<QString, std::shared_ptr<TCachedData>> m_data;
};

/// The nearest cache from `start` upwards, or null. `caption` receives the title of its window.
VARUK_EXPORT TCacheServer* findCacheServer(QWidget* start, QString* caption = nullptr);
