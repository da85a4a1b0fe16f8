/*
 * Binds an observer to one parameter address and carries values between it and the service. Copy,
 * paste and reset all go through process(), which the subclass supplies, while plain reads and
 * writes go straight to the service. Those check memAPIReady() first, so an unconnected proxy or
 * an ended service gives 0 or E_UNEXPECTED instead of a call through a stale pointer. Refreshes
 * can be posted from other threads but run on the GUI thread.
 */
#include "platform/memapi/mem_proxy.h"

#include "platform/appserver/gui_thread.h"
#include "platform/memapi/std_mem_api.h"

#include <QDataStream>
#include <QWidget>

TMemProxyBasic::~TMemProxyBasic()
{
    listedIn(nullptr);
}

void TMemProxyBasic::listedIn(const std::shared_ptr<ObserverTable>& table)
{
    // Only a change of table forgets, so registering again with the same table keeps the entries
    // under other keys. The destructor's null counts as a change.
    if (const auto previous = m_table.lock(); previous && previous != table)
        previous->forget(*this);
    m_table = table;
}

HRESULT MAPI_postObserverEvent(IMemAPI*, TMemProxyBasic* observer)
{
    if (!observer)
        return E_POINTER;
    // Until the posted refresh runs, further calls are covered by it and post nothing.
    if (observer->m_refreshPosted->exchange(true))
        return S_OK;
    postToGuiThread(nullptr, [observer, flag = std::weak_ptr(observer->m_refreshPosted)] {
        // The flag is cleared before process(), so that a change arriving during the refresh posts
        // another one instead of being lost.
        if (const auto posted = flag.lock()) {
            *posted = false;
            observer->process(nullptr, ProxyOperation::Refresh, 0);
        }
    });
    return S_OK;
}

TMemProxy* TMemProxy::realMemoryProxy(QMouseEvent*)
{
    return this;
}

void TMemProxy::disconnectMemAPI()
{
    if (memAPIReady())
        m_memory->MAPI_unregisterObserver(this, address().key());
    m_binding.connected = false;
}

void TMemProxy::copyParameters(QDataStream& stream, std::uint32_t extra)
{
    process(reinterpret_cast<const std::uint8_t*>(&stream), ProxyOperation::Copy, extra);
}

void TMemProxy::pasteParameters(QDataStream& stream, std::uint32_t extra)
{
    process(reinterpret_cast<const std::uint8_t*>(&stream), ProxyOperation::Paste, extra);
}

void TMemProxy::reset2defaults(std::uint32_t extra)
{
    process(nullptr, ProxyOperation::TakeDefault, extra);
}

void TMemProxy::reset2AltDefaults(std::uint32_t extra)
{
    process(nullptr, ProxyOperation::TakeAlternativeDefault, extra);
}

void TMemProxy::getInformation(double& value, double& minimum, double& maximum, bool& valid)
{
    const auto& at = address();
    valid = memAPIReady();
    value = memoryValue();
    minimum = valid ? m_memory->MAPI_minValue(at.high, at.low, at.middle, nullptr) : 0;
    maximum = valid ? m_memory->MAPI_maxValue(at.high, at.low, at.middle, nullptr) : 0;
}

void TMemProxy::setInformation(const double& value)
{
    // Rounds to the nearest integer: 63.4 stores 63, 63.5 stores 64.
    setMemoryValue(qRound(value));
}

void TMemProxy::applyConnection(int)
{
    connectMemAPI();
}

void TMemProxy::setNamedAddress(const QString& name)
{
    m_namedAddress = name;
    m_binding.resolved.clear();
}

IMemAPI* TMemProxy::memAPI() const
{
    // A posted delivery can keep the table alive after the service has closed it, so existence
    // alone does not prove that m_memory is still usable.
    const auto observers = m_memoryObservers.lock();
    return observers && !observers->isClosed() ? m_memory : nullptr;
}

void TMemProxy::setMemAPI(StdIMemAPI& memory)
{
    m_memory = &memory;
    m_memoryObservers = memory.observers().weak_from_this();
}

int TMemProxy::memoryValue() const
{
    const auto& at = address();
    return memAPIReady() ? m_memory->MAPI_value(at.high, at.low, at.middle, 0, nullptr) : 0;
}

HRESULT TMemProxy::setMemoryValue(int value)
{
    if (!memAPIReady())
        return E_UNEXPECTED;
    const auto& at = address();
    return m_memory->MAPI_setValue(at.high, at.low, at.middle, value, m_memory->MAPI_changeFlags(nullptr), 1);
}

void TMemProxy::observe()
{
    if (memAPIReady())
        m_memory->MAPI_registerObserver(this, address().key(), nullptr);
}

void TMemProxy::setWidgetShowState(QWidget* widget)
{
    // The defaults count as visible, so a proxy that is not ready shows a widget again that it had
    // hidden itself.
    bool hasDisplay = true;
    bool notCompare = true;
    if (memAPIReady() && !disableAutoHide())
        m_memory->MAPI_queryParameter(address().high, address().low, address().middle, &hasDisplay,
                                      &notCompare);

    // Only a change of state acts, so what a panel hid for reasons of its own stays hidden.
    if (std::exchange(m_autoHidden, !hasDisplay) != !hasDisplay)
        widget->setVisible(hasDisplay);
}

TParamInfoReader::TParamInfoReader(QDataStream* stream)
{
    // The order and widths match TParamInfoWriter. A truncated stream, or one already in error,
    // leaves the record invalid.
    m_valid = stream && (*stream >> m_sourceKind >> m_value).status() == QDataStream::Ok;
}

TParamInfoWriter::TParamInfoWriter(const TMemProxy& proxy, int value, QDataStream* stream, short sourceKind)
{
    if (stream)
        *stream << qint16{sourceKind == -1 ? proxy.address().high : sourceKind} << qint32{value};
}
