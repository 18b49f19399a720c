/*
 * Draws the emblem with Qt in layers, each covering the one before: gradient square, faint grid,
 * contour rings from the outside in, then the cross-hair and its dot. Positions and sizes are
 * fractions of the square's side, with a minimum width for the lines, so the same code serves any
 * size. EmblemImage runs PaintEmblem on a transparent image.
 */
#include "workbench/Emblem.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

// The seven channel colours of the plots, outermost ring first, as 0xRRGGBB.
constexpr QRgb RingColours[] = {0x00ff00, 0xff00ff, 0x00ffff, 0x808000, 0xff0000, 0x0000ff, 0x9fff9f};

// One closed contour of a skewed peak: a wobbling ellipse, so the rings read as measured data rather
// than as circles.
QPainterPath Ring(const QPointF& centre, double radius, double phase) {
    // The wobble factor stays between 0.82 and 1.18, as the two waves add at most 0.18. The
    // ellipse is wider than high, and the last cosine term tilts it: with y growing downwards, its
    // right side is raised and its left side lowered.
    QPainterPath path;
    constexpr int steps = 96;
    for (int i = 0; i <= steps; ++i) {
        const double angle = 2 * M_PI * i / steps;
        const double wobble = 1 + 0.12 * std::sin(3 * angle + phase) + 0.06 * std::cos(5 * angle);
        const QPointF point(
            centre.x() + 1.25 * radius * wobble * std::cos(angle),
            centre.y() + 0.9 * radius * wobble * std::sin(angle) - 0.15 * radius * std::cos(angle));
        if (i == 0) {
            path.moveTo(point);
        } else {
            path.lineTo(point);
        }
    }
    path.closeSubpath();
    return path;
}

}  // namespace

// Uses the largest square centred in the area: in one 200 by 100 the side is 100 and the square
// starts 50 from the left. The painter's state is saved and restored, so the caller's pen, brush
// and hints survive.
void PaintEmblem(QPainter& painter, const QRectF& area) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double side = std::min(area.width(), area.height());
    const QRectF square(area.center().x() - side / 2, area.center().y() - side / 2, side, side);

    QLinearGradient sky(square.topLeft(), square.bottomRight());
    sky.setColorAt(0, QColor(0x1b, 0x2a, 0x4a));
    sky.setColorAt(1, QColor(0x07, 0x0d, 0x1c));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sky);
    painter.drawRoundedRect(square, side * 0.18, side * 0.18);

    // A faint grid, as on the plots.
    painter.setPen(QPen(QColor(255, 255, 255, 40), std::max(1.0, side / 96)));
    for (int k = 1; k < 4; ++k) {
        const double at = square.left() + square.width() * k / 4;
        painter.drawLine(QPointF(at, square.top() + side * 0.08), QPointF(at, square.bottom() - side * 0.08));
        const double up = square.top() + square.height() * k / 4;
        painter.drawLine(QPointF(square.left() + side * 0.08, up), QPointF(square.right() - side * 0.08, up));
    }

    const QPointF peak(square.left() + side * 0.56, square.top() + side * 0.46);
    painter.setBrush(Qt::NoBrush);
    const double ringWidth = std::max(1.0, side / 28);
    int n = 0;
    for (const QRgb colour : RingColours) {
        // The radius shrinks from 0.36 of the side for the first ring to 0.078 for the seventh.
        // The step of 0.047 leaves room for eight colours; a ninth would make the radius negative.
        const double radius = side * (0.36 - 0.047 * n);
        painter.setPen(QPen(QColor::fromRgb(colour), ringWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The phase grows with n, so the bulges shift from ring to ring and the rings are not
        // plain scaled copies.
        painter.drawPath(Ring(peak, radius, 0.5 * n));
        ++n;
    }

    // The cross-hair of the cursor read-out, over a point of the map.
    const QPointF cursor(square.left() + side * 0.34, square.top() + side * 0.66);
    painter.setPen(QPen(QColor(255, 255, 255, 220), std::max(1.0, side / 48)));
    painter.drawLine(QPointF(cursor.x(), square.top() + side * 0.1),
                     QPointF(cursor.x(), square.bottom() - side * 0.1));
    painter.drawLine(QPointF(square.left() + side * 0.1, cursor.y()),
                     QPointF(square.right() - side * 0.1, cursor.y()));
    painter.setBrush(QColor(255, 255, 255));
    painter.drawEllipse(cursor, side * 0.035, side * 0.035);
    painter.restore();
}

QImage EmblemImage(int pixels) {
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels; without this fill the corners outside the rounded square
    // would show garbage.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PaintEmblem(painter, QRectF(0, 0, pixels, pixels));
    // Ends painting while the image is still in place, because a painter must not stay active on a
    // device that is being handed back.
    painter.end();
    return image;
}
