/*
 * Connects proxies to the addresses that their names stand for, one at a time or for a whole
 * object tree. The tree is handled in passes that first silence every proxy, then bind them, then
 * let each one refresh, so that no proxy reacts to a half-bound tree.
 */
#include "service/addresses/proxy_binding.h"

#include "platform/memapi/mem_proxy.h"
#include "platform/memapi/std_mem_api.h"
#include "service/addresses/address_names.h"

#include <QWidget>

namespace {

struct FoundProxy {
    QPointer<QObject> object; ///< one proxy's signals may delete another
    TMemProxy* proxy;
};

// Lists the proxies before any action runs, because an action may change the tree. The root itself
// comes last.
void collectChildrenFirst(QObject& object, std::vector<FoundProxy>& found)
{
    for (QObject* child : object.children())
        collectChildrenFirst(*child, found);
    if (auto* proxy = dynamic_cast<TMemProxy*>(&object))
        found.push_back({&object, proxy});
}

template <class Action>
void forEachProxy(QObject& root, Action action)
{
    std::vector<FoundProxy> proxies;
    collectChildrenFirst(root, proxies);
    for (const FoundProxy& found : proxies) {
        if (found.object) {
            const TMemSilentHelper silent(found.proxy->silentCounter());
            action(*found.object, *found.proxy);
        }
    }
}

} // namespace

void bindProxy(StdIMemAPI& service, TMemProxy& proxy, int index)
{
    TMemProxy::Binding& binding = proxy.binding();
    if (binding.connected)
        proxy.disconnectMemAPI();
    proxy.setMemAPI(service);

    auto* widget = dynamic_cast<QWidget*>(&proxy);
    // The exchange lets a widget that is bound again keep its one event filter.
    if (widget && !std::exchange(binding.eventFilterInstalled, true))
        widget->installEventFilter(service.MAPI_qself());

    // The entries do not depend on the index, so binding again reuses them.
    if (binding.resolved.empty())
        service.MAPI_resolveNamedAddress(&binding.resolved, proxy.namedAddress());
    if (const auto address = addressForIndex(binding.resolved, index)) {
        binding.address = *address;
        binding.connected = true;
    }
    proxy.applyConnection(index);
}

void bindWidgetTree(StdIMemAPI& service, QObject& root, int index)
{
    {
        const QSignalBlocker quiet(service.MAPI_qself());
        forEachProxy(root, [](QObject& object, TMemProxy&) { object.blockSignals(true); });
        forEachProxy(root, [&](QObject&, TMemProxy& proxy) { service.MAPI_connectProxy(&proxy, index); });
    }
    // Signals come back one proxy at a time: while one refreshes, those after it are still
    // blocked.
    forEachProxy(root, [](QObject& object, TMemProxy& proxy) {
        object.blockSignals(false);
        proxy.process(nullptr, ProxyOperation::Refresh, AlwaysEmit);
    });
}
