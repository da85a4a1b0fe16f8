/*
 * Keeps the last known value in m_value, writes through to the memory, and lets report() decide
 * whether a write or refresh is signalled.
 */
#include "platform/memapi/simple_notifier.h"

#include "platform/utilities/utilities.h"

CSimpleNotifier::CSimpleNotifier(QObject* parent)
    : QObject(parent)
{
}

int CSimpleNotifier::getValue() const
{
    return memAPIReady() ? memoryValue() : m_value;
}

void CSimpleNotifier::setValue(int value)
{
    setMemoryValue(value);
    report(memAPIReady() ? memoryValue() : value, false);
}

void CSimpleNotifier::process(const std::uint8_t*, int operation, std::uint32_t extra)
{
    if (!NS_Utilities::mainThreadRunning())
        MAPI_postObserverEvent(memAPI(), this);
    else if (operation == ProxyOperation::Refresh && memAPIReady())
        report(memoryValue(), m_alwaysUpdate || extra == AlwaysEmit);
}

void CSimpleNotifier::connectMemAPI()
{
    observe();
    // Stored without a signal, so that binding emits nothing and the next refresh is compared with
    // this value.
    m_value = getValue();
}

void CSimpleNotifier::report(int value, bool evenIfUnchanged)
{
    // The new value is stored before the signal, so a slot that calls back in already finds it.
    if (std::exchange(m_value, value) != value || evenIfUnchanged)
        emit valueChanged(value);
}
