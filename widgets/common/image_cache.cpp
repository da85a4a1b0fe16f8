/*
 * Lets the controls of a window hold one copy of equal data: findCacheServer climbs the parents to
 * the nearest cache, and shareCachedData returns whatever was first kept under the key.
 */
#include "widgets/common/image_cache.h"

#include <QWidget>

TCachedData::~TCachedData() = default;

TCacheServer::~TCacheServer() = default;

std::shared_ptr<TCachedData> TCacheServer::shareCachedData(const QString& key,
                                                           std::shared_ptr<TCachedData> data)
{
    if (!data)
        return nullptr;
    const std::lock_guard lock(m_mutex);
    // A new key yields a null pointer here, which marks the first offer.
    std::shared_ptr<TCachedData>& kept = m_data[key];
    if (!kept) {
        kept = std::move(data);
        kept->key.clear();
    }
    ++kept->refCount;
    return kept;
}

TCacheServer* findCacheServer(QWidget* start, QString* caption)
{
    for (QWidget* widget = start; widget; widget = widget->parentWidget()) {
        if (auto* server = dynamic_cast<TCacheServer*>(widget)) {
            if (caption)
                *caption = widget->windowTitle();
            return server;
        }
    }
    return nullptr;
}
