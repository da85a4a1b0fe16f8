/*
 * Keeps a normal text beside the one on show, so that passing texts can be replaced by it later. A
 * depth counter tracks open alternative displays, and each accepted end lowers it after a delay;
 * the normal text returns at zero. Painting is done here and not by QLabel, with separate paths
 * for the focused, enabled and disabled looks.
 */
#include "widgets/label_display.h"

#include "platform/utilities/utilities.h"
#include "widgets/common/drawing.h"
#include "widgets/common/number_entry.h"
#include "widgets/common/object_name.h"

#include <QPainter>
#include <QStyle>
#include <QTimer>

namespace {

constexpr std::chrono::milliseconds AlternativeTextLingers(700);
constexpr QColor DisabledBackground(52, 54, 63);
constexpr int UnitLength = 2;

} // namespace

CLabelDisplay::CLabelDisplay(QWidget* parent, const char* name)
    : QLabel(parent)
    , ControlLook(this)
{
    nameObject(*this, name);
    setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::ClickFocus);
    setTextFormat(Qt::PlainText);
}

void CLabelDisplay::setText(const QString& text)
{
    // During an alternative display the text is shown but not remembered as the normal one.
    if (m_alternativeDepth == 0)
        m_normalText = text;
    if (text == this->text())
        return;
    // A label that may take the focus is given a text document with its text, which this one, drawing its
    // text itself, does not use. Should it get the focus, the label makes the document then.
    const Qt::FocusPolicy policy = focusPolicy();
    setFocusPolicy(Qt::NoFocus);
    QLabel::setText(text);
    setFocusPolicy(policy);
    updateErasePixmap();
}

void CLabelDisplay::setTextNoUnit(const QString& text)
{
    // "5dB" becomes "5", a text of two characters becomes empty, and a single character stays.
    setText(text.size() < UnitLength ? text : text.chopped(UnitLength));
}

void CLabelDisplay::altDisplayBegin()
{
    if (NS_Utilities::mainThreadRunning())
        ++m_alternativeDepth;
}

void CLabelDisplay::altDisplayEnd()
{
    // Ignores surplus ends: after one begin, a second end finds one under way against a depth of 1
    // and returns.
    if (!NS_Utilities::mainThreadRunning() || m_endsUnderWay >= m_alternativeDepth)
        return;
    ++m_endsUnderWay;
    // If a new begin comes during the delay, the depth drops from 2 to 1 and the passing text
    // stays. Qt drops the timer if the label is destroyed first.
    QTimer::singleShot(AlternativeTextLingers, this, [this] {
        --m_endsUnderWay;
        handle_altDisplayEnd();
    });
}

void CLabelDisplay::handle_altDisplayEnd()
{
    if (m_alternativeDepth > 0 && --m_alternativeDepth == 0)
        setText(m_normalText);
}

void CLabelDisplay::setFocusColor(const QColor& color)
{
    m_focusColor = color;
    // Lets Tab reach the label too, where the constructor allowed only a click.
    setFocusPolicy(Qt::StrongFocus);
}

void CLabelDisplay::acceptNum(double number)
{
    setFocus();
    // The label's own text is left alone; showing the number is up to whoever receives the signal.
    emit valueChanged(number);
}

void CLabelDisplay::mouseDoubleClickEvent(QMouseEvent*)
{
    if (m_editable)
        openNumberEntry(*this, text(), m_editFormat);
}

void CLabelDisplay::paintEvent(QPaintEvent*)
{
    paintLook();
    QPainter painter(this);
    drawFrame(&painter);
}

void CLabelDisplay::repaintScreenPrimitive(QPainter& painter)
{
    if (showsFocus(m_focusColor)) {
        drawFocused(painter);
        return;
    }

    // A single frame serves only the enabled label. When disabled, it gives way to a plain fill,
    // while a strip of 3 shows row 2.
    if (!m_background.isNull() && (m_background.frames > 1 || isEnabled()))
        m_background.draw(painter, isEnabled() ? 0 : m_background.frames - 1);
    else
        painter.fillRect(rect(), isEnabled() ? painter.background().color() : DisabledBackground);

    // Leaving here skips the label's picture as well as its text.
    if (!isEnabled() && !m_greyOnDisable)
        return;
    style()->drawItemPixmap(&painter, contentsRect(), int(alignment()), pixmap());
    drawText(painter, isEnabled() ? painter.pen().color() : DisabledTextColor);
}

void CLabelDisplay::drawFocused(QPainter& painter) const
{
    const QColor paper = painter.background().color();
    const QColor ink = painter.pen().color();
    // The background strip is not used while the focus shows: the label's own picture is
    // highlighted, or a plain fill takes its place.
    if (pixmap().isNull())
        painter.fillRect(rect(), m_inverseColorOnFocus ? m_focusColor : tinted(paper, m_focusColor));
    else
        painter.drawPixmap(0, 0, NS_Utilities::applyFocusHilite(m_focusColor, pixmap()));
    drawText(painter, m_inverseColorOnFocus ? paper : tinted(ink, m_focusColor));
}

void CLabelDisplay::drawText(QPainter& painter, const QColor& color) const
{
    painter.setPen(color);
    drawFittedText(painter, contentsRect(), int(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0), text());
}
