/*
 * While the memory is ready, a value change is written to the bound parameter and its text goes to
 * the tip and the listeners. The same memory may supply the scale between values and pixels; where
 * it gives none, the base class's scale is used. Painting lays the thumb over the background.
 */
#include "widgets/fader.h"

#include "widgets/common/value_tip.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>
#include <utility>

namespace {

constexpr int FrameCountMask = 0x1F;
constexpr int ThumbsInPreferredLength = 4;

} // namespace

CFader::CFader(QWidget* parent, const char* name)
    : CSlider(0, 1023, 10, 0, Qt::Vertical, parent, name)
    , BoundControl(this, Operations::All)
    , ControlLook(this)
{
    setFocusPolicy(Qt::StrongFocus);
}

CFader::~CFader()
{
    // The header only declares the tip's class, and deleting needs its definition.
    delete m_tip;
}

void CFader::valueChange()
{
    CSlider::valueChange();
    if (memAPIReady()) {
        writeValue(value());
        // A text sent while signals are blocked would be lost, so it is tried again later. That
        // attempt reads the value anew, and sends nothing if signals are still blocked.
        if (signalsBlocked())
            QTimer::singleShot(HeldSignalsDelay, this, &CFader::emit_textualValueChange);
        else
            emit_textualValueChange();
    }
    updateErasePixmap();
}

void CFader::emit_textualValueChange()
{
    if (signalsBlocked())
        return;
    const QString text = textFor(value());
    if (m_tip)
        m_tip->setText(text);
    emit textualValueChange(text);
}

QString CFader::textFor(int value) const
{
    if (!memAPIReady())
        return QString::number(value);
    // The table alone gives a fader's text, so block and parameter stay 0.
    QString text;
    memAPI()->MAPI_valueText(partNumber(), m_tableId, &text, nullptr, value, 0, 0, 0);
    return text;
}

void CFader::acceptNum(double number)
{
    if (!memAPIReady())
        return;
    const int typed = valueFromNumber(m_tableId, number, [this](int value) { return textFor(value); });
    // Comes before the value moves, so that undo records the old one.
    saveForUndo();
    setValue(typed);
}

void CFader::setNumberToolTip(bool on)
{
    if (!on) {
        delete m_tip;
        return;
    }
    if (!m_tip)
        m_tip = new CFaderTip(*this);
    emit_textualValueChange();
}

void CFader::enterEvent(QEnterEvent* event)
{
    // A refresh that finds the value unchanged sends no text, so the tip may be behind.
    if (m_tip)
        m_tip->setText(textFor(value()));
    CSlider::enterEvent(event);
}

bool CFader::event(QEvent* event)
{
    // Qt polishes a widget before first showing it, so listeners get a text without waiting for a
    // change.
    if (event->type() == QEvent::Polish)
        emit_textualValueChange();
    return CSlider::event(event);
}

int CFader::applyFlipedTransformation(int value, int low, int high) const
{
    // Mirrors within the limits: from 0 to 1023, 100 becomes 923, and a second pass restores 100.
    // The sum is 64 bits wide because low + high may overflow an int.
    return m_flipValues ? int(qint64(low) + high - value) : value;
}

int CFader::positionFromValue(int value) const
{
    const int span = available();
    int position = span;
    // The memory's position is mirrored afterwards, the base class's value beforehand. Doing both
    // would cancel out.
    if (memAPIReady()
        && memAPI()->MAPI_positionFromValue(&position, address().high, address().low, value) == S_OK)
        return applyFlipedTransformation(position, 0, span);
    return CSlider::positionFromValue(applyFlipedTransformation(value, minValue(), maxValue()));
}

int CFader::valueFromPosition(int position) const
{
    // The memory gets the mirrored pixel. The fallback takes the raw one and mirrors the resulting
    // value instead.
    const int travelled = applyFlipedTransformation(position, 0, available());
    int value = 0;
    if (memAPIReady()
        && memAPI()->MAPI_valueFromPosition(&value, address().high, address().low, travelled) == S_OK)
        return value;
    return applyFlipedTransformation(CSlider::valueFromPosition(position), minValue(), maxValue());
}

QPoint CFader::thumbCorner() const
{
    return orientation() == Qt::Horizontal ? QPoint(sliderStart(), 0) : QPoint(0, sliderStart());
}

QRect CFader::sliderRect() const
{
    return m_thumb.isNull() ? CSlider::sliderRect() : QRect(thumbCorner(), m_thumb.frameSize());
}

QSize CFader::sizeHint() const
{
    ensurePolished();
    return oriented({ThumbsInPreferredLength * getSlideLength(), getSlideThickness()});
}

void CFader::repaintScreenPrimitive(QPainter& painter)
{
    painter.drawPixmap(0, 0, m_background);
    // A frame count of 0 or 1 gives row 0, so the disabled thumb then looks like the ordinary one.
    const int row = isEnabled() && !m_looksDisabled ? 0 : std::max(m_thumb.frames, 1) - 1;
    if (showsFocus(m_focusColor))
        painter.drawPixmap(thumbCorner(), NS_Utilities::applyFocusHilite(m_focusColor, m_thumb.frame(row)));
    else
        m_thumb.draw(painter, row, 0, thumbCorner());
}

void CFader::setnSubImages(int frames)
{
    m_thumb.frames = frames & FrameCountMask;
}

void CFader::useDisabledImage(bool use)
{
    if (std::exchange(m_looksDisabled, use) != use)
        updateErasePixmap();
}

void CFader::setPixmap(const QPixmap& background)
{
    m_background = background;
    updateErasePixmap();
}
