/*
 * Drives an editor running in the test host: it opens windows, asks the instrument for bulk data,
 * and reads and writes the memory. Windows are reached through the client services that the memory
 * hands out, and values through addresses first resolved from a name. Opening, receiving and
 * changing a page end with deliverEvents(), so that queued work is handled before the test goes
 * on.
 */
#include "tests/support/hosted_panels.h"

#include "interfaces/editor_windows.h"
#include "tests/support/waiting.h"

#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QWidget* panelIn(QWidget* editor)
{
    // The cast yields null both for a null editor and for a window that is no scroll area, so
    // callers test one case.
    const auto* window = qobject_cast<QScrollArea*>(editor);
    return window ? window->widget() : nullptr;
}

} // namespace

HostedPanels::HostedPanels(std::function<void(ByteView)> surfaceListener,
                           const std::function<void(TemporaryInstallation&)>& prepare)
{
    if (surfaceListener)
        connectSurface(std::move(surfaceListener));
    if (prepare)
        prepare(installation);
    start();
}

IClientServices& HostedPanels::services()
{
    return *memory().MAPI_cs();
}

QWidget& HostedPanels::open(const QUuid& addOn, int index)
{
    QWidget* panel = panelIn(openEditor(&services(), addOn, index));
    // A reference cannot express failure, hence the exception.
    if (!panel)
        throw std::runtime_error("The window has not opened");
    deliverEvents();
    return *panel;
}

QWidget* HostedPanels::activePanel()
{
    QWidget* editor = nullptr;
    services().CS_activeEditor(&editor);
    return panelIn(editor);
}

void HostedPanels::receiveMulti()
{
    receive("requestMultiBulk");
}

void HostedPanels::receivePresets()
{
    receive("requestPresetVoiceBulk");
}

void HostedPanels::receive(const char* request)
{
    QObject* service = memory().MAPI_qself();
    // The spy must exist before the request, or progress signalled during the call itself would be
    // missed.
    const QSignalSpy progress(service, SIGNAL(bulkProgressChanged(int)));
    ASSERT_TRUE(QMetaObject::invokeMethod(service, request));
    // Each spy entry is one signal's argument list, so this waits for a report of exactly 100. A
    // failed ASSERT leaves only this function; the calling test runs on.
    ASSERT_TRUE(waitUntil([&] { return progress.contains(QVariantList{100}); }));
    QMetaObject::invokeMethod(service, "stopBulkRequest");
    deliverEvents();
}

NAMED_ADRS_ITEM HostedPanels::address(const QString& name, int part)
{
    NAMED_ADRS_LIST list;
    memory().MAPI_resolveNamedAddress(&list, name);
    NAMED_ADRS_ITEM item = list.at(0);
    // A negative middle byte marks an address that depends on the part: with part 3, -1 becomes 3,
    // while a middle of 0 or more stays and `part` is ignored.
    if (item.middle < 0)
        item.middle = static_cast<short>(part);
    return item;
}

int HostedPanels::value(const NAMED_ADRS_ITEM& address)
{
    return memory().MAPI_value(address.high, address.low, address.middle, 0, nullptr);
}

void HostedPanels::set(const NAMED_ADRS_ITEM& address, int value)
{
    IMemAPI& service = memory();
    EXPECT_EQ(service.MAPI_setValue(address.high, address.low, address.middle, value,
                                    service.MAPI_changeFlags(nullptr), 1),
              S_OK);
}

QString HostedPanels::text(const NAMED_ADRS_ITEM& address, int kind)
{
    QString text;
    memory().MAPI_valueText(address.middle, kind, &text, nullptr, value(address), 0, address.high,
                            address.low);
    return text;
}

void showPage(QWidget& panel, int page)
{
    // Page 2, for example, is found by the object name "Tab2" at any depth below the panel.
    QTest::keyClick(panel.findChild<QWidget*>(QString("Tab%1").arg(page)), Qt::Key_Space);
    deliverEvents();
}
