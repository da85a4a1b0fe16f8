/*
 * Implements a slider whose value and range are kept by RangeControl, while the style supplies its
 * look and measures. The thumb has a pixel position and a value of its own, which can run ahead of
 * the real value during a drag without tracking. A press starts a drag or timed paging, recorded
 * in m_state, and resetState ends either one and stores the thumb's value after a drag. Changes of
 * value come back through valueChange, which moves the thumb if needed and emits the signal.
 */
#include "widgets/slider.h"

#include "platform/memapi/mem_proxy.h"
#include "widgets/common/editor_focus.h"
#include "widgets/common/object_name.h"

#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QStyleOptionSlider>
#include <QStylePainter>
#include <algorithm>
#include <utility>

namespace {

// A held click pages at once, again after 300 ms and then every 100 ms.
constexpr std::chrono::milliseconds FirstRepeat(300);
constexpr std::chrono::milliseconds LaterRepeats(100);
constexpr int PreferredLength = 84;
constexpr int TickRoom = 5;

} // namespace

CSlider::CSlider(QWidget* parent, const char* name)
    : CSlider(Qt::Vertical, parent, name)
{
}

CSlider::CSlider(Qt::Orientation orientation, QWidget* parent, const char* name)
    : CSlider(0, 99, 10, 0, orientation, parent, name)
{
}

CSlider::CSlider(int minValue, int maxValue, int pageStep, int value, Qt::Orientation orientation,
                 QWidget* parent, const char* name)
    : QWidget(parent)
    , RangeControl(minValue, maxValue, pageStep, value)
    , m_orientation(orientation)
    , m_thumbValue(this->value())
{
    nameObject(*this, name);
    setFocusPolicy(Qt::ClickFocus);
    const QSizePolicy horizontal(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setSizePolicy(orientation == Qt::Horizontal ? horizontal : horizontal.transposed());
    // setSizePolicy marks the policy as chosen by the user of the widget. Clearing the mark lets
    // setOrientation transpose this default but leave a policy set from outside alone.
    setAttribute(Qt::WA_WState_OwnSizePolicy, false);
    connect(&m_repeatTimer, &QTimer::timeout, this, &CSlider::repeatTimeout);
}

void CSlider::setOrientation(Qt::Orientation orientation)
{
    if (std::exchange(m_orientation, orientation) == orientation)
        return;
    if (!testAttribute(Qt::WA_WState_OwnSizePolicy)) {
        setSizePolicy(sizePolicy().transposed());
        setAttribute(Qt::WA_WState_OwnSizePolicy, false);
    }
    // The thumb's pixel position belongs to the old length and has to be worked out anew.
    rangeChange();
    update();
}

void CSlider::setTickmarks(TickSetting tickmarks)
{
    m_tickmarks = tickmarks;
    update();
}

void CSlider::setTickInterval(int interval)
{
    m_tickInterval = std::max(interval, 0);
    update();
}

QStyleOptionSlider CSlider::styleOption() const
{
    QStyleOptionSlider option;
    option.initFrom(this);
    option.orientation = m_orientation;
    option.state.setFlag(QStyle::State_Horizontal, m_orientation == Qt::Horizontal);
    option.state.setFlag(QStyle::State_Sunken, m_state == Dragging);
    // Mirroring is already expressed by upsideDown; the widget's own direction could make the
    // style mirror a second time.
    option.direction = Qt::LeftToRight;
    option.upsideDown = runsRightToLeft();
    option.minimum = minValue();
    option.maximum = maxValue();
    option.singleStep = lineStep();
    option.pageStep = pageStep();
    // The two differ while the thumb is dragged without tracking.
    option.sliderValue = value();
    option.sliderPosition = m_thumbValue;
    // The cast relies on both enums using the same numbers.
    option.tickPosition = QSlider::TickPosition(m_tickmarks);
    option.tickInterval = m_tickInterval;
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    option.subControls.setFlag(QStyle::SC_SliderTickmarks, m_tickmarks != NoMarks);
    option.activeSubControls = m_state == Dragging ? QStyle::SC_SliderHandle : QStyle::SC_None;
    return option;
}

QRect CSlider::sliderRect() const
{
    const QStyleOptionSlider option = styleOption();
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

int CSlider::getSlideLength() const
{
    const QStyleOptionSlider option = styleOption();
    return style()->pixelMetric(QStyle::PM_SliderLength, &option, this);
}

int CSlider::getSlideThickness() const
{
    const QStyleOptionSlider option = styleOption();
    return style()->pixelMetric(QStyle::PM_SliderThickness, &option, this);
}

int CSlider::available() const
{
    // The distance the thumb's near edge can travel: a length of 84 and a thumb of 14 leave 70, so
    // positions run from 0 to 70.
    return along(size()) - getSlideLength();
}

int CSlider::positionFromValue(int value) const
{
    const int span = available();
    const int position = linearPosition(value, span);
    // With a span of 70, position 20 becomes 50 when mirrored.
    return runsRightToLeft() ? span - position : position;
}

int CSlider::valueFromPosition(int position) const
{
    const int value = linearValue(position, available());
    // Mirrors within the range: from 0 to 99 the value 30 becomes 69. The sum of the limits may
    // not fit an int, but the result does.
    return runsRightToLeft() ? int(qint64(minValue()) + maxValue() - value) : value;
}

QSize CSlider::sizeHint() const
{
    ensurePolished();
    const int ticks = ((m_tickmarks & Above) ? TickRoom : 0) + ((m_tickmarks & Below) ? TickRoom : 0);
    const QStyleOptionSlider option = styleOption();
    return style()->sizeFromContents(QStyle::CT_Slider, &option,
                                     oriented({PreferredLength, getSlideThickness() + ticks}), this);
}

QSize CSlider::minimumSizeHint() const
{
    // The inner call turns the hint back to lengthwise, so its height is the thickness for both
    // orientations.
    return oriented({getSlideLength(), oriented(sizeHint()).height()});
}

void CSlider::paintEvent(QPaintEvent*)
{
    QStylePainter(this).drawComplexControl(QStyle::CC_Slider, styleOption());
}

void CSlider::resizeEvent(QResizeEvent*)
{
    rangeChange();
}

void CSlider::valueChange()
{
    // A thumb that already stands for this value keeps its pixel. With values 0 to 9 on 70 pixels,
    // one dragged to 25 means 3 and is not pulled back to about 23.
    if (std::exchange(m_thumbValue, value()) != value())
        reallyMoveSlider(positionFromValue(value()));
    emit valueChanged(value());
}

void CSlider::rangeChange()
{
    reallyMoveSlider(positionFromValue(value()));
}

void CSlider::moveSlider(int position)
{
    // One pixel stands for several values, and a thumb that stays where it is keeps the one it has. One that
    // is pushed against a stop takes the last.
    if (position == m_thumbPosition)
        return;
    // Position 80 with 70 pixels of travel becomes 70, the last place.
    position = std::max(0, std::min(position, available()));
    const int value = valueFromPosition(position);
    const bool snaps = style()->styleHint(QStyle::SH_Slider_SnapToValue, nullptr, this);
    dragThumbTo(snaps ? positionFromValue(value) : position, value);
}

void CSlider::dragThumbTo(int position, int value)
{
    reallyMoveSlider(position);
    // The thumb's value is stored before setValue, so that valueChange finds it unchanged and
    // leaves the dragged position alone. Without tracking the value waits for resetState.
    if (std::exchange(m_thumbValue, value) != value)
        emit sliderMoved(value);
    if (m_tracking)
        setValue(m_thumbValue);
}

void CSlider::reallyMoveSlider(int position)
{
    if (std::exchange(m_thumbPosition, position) != position)
        update();
}

bool CSlider::isMemoryProxy() const
{
    // Asks whether the actual object also derives from TMemProxy. Such a slider does not page on a
    // click beside the thumb, and its drag has no distance limit.
    return dynamic_cast<const TMemProxy*>(this) != nullptr;
}

void CSlider::mousePressEvent(QMouseEvent* event)
{
    // Ends a drag or paging that another button began, before the new press is recorded.
    resetState();
    m_valueAtPress = m_thumbValue;
    if (event->button() == Qt::RightButton)
        return;
    emit alternativeDisplayBegin();
    // Emits the current value even if it has not changed, after the begin signal.
    valueChange();

    const QRect thumb = sliderRect();
    const int pointer = along(event->pos());
    if (thumb.contains(event->pos())) {
        m_state = Dragging;
        // Keeps the grabbed point under the pointer: grabbed at 30 with the thumb at 25, a move to
        // 40 puts the thumb at 35.
        m_clickOffset = pointer - m_thumbPosition;
        emit sliderPressed();
    } else if (event->button() == Qt::MiddleButton) {
        m_state = Dragging;
        // The middle button centres the thumb on the pointer: a thumb of 14 clicked for at 40 goes
        // to 33.
        m_clickOffset = getSlideLength() / 2;
        moveSlider(pointer - m_clickOffset);
    } else if (!isMemoryProxy()) {
        const bool before = pointer < along(thumb.topLeft());
        if (before || pointer > along(thumb.bottomRight()))
            startPaging(before);
    }
    update();
}

void CSlider::startPaging(bool beforeThumb)
{
    // In a left-to-right layout a click before the thumb pages down and one after it up; right to
    // left reverses this. turnPage reads the state, so it is set first.
    m_state = beforeThumb == isRightToLeft() ? TimingUp : TimingDown;
    turnPage();
    m_repeatTimer.start(FirstRepeat);
}

void CSlider::repeatTimeout()
{
    m_repeatTimer.start(LaterRepeats);
    turnPage();
}

void CSlider::turnPage()
{
    if (m_state == TimingUp)
        addStep();
    else if (m_state == TimingDown)
        subtractStep();
}

void CSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (m_state != Dragging)
        return;
    // Too far away, the thumb returns to the value it had at the press. The drag goes on, and
    // coming back near resumes it.
    if (isTooFarForADrag(event->pos()))
        dragThumbTo(positionFromValue(m_valueAtPress), m_valueAtPress);
    else
        moveSlider(along(event->pos()) - m_clickOffset);
}

bool CSlider::isTooFarForADrag(QPoint pointer) const
{
    const int margin = style()->pixelMetric(QStyle::PM_MaximumDragDistance, nullptr, this);
    // A negative margin means the style sets no limit.
    if (margin < 0 || isMemoryProxy())
        return false;
    // With a margin of 30 a horizontal slider of any size allows 30 pixels past either end, 20
    // above and 70 below. A vertical one has the axes exchanged.
    const QSize before = oriented({margin, 2 * margin / 3});
    const QRect allowed(QPoint(-before.width(), -before.height()),
                        size() + oriented({2 * margin, 3 * margin}));
    return !allowed.contains(pointer);
}

void CSlider::mouseReleaseEvent(QMouseEvent*)
{
    // Stores the dragged value before the end of the alternative display is signalled.
    resetState();
    emit alternativeDisplayEnd();
    update();
}

void CSlider::resetState()
{
    m_repeatTimer.stop();
    switch (m_state) {
    case Dragging:
        // Without tracking this is where a drag reaches the value, ahead of sliderReleased.
        setValue(m_thumbValue);
        emit sliderReleased();
        break;
    case Idle:
    case TimingUp:
    case TimingDown: break;
    default:
        qWarning("CSlider: (%s) in wrong state",
                 objectName().isEmpty() ? "unnamed" : qPrintable(objectName()));
    }
    m_state = Idle;
}

void CSlider::keyPressEvent(QKeyEvent* event)
{
    // The former state returns on leaving, so a key pressed during a mouse drag does not end the
    // drag.
    const QScopedValueRollback whileHandling(m_state, Dragging);
    const auto arrow = [this](Qt::Orientation axis, qint64 direction) {
        // Arrows across the slider's axis count only if the style allows it.
        if (axis == m_orientation || style()->styleHint(QStyle::SH_Slider_SloppyKeyEvents, nullptr, this))
            moveBy(direction * lineStep());
    };
    switch (event->key()) {
    case Qt::Key_Home: setValue(m_horDir ? minValue() : maxValue()); break;
    case Qt::Key_End: setValue(m_horDir ? maxValue() : minValue()); break;
    case Qt::Key_Left: arrow(Qt::Horizontal, -1); break;
    case Qt::Key_Right: arrow(Qt::Horizontal, 1); break;
    case Qt::Key_Up: arrow(Qt::Vertical, 1); break;
    case Qt::Key_Down: arrow(Qt::Vertical, -1); break;
    case Qt::Key_PageUp: addStep(); break;
    case Qt::Key_PageDown: subtractStep(); break;
    default: event->ignore();
    }
}

void CSlider::wheelEvent(QWheelEvent* event)
{
    if (!rect().contains(event->position().toPoint()))
        return;
    // One notch is 120 units. With a page step of 10 and a smaller line step it moves 10, and a
    // fine wheel's 30 units move 2. Widening comes before the product, which could overflow an
    // int.
    const qint64 distance = qint64(event->angleDelta().y()) * std::max(pageStep(), lineStep())
                            / QWheelEvent::DefaultDeltasPerStep;
    if (distance == 0)
        return;
    const auto flipped = [this](int value) {
        return applyFlipedTransformation(value, minValue(), maxValue());
    };
    // The step and its limits apply on the flipped scale: the value is transformed, moved, bounded
    // and transformed back.
    setValue(flipped(bound(flipped(value()) + (m_horDir ? distance : -distance))));
    focusAfterWheel(*this);
}
