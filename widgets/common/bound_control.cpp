/*
 * Carries values between a widget and its address in the parameter memory. A notification enters
 * through process(); on the GUI thread follow() shows the range and then lets apply() settle the
 * value and show it. User changes go the other way through writeValue(), which refuses while the
 * control is silenced, so showing a value does not store it again. valueFromNumber() turns typed
 * numbers into values of the memory's range.
 */
#include "widgets/common/bound_control.h"

#include "platform/utilities/number_text.h"
#include "platform/utilities/utilities.h"

#include <QWidget>
#include <cmath>
#include <limits>

namespace {

/// Two data bytes' worth. The texts of a wider range take too long to search.
constexpr qint64 WidestSearchedRange = 1 << 14;

// The byte pointer of process() is really the address of a QDataStream object, not serialised
// bytes. Const is dropped because a copy writes to the stream.
QDataStream* streamIn(const std::uint8_t* data)
{
    return reinterpret_cast<QDataStream*>(const_cast<std::uint8_t*>(data));
}

} // namespace

BoundControl::BoundControl(QWidget* widget, Operations operations, Loading loading)
    : m_widget(widget)
    , m_operations(operations)
    , m_loading(loading)
{
}

QObject* BoundControl::qObject()
{
    return m_widget;
}

void BoundControl::connectMemAPI()
{
    observe();
    if (m_loading == Loading::OnConnection)
        refresh();
}

void BoundControl::process(const std::uint8_t* data, int operation, std::uint32_t extra)
{
    if (NS_Utilities::mainThreadRunning()) {
        follow(data, operation, extra);
        return;
    }
    if (operation == ProxyOperation::Refresh && extra == AlwaysEmit)
        ++m_announcementsOwed;
    // The binding is the GUI thread's to read, so the service cannot be named from here.
    MAPI_postObserverEvent(nullptr, this);
}

void BoundControl::follow(const std::uint8_t* data, int operation, std::uint32_t extra)
{
    // Returning here leaves owed announcements standing until a follow() finds the control
    // connected.
    if (!memAPIReady())
        return;
    setWidgetShowState(m_widget);
    {
        // The range comes first, so that a control that clamps does so to the new limits. Clamping
        // may change its old value, and the silence keeps that from being stored.
        const TMemSilentHelper silence(silentCounter());
        showRange(memoryMinimum(), memoryMaximum());
    }
    apply(*this, memoryValue(), data, operation);
    // The exchange stands first so that the debt is cleared in either case. Three owed requests
    // end in one announcement.
    if (m_announcementsOwed.exchange(0) > 0 || extra == AlwaysEmit)
        announceValue();
}

void BoundControl::apply(const TMemProxy& source, int value, const std::uint8_t* data, int operation)
{
    using namespace ProxyOperation;
    // The limit compares operation numbers, so a new ProxyOperation has to be placed with this
    // order in mind. Copy alone works without the memory service, as it needs only the source and
    // the value.
    const int lastOperation = m_operations == Operations::All           ? TakeAlternativeDefault
                              : m_operations == Operations::RefreshOnly ? Refresh
                                                                        : Copy;
    if (operation > lastOperation || (operation != Copy && !memAPI()))
        operation = Refresh;

    if (operation == TakeDefault || operation == TakeAlternativeDefault) {
        value = defaultValue(source, operation == TakeAlternativeDefault);
    } else if (operation == Paste) {
        const TParamInfoReader record(streamIn(data));
        const auto& at = source.address();
        if (record.isValid() && memAPI()->MAPI_acceptsPaste(at.high, at.low, record.sourceKind(), nullptr))
            value = record.value();
        else
            operation = Refresh;
    } else if (operation == Copy) {
        const TParamInfoWriter record(source, value, streamIn(data));
    }

    // A refused paste has become a refresh by now, so the old value is shown and not stored.
    const TMemSilentHelper silence(silentCounter(), operation);
    showValue(value);
}

int BoundControl::defaultValue(const TMemProxy& source, bool alternative) const
{
    const auto& at = source.address();
    HRESULT error = S_OK;
    const int value = memAPI()->MAPI_defaultValue(at.high, at.low, at.middle, alternative, &error);
    // Falls back to the ordinary default when there is no alternative one; the recursion goes one
    // level deep.
    return alternative && error != S_OK ? defaultValue(source, false) : value;
}

bool BoundControl::writeValue(int value)
{
    if (isSilent() || !memAPIReady())
        return false;
    setMemoryValue(value);
    return true;
}

void BoundControl::saveForUndo()
{
    if (memAPIReady() && isUndoEnable())
        memAPI()->MAPI_save4undo(this);
}

int BoundControl::memoryMinimum() const
{
    const auto& at = address();
    return memAPIReady() ? memAPI()->MAPI_minValue(at.high, at.low, at.middle, nullptr) : 0;
}

int BoundControl::memoryMaximum() const
{
    const auto& at = address();
    return memAPIReady() ? memAPI()->MAPI_maxValue(at.high, at.low, at.middle, nullptr) : 0;
}

int BoundControl::sampleRate() const
{
    return memAPIReady() ? memAPI()->MAPI_sampleRate(nullptr) : 0;
}

QString BoundControl::valueText(int tableId, int value, QPixmap* picture, bool variant) const
{
    QString text;
    if (memAPIReady())
        memAPI()->MAPI_valueText(partNumber(), tableId, &text, picture, value, variant, address().high,
                                 address().low);
    return text;
}

int BoundControl::valueFromNumber(int tableId, double number,
                                  const std::function<QString(int)>& textFor) const
{
    if (!memAPIReady() || !std::isfinite(number))
        return memoryValue();
    // 0 is also the answer of a memory that has no table to look in.
    if (const int answer = memAPI()->MAPI_valueFromNumber(tableId, float(number), nullptr); answer != 0)
        return answer;

    // In 64 bits neither the width of a full int range nor the step past its maximum overflows.
    const qint64 minimum = memoryMinimum();
    const qint64 maximum = memoryMaximum();
    // Clamped while still a double, because converting one that does not fit an int is undefined.
    int closest = int(std::max<double>(minimum, std::min<double>(std::round(number), maximum)));
    if (maximum - minimum > WidestSearchedRange)
        return closest;
    double leastDistance = std::numeric_limits<double>::infinity();
    // With 0 to 127 shown as -64 to +63, a typed -4 starts at the clamped 0 and ends at 60, where
    // the distance is 0. On a tie the lower value stays.
    for (qint64 value = minimum; value <= maximum && leastDistance > 0; ++value) {
        const std::optional<double> shown = NS_Utilities::leadingNumber(textFor(int(value)));
        if (shown && std::abs(*shown - number) < leastDistance) {
            leastDistance = std::abs(*shown - number);
            closest = int(value);
        }
    }
    return closest;
}
