#pragma once

#include "tests/support/idle_memory.h"

#include <array>
#include <atomic>
#include <functional>

/// One parameter in each of sixteen parts, which any name but the empty one leads to. It keeps a record of
/// what controls write. Like the real memory it alerts observers later, and cannot turn numbers into values.
class SmallMemory : public IdleMemory {
public:
    using StdIMemAPI::setClientServices;
    using StdIMemAPI::setStringTable;

    int minimum = 0;
    int maximum = 127;
    int defaultValue = 0;
    bool refusesWrites = false;
    std::function<QString(int)> text = [](int value) { return QString::number(value); };

    /// A change that comes from elsewhere. From any thread.
    void change(int value, short part = 0);
    int value(short part = 0) const { return m_values.at(part); }
    /// The values written since the last call.
    std::vector<int> takeWrites() { return std::exchange(m_writes, {}); }

    HRESULT MAPI_connectProxy(TMemProxy* proxy, int index) override;
    HRESULT MAPI_connectWidgetTree(QObject* root, int index) override;
    HRESULT MAPI_setValue(short high, short low, short middle, int value, std::uint32_t flags,
                          int send) override;
    HRESULT MAPI_valueText(short, int, QString* out, QPixmap*, int value, int, short, short) override;
    int MAPI_value(short, short, short middle, int, HRESULT*) override { return value(middle); }
    int MAPI_minValue(short, short, short, HRESULT*) override { return minimum; }
    int MAPI_maxValue(short, short, short, HRESULT*) override { return maximum; }
    int MAPI_defaultValue(short, short, short, bool, HRESULT*) override { return defaultValue; }
    int MAPI_sampleRate(HRESULT*) override { return 48000; }
    bool MAPI_acceptsPaste(short high, short, short source, HRESULT*) override { return source == high; }

private:
    std::array<std::atomic<int>, 16> m_values{};
    std::vector<int> m_writes;
};
