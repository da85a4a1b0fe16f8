/*
 * Shows a parameter as a knob whose picture is one frame of a strip. The wheel, drags and typed
 * numbers all end in setValue; QDial answers a changed value with sliderChange, from where
 * emitValueChanges writes it and reports it as a number and as a text or picture. Other calls of
 * emitValueChanges only report. The strip may be described piece by piece until the dial is
 * polished, which fixes its size and mask.
 */
#include "widgets/dial.h"

#include "platform/utilities/utilities.h"
#include "widgets/common/editor_focus.h"
#include "widgets/common/image_cache.h"
#include "widgets/common/object_name.h"
#include "widgets/common/value_tip.h"

#include <QBitmap>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QRegion>
#include <QTimerEvent>
#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

namespace {

/// The range of a dial that the memory has not yet given one.
constexpr int SentinelMinimum = int(0xDEADBEAF);
// The two lie further apart than an int can hold, so differences of values need 64 bits.
constexpr int SentinelMaximum = 0x7EADBEEF;

constexpr QSize SizeWithoutPicture(40, 30);
constexpr int CategoryCountMask = 0x07;
constexpr double Sweep = 2 * RotaryDrag::Limit;
/// A vertical drag crosses any range within this many pixels.
constexpr int LongestDrag = 128;

/// This table has a second set of texts, for parameters with six values.
constexpr int TwoFoldTable = -3;
constexpr int TwoFoldTableMaximum = 5;

std::atomic<bool> s_VerticalMode = false;

/// Every pixel that the picture covers even faintly, so that its soft edge stays whole.
QBitmap shapeOf(const QPixmap& picture, QSize size)
{
    // The mask is counted in the widget's own pixels, so the picture is scaled to them whatever
    // its pixel ratio.
    const QImage image = picture.toImage()
                             .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_ARGB32);
    QImage shape(size, QImage::Format_MonoLSB);
    shape.setColorTable({QColor(Qt::color0).rgb(), QColor(Qt::color1).rgb()});
    shape.fill(0);
    for (int y = 0; y < size.height(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::uint8_t* bits = shape.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            if (qAlpha(pixels[x]) > 0)
                bits[x / 8] |= std::uint8_t(1U << (x % 8));
        }
    }
    return QBitmap::fromImage(std::move(shape));
}

/// The shapes of the strips that dials show, each made once for all of them. GUI thread only.
struct Shape {
    /// Holds the strip, so that its key is not given to another picture meanwhile.
    ImageStrip strip;
    /// A region, which the dials share: given a bitmap, each would make a region of its own.
    QRegion shape;
};
std::vector<Shape> shapes;

/// Those of strips that no dial shows any more.
void forgetUnusedShapes()
{
    std::erase_if(shapes, [](const Shape& known) { return known.strip.pixmap.isDetached(); });
}

/// The shape of the strip's first frame.
QRegion sharedShape(const ImageStrip& strip)
{
    forgetUnusedShapes();

    const auto same = [&](const Shape& known) {
        return known.strip.pixmap.cacheKey() == strip.pixmap.cacheKey() && known.strip.frames == strip.frames
               && known.strip.categories == strip.categories;
    };
    if (const auto known = std::ranges::find_if(shapes, same); known != shapes.end())
        return known->shape;
    const QPixmap first = strip.frame(0);
    return shapes
        .emplace_back(Shape{strip, first.isNull() ? QRegion() : QRegion(shapeOf(first, strip.frameSize()))})
        .shape;
}

} // namespace

CDial::CDial(QWidget* parent, const char* name)
    : QDial(parent)
    , BoundControl(this, Operations::All, Loading::OnConnection)
    , ControlLook(this)
{
    nameObject(*this, name);
    setRange(SentinelMinimum, SentinelMaximum);
    // Without this the value would stay at 0, which lies within the range just set.
    setValue(SentinelMinimum);
    setFocusPolicy(Qt::StrongFocus);
}

CDial::~CDial()
{
    // The tip is a child of the dial's parent, so it would not go with the dial.
    delete m_tip;
    // So that no picture outlives the last dial, nor the application.
    m_strip = {};
    // Has to come after the emptying of m_strip, whose pixmap would otherwise still count as
    // shown.
    forgetUnusedShapes();
}

void CDial::setVerticalMode(bool vertical)
{
    s_VerticalMode = vertical;
}

bool CDial::verticalMode()
{
    return s_VerticalMode;
}

// setValue does nothing for an unchanged value, so where the same value may now read differently
// the change is announced by hand.
void CDial::showValue(int newValue)
{
    if (newValue != value())
        setValue(newValue);
    else if (std::exchange(m_displaySwitched, false) || m_fxValueTransform)
        sliderChange(SliderValueChange);
}

void CDial::sliderChange(SliderChange change)
{
    if (change == SliderValueChange)
        triggerEmitValueChanged(true);
    QDial::sliderChange(change);
}

void CDial::triggerEmitValueChanged(bool write)
{
    if (NS_Utilities::mainThreadRunning())
        emitValueChanges(write);
}

void CDial::emitValueChanges(bool write)
{
    if (!memAPIReady())
        return;
    // Without write, or on a silent dial, the dial's own value is reported and nothing is written;
    // after a successful write it is the value read back.
    const int reported = write && !isSilent() ? changeMemApiValue() : value();
    // Signals emitted while blocked would be lost, so a timer tries again later; each further
    // change restarts it.
    if (signalsBlocked()) {
        m_heldSignals.start(int(HeldSignalsDelay.count()), this);
        return;
    }
    m_heldSignals.stop();
    emit memoryAPIValueChange(reported);

    QPixmap picture;
    const QString text = textFor(reported, &picture);
    if (picture.isNull()) {
        emit textualValueChange(text);
        if (m_tip)
            m_tip->setText(text);
    } else {
        emit pixmapValueChange(picture);
    }
    emit altAddressMode(value() == minimum());
    updateErasePixmap();
}

int CDial::changeMemApiValue()
{
    return writeValue(value()) ? memoryValue() : value();
}

QString CDial::textFor(int value, QPixmap* picture)
{
    if (m_alternativeDisplay)
        return this->value() == minimum() ? "OFF" : "ON";
    // Tables are indexed from 0, so in a range from -12 the value -10 is looked up as 2.
    const bool zeroBased = m_tableId >= 0 && minimum() < 0;
    return valueText(m_tableId, zeroBased ? int(qint64(value) - minimum()) : value, picture,
                     m_tableId == TwoFoldTable && maximum() == TwoFoldTableMaximum);
}

void CDial::handle_changeAltNamedValue(int)
{
    emitValueChanges(false);
    update();
}

// Only remembers the switch; the next showValue with an unchanged value then renews the text.
void CDial::changeAltAddressMode(bool on)
{
    if (std::exchange(m_alternativeDisplay, on) != on)
        m_displaySwitched = true;
}

void CDial::acceptNum(double number)
{
    if (!memAPIReady())
        return;
    const int typed = valueFromNumber(m_tableId, number, [this](int value) { return textFor(value); });
    // Has to come before setValue, which writes the new value on its way through sliderChange.
    saveForUndo();
    setValue(typed);
}

void CDial::setNumberToolTip(bool on)
{
    // The tip itself is made only when the pointer enters, so dials that are never pointed at have
    // none.
    m_wantsTip = on;
    if (!on) {
        delete m_tip;
        return;
    }
    emitValueChanges(false);
}

void CDial::showEvent(QShowEvent* event)
{
    emitValueChanges(false);
    QDial::showEvent(event);
}

void CDial::enterEvent(QEnterEvent* event)
{
    const bool made = m_wantsTip && !m_tip;
    if (made)
        m_tip = new CDialTip(*this);
    // A text can change with another parameter, of which the dial hears nothing.
    if (m_tip && memAPIReady())
        m_tip->setText(textFor(value()));
    // A tip made just now missed the entering that shows the others.
    if (made)
        m_tip->appear();
    QDial::enterEvent(event);
}

void CDial::moveTo(qint64 value)
{
    // Limited in 64 bits before the cast, so that a step beyond the int range ends at the limit.
    setValue(int(std::clamp<qint64>(value, minimum(), maximum())));
}

void CDial::step(int distance)
{
    if (m_tableId != TenthSecondTable) {
        moveTo(qint64(value()) + distance);
        return;
    }
    const qint64 rate = sampleRate();
    if (rate <= 0)
        return;
    // Values count samples here, and a step starts from the nearest tenth of a second: at a rate
    // of 48000, 7200 is 150 ms and counts as 2 tenths, so one step up gives 14400.
    const qint64 tenths = (50 + value() * qint64(1000) / rate) / 100;
    moveTo((tenths + distance) * rate / 10);
}

void CDial::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down: subtractLine(); break;
    case Qt::Key_Right:
    case Qt::Key_Up: addLine(); break;
    case Qt::Key_PageUp: addPage(); break;
    case Qt::Key_PageDown: subtractPage(); break;
    default: QDial::keyPressEvent(event);
    }
}

void CDial::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_heldSignals.timerId())
        return QDial::timerEvent(event);
    // The timer would fire again and again otherwise. Whatever was to be written was written
    // before the signals were held, so now the value is only reported.
    m_heldSignals.stop();
    emitValueChanges(false);
}

void CDial::wheelEvent(QWheelEvent* event)
{
    if (!rect().contains(event->position().toPoint()))
        return;
    moveTo(qint64(value()) + m_wheel.take(event->angleDelta().y(), event->timestamp()));
    focusAfterWheel(*this);
}

void CDial::mousePressEventInternal(const QMouseEvent& event)
{
    if (event.button() != Qt::LeftButton || (event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))
        return;
    m_gesture = Gesture::Pressed;
    // A quarter of the range becomes 0.25 * 270 - 135, so -67.5 degrees; a range of one value
    // starts at -135.
    const double share = rangeWidth() > 0 ? (double(value()) - minimum()) / double(rangeWidth()) : 0;
    m_rotation.mousePressMoveStart(QPoint(width() / 2, height() / 2), event.position(),
                                   share * Sweep - RotaryDrag::Limit);
    emit dialPressed();
}

void CDial::mouseMoveEventInternal(const QMouseEvent& event)
{
    if (m_gesture == Gesture::None || !(event.buttons() & Qt::LeftButton))
        return;
    // The first move gives a vertical drag its starting point, so it does not itself change the
    // value there.
    if (std::exchange(m_gesture, Gesture::Dragging) == Gesture::Pressed) {
        m_lastPointer = event.pos();
        emit dialPressed();
    }
    followPointer(event.position());
    emit dialMoved(value());
}

void CDial::mouseReleaseEventInternal(const QMouseEvent& event)
{
    if (event.button() == Qt::LeftButton && std::exchange(m_gesture, Gesture::None) != Gesture::None)
        emit dialReleased();
}

void CDial::followPointer(QPointF pointer)
{
    if (verticalMode()) {
        const QPoint moved = pointer.toPoint() - std::exchange(m_lastPointer, pointer.toPoint());
        const qint64 pixels = moved.x() - moved.y();
        // Up and right raise the value. A range 1280 wide moves by 100 for 10 pixels; one of up to
        // 128 moves by 1 for each pixel.
        moveTo(value() + (rangeWidth() > LongestDrag ? rangeWidth() * pixels / LongestDrag : pixels));
    } else {
        const double share = (m_rotation.mousePressMoveTrace(pointer) + RotaryDrag::Limit) / Sweep;
        moveTo(minimum() + qRound64(double(rangeWidth()) * share));
    }
}

int CDial::currentIndex() const
{
    const int frames = std::max(m_strip.frames - (m_disabledRow >= 0 ? 1 : 0), 1);
    // With 31 frames, row 0 of them for the disabled state, 30 are left: in 0 to 127 the value 64
    // gives 15, shown as row 16, and 127 gives 30, limited to 29 and shown as row 30.
    const qint64 share = rangeWidth() > 0 ? (qint64(value()) - minimum()) * frames / rangeWidth() : 0;
    const int row = int(std::min<qint64>(share, frames - 1));
    return (m_disabledRow == 0 ? 1 : 0) + (m_inverted ? frames - 1 - row : row);
}

// Spreads the levels over 31 rows in pieces: rows 0 to 15 up to Knee, then up to 24 at zero and up
// to 30 at the maximum.
int CDial::getAttKnobIndex(int level) const
{
    constexpr int Knee = -300;
    constexpr int KneeRow = 15;
    constexpr int UnityRow = 24;
    constexpr int LastRow = 30;
    const double aboveMinimum = double(level) - minimum();
    if (level < Knee)
        return minimum() < Knee ? int(aboveMinimum / ((double(Knee) - minimum()) / 16)) : 0;
    if (level == Knee)
        return KneeRow;
    // 660 is the way from a minimum of -960 to Knee, so with that minimum -150 gives 150 / 30 +
    // 15, which is row 20.
    if (level < 0)
        return int((aboveMinimum - 660) / 30 + KneeRow);
    if (level == 0)
        return UnityRow;
    if (level >= maximum())
        return LastRow;
    // Each sixth of the maximum is one row: with a maximum of 60, level 25 gives row 26. The lower
    // limit of 1 prevents a division by 0 for a maximum below 6.
    return std::min(level / std::max(maximum() / 6, 1) + UnityRow, LastRow);
}

// The caller has to keep value plus offset within the table; without a table the value stays as it
// is.
int CDial::translateValue(int value, const int* table, int offset)
{
    return table ? table[value + offset] : value;
}

void CDial::repaintScreenPrimitive(QPainter& painter)
{
    const int row = currentIndex();
    if (!isEnabled() && m_disabledRow >= 0)
        m_strip.draw(painter, m_disabledRow, m_category);
    else if (!isEnabled())
        painter.drawPixmap(0, 0, NS_Utilities::applyGreyTransformation(m_strip.frame(row)));
    else if (showsFocus(m_focusColor))
        painter.drawPixmap(0, 0, NS_Utilities::applyFocusHilite(m_focusColor, m_strip.frame(row)));
    else
        drawFrame(painter, row);
}

void CDial::drawFrame(QPainter& painter, int row)
{
    QString caption;
    if (!findCacheServer(parentWidget(), &caption) || caption.isEmpty()) {
        m_strip.draw(painter, row, m_category);
        return;
    }
    // The dials of one window need not share a strip, so the key names it too.
    const QString key = caption + QString("lumo_rq_qvn21-CDial-%1").arg(row)
                        + QString("-%1-%2").arg(m_strip.pixmap.cacheKey()).arg(m_category);
    QPixmap frame;
    // QPixmapCache may drop an entry at any time, so a frame not found is cut again.
    if (!QPixmapCache::find(key, &frame)) {
        frame = m_strip.frame(row, m_category);
        if (!frame.isNull())
            QPixmapCache::insert(key, frame);
    }
    painter.drawPixmap(0, 0, frame);
}

QSize CDial::sizeHint() const
{
    return m_strip.isNull() ? SizeWithoutPicture : m_strip.pixmap.deviceIndependentSize().toSize();
}

bool CDial::event(QEvent* event)
{
    if (event->type() == QEvent::Polish) {
        if (!m_strip.isNull() && m_strip.frames > 0 && m_strip.categories > 0)
            setFixedSize(m_strip.frameSize());
        if (m_strip.categories == 1)
            m_category = 0;
        updateMask();
    }
    return QDial::event(event);
}

void CDial::setInverted(bool inverted)
{
    m_inverted = inverted;
    update();
}

void CDial::setCombinedImage(const QPixmap& strip)
{
    m_strip.pixmap = strip;
    stripChanged();
}

void CDial::setnSubImages(int frames)
{
    m_strip.frames = frames;
    stripChanged();
}

void CDial::setnImageCategories(int categories)
{
    // Only the lowest three bits count, so 9 becomes 1 and 8 becomes 0, for which polishing leaves
    // the size alone.
    m_strip.categories = categories & CategoryCountMask;
    stripChanged();
}

void CDial::setTransparent(bool transparent)
{
    m_transparent = transparent;
    stripChanged();
}

void CDial::setCurrentImage(int category)
{
    // The number of categories has to be set first, as a category beyond it is ignored.
    if (category < 0 || category >= m_strip.categories)
        return;
    m_category = category;
    updateErasePixmap();
}

void CDial::stripChanged()
{
    // Until the dial is polished its picture is still being described.
    if (testAttribute(Qt::WA_WState_Polished))
        updateMask();
    update();
}

void CDial::updateMask()
{
    // The first frame's outline clips all the others too. A dial that is not transparent, has no
    // picture or has a wholly see-through first frame keeps its full rectangle.
    const QRegion shape = m_transparent && !m_strip.isNull() ? sharedShape(m_strip) : QRegion();
    if (shape.isEmpty())
        clearMask();
    else
        setMask(shape);
}
