/*
 * Keeps a drawn text in step with a ranged value and turns mouse, wheel, keys and typed numbers
 * into new values. A change ends in `valueChange`, which writes the value, remakes the text and
 * only then signals, so a receiver already finds the new text. A mouse gesture lives in `m_drag`
 * from press to release, and its values are counted from the press.
 */
#include "widgets/text_slider.h"

#include "platform/utilities/number_text.h"
#include "widgets/common/drawing.h"
#include "widgets/common/editor_focus.h"
#include "widgets/common/number_entry.h"
#include "widgets/common/object_name.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int PixelsPerStep = 2;
/// Keeps 0.29 * 100, which comes out a hair below 29, from being cut to 28.
constexpr double RoundingGuard = 1 + 1e-12;

// A range of 126 moves by 1 per step, 127 by 10 and 1000 by 100, so a wide range needs less
// travel.
int coarseStep(qint64 range)
{
    return range >= 1000 ? 100 : range >= 127 ? 10 : 1;
}

/// A small white triangle with a black outline.
QCursor arrowCursor(bool up)
{
    constexpr int Size = 16;
    constexpr int TipRow = 3;
    constexpr int BaseRow = 7;
    QImage image(Size, Size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int row = TipRow; row <= BaseRow; ++row) {
        // The tip row spans columns 7 to 8 and the base row 3 to 12. For the downward arrow the
        // flip puts the tip in row 12.
        const int left = Size / 2 - 1 - (row - TipRow);
        const int right = Size - 1 - left;
        for (int x = left; x <= right; ++x)
            image.setPixelColor(x, row, row == BaseRow || x == left || x == right ? Qt::black : Qt::white);
    }
    return QCursor(QPixmap::fromImage(image.mirrored(false, !up)));
}

} // namespace

CTextSlider::CTextSlider(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CTextSlider(0, 99, 10, 0, parent, name)
{
    if (flags)
        setWindowFlags(flags);
}

CTextSlider::CTextSlider(int minValue, int maxValue, int pageStep, int value, QWidget* parent,
                         const char* name)
    : QWidget(parent)
    , RangeControl(minValue, maxValue, pageStep, value)
    , BoundControl(this, Operations::WithoutAlternativeDefault)
    , ControlLook(this)
{
    nameObject(*this, name);
    setFocusPolicy(Qt::StrongFocus);
}

std::optional<QString> CTextSlider::stringForValue(int value) const
{
    // The order decides which text wins: lookup, match label, table, then number. The lookup comes
    // before the readiness check, so it works without the memory.
    if (m_lookup)
        return valueLookup(value);
    if (!memAPIReady())
        return std::nullopt;
    // Tests for null, not empty: an empty label that was set still replaces the text.
    if (!m_matchLabel.isNull() && value == m_matchValue)
        return m_matchLabel;
    if (m_useTableId)
        return valueText(m_tableId, value);
    // With a divisor of 10, the value 25 is formatted as 2.5. The lower bound of 1 prevents a
    // division by a sample rate of zero.
    const double divisor = m_rangeDiv > 0 ? m_rangeDiv : std::max(sampleRate(), 1);
    return NS_Utilities::formatNumber(m_formatLabel, value / divisor) + m_valueLabel;
}

QString CTextSlider::valueLookup(int value) const
{
    if (!m_lookup)
        return " ";
    QString text;
    m_lookup(text, value);
    return text;
}

void CTextSlider::updateText()
{
    // Keeps the old text when there is none to be had yet.
    m_text = stringForValue(value()).value_or(m_text);
    updateErasePixmap();
}

void CTextSlider::forceUpdate()
{
    refresh();
    updateText();
}

void CTextSlider::showValue(int newValue)
{
    // The same value can have another text: at first, for another part, or for another effect type.
    if (bound(newValue) == value())
        updateText();
    else
        setValue(newValue);
}

void CTextSlider::valueChange()
{
    const int reported = writeValue(value()) ? memoryValue() : value();
    updateText();
    emit valueChanged(reported);
}

void CTextSlider::acceptNum(double number)
{
    // NaN would pass through the clamp below, and its conversion to int is undefined.
    if (!memAPIReady() || !std::isfinite(number))
        return;
    setFocus();
    if (m_useTableId) {
        setValue(
            valueFromNumber(m_tableId, number, [this](int value) { return valueText(m_tableId, value); }));
        return;
    }
    const double factor = m_rangeDiv > 0 ? m_rangeDiv : sampleRate() / 1000.0;
    // Typing 2.5 with a divisor of 10 gives 25. Clamping as double, before the cast, keeps a huge
    // number from overflowing int.
    setValue(int(std::clamp<double>(number * factor * RoundingGuard, minValue(), maxValue())));
}

void CTextSlider::repaintScreenPrimitive(QPainter& painter)
{
    painter.fillRect(rect(), painter.background());
    if (!isEnabled() && m_greyOnDisable)
        painter.setPen(DisabledTextColor);
    drawFittedText(painter, rect(), Qt::AlignCenter, m_text);
    if (m_focusRect && hasFocus())
        drawFocusRect(painter, *this);
}

bool CTextSlider::event(QEvent* event)
{
    if (event->type() == QEvent::Polish)
        updateText();
    return QWidget::event(event);
}

void CTextSlider::setClickStepping(bool on)
{
    // Without mouse tracking no moves arrive while no button is held, and the arrow could not
    // follow the pointer.
    m_clickStepping = on;
    if (on)
        setMouseTracking(true);
}

void CTextSlider::setValueBase(int startValue, int pressY, bool fine)
{
    m_drag = Drag{startValue, pressY, pressY, fine};
}

int CTextSlider::valueFromPoint(const Drag& drag, int y) const
{
    // For a range of 127, moving up from y 50 to 43 gives 3 steps, so 30, or 3 if fine. Counting
    // from the press keeps the lost half steps from adding up.
    const qint64 steps = (drag.pressY - y) / PixelsPerStep;
    return bound(drag.startValue + steps * (drag.fine ? 1 : coarseStep(rangeWidth())));
}

void CTextSlider::mousePressEvent(QMouseEvent* event)
{
    // A second button must not restart the drag; a lone one means that a release got lost.
    if (m_drag && event->buttons() != event->button())
        return;
    setValueBase(value(), event->pos().y(), event->modifiers().testFlag(Qt::ShiftModifier));
    emit dialPressed();
}

void CTextSlider::mouseMoveEvent(QMouseEvent* event)
{
    const int y = event->pos().y();
    if (!m_drag) {
        if (m_clickStepping)
            setCursor(arrowCursor(y <= height() / 2));
        return;
    }
    if (!m_tracking || !(event->buttons() & Qt::LeftButton))
        return;
    const int lastY = std::exchange(m_drag->lastY, y);
    const int dragged = valueFromPoint(*m_drag, y);
    if (m_clickStepping)
        setCursor(arrowCursor(y <= lastY));
    setValue(dragged);
    emit dialMoved(value());
}

void CTextSlider::mouseReleaseEvent(QMouseEvent* event)
{
    // Finds no drag after a double click that opened the number entry, and then does nothing.
    const std::optional<Drag> drag = std::exchange(m_drag, std::nullopt);
    if (!drag)
        return;
    const int y = event->pos().y();
    // Without tracking, this is where the drag first reaches the value.
    setValue(valueFromPoint(*drag, y));
    emit dialReleased();
    // Only a release at the height of the press counts as a click, and the value is then back at
    // its start before the line step.
    if (!m_clickStepping || y != drag->pressY)
        return;
    if (y <= height() / 2)
        addLine();
    else
        subtractLine();
}

void CTextSlider::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Treating the second press as an ordinary one lets each of two quick clicks step.
    if (m_editable)
        openNumberEntry(*this, m_text, m_editFormat);
    else
        mousePressEvent(event);
}

void CTextSlider::wheelEvent(QWheelEvent* event)
{
    moveBy(m_wheel.take(event->angleDelta().y(), event->timestamp()));
    focusAfterWheel(*this);
}

void CTextSlider::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Home: setValue(minValue()); break;
    case Qt::Key_End: setValue(maxValue()); break;
    case Qt::Key_Up: addLine(); break;
    case Qt::Key_Down: subtractLine(); break;
    case Qt::Key_PageUp: addPage(); break;
    case Qt::Key_PageDown: subtractPage(); break;
    // An ignored key goes on to the parent widget.
    default: event->ignore();
    }
}
