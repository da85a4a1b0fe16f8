#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QPainter>

/// The colours of the editor, from the darkest surface to the brightest lettering.
namespace Colour {
constexpr QColor Display(0, 0, 0);
constexpr QColor Chassis(15, 17, 20);
constexpr QColor Page(29, 32, 38);
constexpr QColor Plate(42, 46, 54);
constexpr QColor PlateTop(50, 55, 64);
constexpr QColor Rule(66, 72, 83);
constexpr QColor Faint(104, 112, 125);
constexpr QColor Lettering(168, 176, 188);
constexpr QColor Bright(236, 240, 245);
constexpr QColor Accent(255, 138, 43);
constexpr QColor Cyan(85, 235, 240);
} // namespace Colour

/// A way to letter.
struct Type {
    int pixels;
    QColor colour;
    bool bold = false;
    qreal spacing = 0;
};

constexpr Type Legend{8, QColor(196, 203, 214)};
constexpr Type Note{9, Colour::Lettering};
constexpr Type Heading{9, Colour::Lettering, true, 1};

QColor withAlpha(QColor colour, int alpha);
QLinearGradient shade(const QRectF& area, const QColor& top, const QColor& bottom);
QPen stroke(const QColor& colour, qreal width = 1);

/// `at` lies on the baseline: at the text's start, middle or end as `alignment` says.
void letter(QPainter& painter, const QPointF& at, const QString& text, const Type& type,
            Qt::Alignment alignment = Qt::AlignHCenter);

void fillRounded(QPainter& painter, const QRectF& area, qreal radius, const QBrush& brush);
void fillDisc(QPainter& painter, const QPointF& centre, qreal radius, const QBrush& brush);
/// A raised surface that carries controls.
void drawPlate(QPainter& painter, const QRectF& area);
/// A black window sunk into a plate.
void drawWell(QPainter& painter, const QRectF& area);
/// A horizontal line engraved into a plate.
void drawGroove(QPainter& painter, qreal left, qreal right, qreal y);
/// The product's mark, a V whose right arm is lit.
void drawMark(QPainter& painter, const QRectF& area, const QColor& lit = Colour::Accent);
