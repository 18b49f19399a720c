#pragma once

// The program's emblem: a contour map of a downforce peak under a cross-hair, on a dark rounded square.
// Painted in code at any size: the about box's picture, the window icon and the installed desktop icon.

#include <QImage>
#include <QPainter>
#include <QRectF>

void PaintEmblem(QPainter& painter, const QRectF& area);
// The emblem alone on a transparent square of `pixels` a side.
QImage EmblemImage(int pixels);
