#pragma once

#include <QSizeF>

class QPainter;

/// The diagrams printed on the detail pages, as on an instrument's panel: they explain the controls above
/// them and show no values. Each fills `size` from the painter's origin.
using Diagram = void (*)(QPainter& painter, const QSizeF& size);

void drawArpeggioPattern(QPainter& painter, const QSizeF& size);
void drawControllers(QPainter& painter, const QSizeF& size);
void drawEnvelope(QPainter& painter, const QSizeF& size);
void drawFilterResponse(QPainter& painter, const QSizeF& size);
void drawFiveBands(QPainter& painter, const QSizeF& size);
void drawThreeBands(QPainter& painter, const QSizeF& size);
void drawKeyRange(QPainter& painter, const QSizeF& size);
void drawVelocityResponse(QPainter& painter, const QSizeF& size);
void drawPitchBend(QPainter& painter, const QSizeF& size);
void drawPortamento(QPainter& painter, const QSizeF& size);

void drawPartRoute(QPainter& painter, const QSizeF& size);
void drawInsertionRoute(QPainter& painter, const QSizeF& size);
void drawReverbRoute(QPainter& painter, const QSizeF& size);
void drawMasterRoute(QPainter& painter, const QSizeF& size);
