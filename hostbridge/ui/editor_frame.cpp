/*
 * Puts an MDI window around an editor and ties its life to the editor's. The constructor sets the
 * shared style, picks window flags from the editor's size limits, and derives the frame's size
 * from the editor plus margins. After that events drive it: the event filter sees the editor being
 * hidden, and childEvent() sees it leave. The style keeps no state and picks its colours from the
 * option that Qt passes in.
 */
#include "hostbridge/ui/editor_frame.h"

#include <QAction>
#include <QChildEvent>
#include <QCommonStyle>
#include <QPainter>
#include <QStyleOptionTitleBar>

namespace {

// The style's metrics and the frame's contents margins both use these two sizes. If they differed,
// the editor would cover part of the title bar or leave a gap below it.
constexpr int TitleHeight = 22;
constexpr int BorderWidth = 2;
constexpr int TitleIndent = 8;

struct FrameColors {
    QColor bar;
    QColor text;
};
constexpr FrameColors ActiveColors{QColor(0x50, 0x5f, 0x75), QColor(0xf2, 0xf4, 0xf7)};
constexpr FrameColors InactiveColors{QColor(0x35, 0x3b, 0x45), QColor(0x9a, 0xa2, 0xae)};

/// Flat, dark frames whatever the desktop's style. A widget's style does not pass to its children.
class FrameStyle : public QCommonStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        switch (metric) {
        case PM_TitleBarHeight: return TitleHeight;
        case PM_MdiSubWindowFrameWidth: return BorderWidth;
        default: return QCommonStyle::pixelMetric(metric, option, widget);
        }
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        switch (hint) {
        case SH_TitleBar_NoBorder:
        case SH_TitleBar_AutoRaise:
        case SH_Workspace_FillSpaceOnMaximize: return true;
        case SH_WindowFrame_Mask: return false;
        default: return QCommonStyle::styleHint(hint, option, widget, data);
        }
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override
    {
        const QRect place = QCommonStyle::subControlRect(control, option, part, widget);
        // The system menu gets no place, and the label takes over its room by starting at the
        // bar's left edge.
        if (control == CC_TitleBar && part == SC_TitleBarSysMenu)
            return {};
        if (control == CC_TitleBar && part == SC_TitleBarLabel)
            return {option->rect.topLeft(), place.bottomRight()};
        return place;
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element != PE_FrameWindow)
            return QCommonStyle::drawPrimitive(element, option, painter, widget);
        // Fills everything below the title, not only the border: the editor is a child painted on
        // top, so a frame of 404 by 324 gets a fill of 404 by 302.
        painter->fillRect(option->rect.adjusted(0, TitleHeight, 0, 0), colorsOf(*option).bar);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const auto* bar = qstyleoption_cast<const QStyleOptionTitleBar*>(option);
        if (control != CC_TitleBar || !bar)
            return QCommonStyle::drawComplexControl(control, option, painter, widget);

        painter->save();
        painter->fillRect(bar->rect, colorsOf(*bar).bar);
        painter->setPen(QPen(colorsOf(*bar).text, 1.4));
        painter->drawText(
            subControlRect(control, bar, SC_TitleBarLabel, widget).adjusted(TitleIndent, 0, 0, 0),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, bar->text);
        painter->setRenderHint(QPainter::Antialiasing);
        drawButton(*painter, *bar, SC_TitleBarCloseButton, widget);
        if (bar->titleBarFlags.testFlag(Qt::WindowMaximizeButtonHint)) {
            // Both buttons show the same square but are separate sub-controls: the choice decides
            // which place is used and which highlight drawButton() checks.
            const bool maximized = (bar->titleBarState & Qt::WindowMaximized) != 0;
            drawButton(*painter, *bar, maximized ? SC_TitleBarNormalButton : SC_TitleBarMaxButton, widget);
        }
        painter->restore();
    }

private:
    static const FrameColors& colorsOf(const QStyleOption& option)
    {
        return option.state.testFlag(State_Active) ? ActiveColors : InactiveColors;
    }

    void drawButton(QPainter& painter, const QStyleOptionTitleBar& bar, SubControl button,
                    const QWidget* widget) const
    {
        const QRectF place = subControlRect(CC_TitleBar, &bar, button, widget);
        if (bar.activeSubControls.testFlag(button))
            painter.fillRect(place, colorsOf(bar).bar.lighter(140));
        const QRectF symbol = place.adjusted(5, 5, -5, -5);
        if (button == SC_TitleBarCloseButton) {
            painter.drawLine(symbol.topLeft(), symbol.bottomRight());
            painter.drawLine(symbol.bottomLeft(), symbol.topRight());
        } else {
            painter.drawRect(symbol);
        }
    }
};

} // namespace

QStyle* EditorFrame::newStyle(QObject* parent)
{
    auto* style = new FrameStyle;
    // QWidget::setStyle() takes no ownership, so it is the parent that deletes the style.
    style->setParent(parent);
    return style;
}

EditorFrame::EditorFrame(QWidget* editor, bool staysOnTop, QStyle& style)
    : m_editor(editor)
{
    setStyle(&style);

    // Equal limits mean that the editor cannot be resized, so the frame gets no maximize button
    // and a fixed size of its own.
    const bool fixed = editor->minimumSize() == editor->maximumSize();
    Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                            | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    flags.setFlag(Qt::WindowMaximizeButtonHint, !fixed);
    flags.setFlag(Qt::WindowStaysOnTopHint, staysOnTop);
    setWindowFlags(flags);

    // The frame's own Ctrl+W would make the menu's ambiguous, and then neither works.
    for (QAction* action : actions())
        action->setShortcuts(QList<QKeySequence>());

    if (!editor->testAttribute(Qt::WA_Resized))
        editor->adjustSize();
    // Measured before setWidget(), as the frame may resize its content from then on. An editor of
    // 400 by 300 makes a frame of 404 by 324: 2 on each side, 22 above and 2 below.
    const QSize size = editor->size();
    const QMargins margins(BorderWidth, TitleHeight, BorderWidth, BorderWidth);
    setWidget(editor);
    setContentsMargins(margins);
    if (fixed)
        setFixedSize(size.grownBy(margins));
    else
        resize(size.grownBy(margins));
}

bool EditorFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_editor)
        return false;
    // HideToParent comes when the editor itself is hidden, not when its frame is, so the call to
    // hide() does not lead back here.
    if (watched == m_editor && event->type() == QEvent::HideToParent)
        hide();
    return QMdiSubWindow::eventFilter(watched, event);
}

void EditorFrame::childEvent(QChildEvent* event)
{
    // The editor may be in its destructor by now, so it is only compared by address. Clearing the
    // pointer first makes eventFilter() ignore whatever still arrives, and deleteLater() keeps the
    // frame alive for the base class call below.
    if (event->removed() && event->child() == m_editor) {
        m_editor = nullptr;
        hide();
        deleteLater();
    }
    QMdiSubWindow::childEvent(event);
}

bool EditorFrame::focusNextPrevChild(bool next)
{
    const QWidget* editor = widget();
    if (isHidden() || !editor || editor->isHidden())
        return false;
    return QMdiSubWindow::focusNextPrevChild(next);
}
