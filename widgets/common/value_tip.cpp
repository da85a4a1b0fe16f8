/*
 * Shows a control's value in a label beside it. An event filter on the control shows and hides the
 * label, which is placed anew for each text and each appearance.
 */
#include "widgets/common/value_tip.h"

#include "widgets/common/shared_palette.h"

#include <QEvent>
#include <algorithm>

ValueTip::ValueTip(QWidget& control)
    : QLabel(control.parentWidget(), control.parentWidget() ? Qt::Widget : Qt::ToolTip)
    , m_control(&control)
{
    const RoleColour colours[] = {{QPalette::Window, QColor(255, 255, 60)},
                                  {QPalette::WindowText, Qt::black}};
    setSharedColours(*this, colours);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    // Otherwise a tip lying over the control would take the pointer from it, and the Leave would
    // hide the tip.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAlignment(Qt::AlignCenter);
    setTextFormat(Qt::PlainText);
    resize(0, 0);
    place();
    hide();
    control.installEventFilter(this);
}

void ValueTip::setText(const QString& text)
{
    // The size has to be right before place, which uses it to keep the tip within the parent.
    resize(fontMetrics().horizontalAdvance(text) + 2, fontMetrics().height() + 2);
    QLabel::setText(text);
    place();
}

bool ValueTip::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Enter)
        appear();
    else if (event->type() == QEvent::Leave || event->type() == QEvent::Hide)
        hide();
    return false;
}

void ValueTip::appear()
{
    place();
    show();
    raise();
}

void ValueTip::place()
{
    if (!m_control)
        return;
    const QPoint below = m_control->mapToGlobal(QPoint(0, m_control->height() - 1));
    const QWidget* frame = parentWidget();
    if (!frame) {
        move(below);
        return;
    }
    // A strip is narrow, and would cut off a tip that reaches beyond it.
    const QPoint wanted = frame->mapFromGlobal(below);
    // In a parent 60 wide, a tip 40 wide wanted at 35 goes to 20; one wider than the parent starts
    // at 0.
    move(std::max(0, std::min(wanted.x(), frame->width() - width())),
         std::max(0, std::min(wanted.y(), frame->height() - height())));
}
