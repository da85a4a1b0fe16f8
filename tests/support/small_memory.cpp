/*
 * Plays the memory service with a single block and parameter that holds one value for each part.
 * The connect methods bind controls to that address; their writes arrive in MAPI_setValue(), which
 * stores them through change(), and that alerts the observers.
 */
#include "tests/support/small_memory.h"

#include "platform/memapi/mem_proxy.h"

#include <QObject>
#include <gtest/gtest.h>

namespace {

constexpr short Block = 0x37;
constexpr short Parameter = 0x0E;

} // namespace

void SmallMemory::change(int value, short part)
{
    // Stored before the alert, so that an observer reading it back gets the new value. A part
    // outside 0 to 15 throws.
    m_values.at(part) = value;
    observers().suspend(true);
    observers().alert(observerKey(Block, Parameter, part));
    observers().suspend(false);
}

HRESULT SmallMemory::MAPI_setValue(short high, short low, short middle, int value, std::uint32_t, int send)
{
    EXPECT_EQ(high, Block);
    EXPECT_EQ(low, Parameter);
    EXPECT_EQ(send, 1);
    // Noted before the refusal, so takeWrites() returns refused values too.
    m_writes.push_back(value);
    if (refusesWrites)
        return E_FAIL;
    change(value, middle);
    return S_OK;
}

HRESULT SmallMemory::MAPI_valueText(short, int, QString* out, QPixmap*, int value, int, short, short)
{
    *out = text(value);
    return S_OK;
}

HRESULT SmallMemory::MAPI_connectProxy(TMemProxy* proxy, int index)
{
    proxy->setMemAPI(*this);
    proxy->disconnectMemAPI();
    // A proxy without a name gets no address here, but its connection is still applied below.
    if (!proxy->namedAddress().isEmpty()) {
        proxy->binding().address = {Block, short(index), Parameter};
        proxy->binding().connected = true;
    }
    proxy->applyConnection(index);
    return S_OK;
}

HRESULT SmallMemory::MAPI_connectWidgetTree(QObject* root, int index)
{
    // findChildren() leaves out the root, which may be a control itself.
    const QObjectList tree = root->findChildren<QObject*>() << root;
    for (QObject* object : tree) {
        if (auto* proxy = dynamic_cast<TMemProxy*>(object)) {
            const TMemSilentHelper silence(proxy->silentCounter());
            object->blockSignals(true);
            MAPI_connectProxy(proxy, index);
            object->blockSignals(false);
            proxy->process(nullptr, ProxyOperation::Refresh, AlwaysEmit);
        }
    }
    return S_OK;
}
