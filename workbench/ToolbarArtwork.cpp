/*
 * Turns a key into a QIcon whose picture is drawn on demand. ToolbarPicture looks the key up in
 * the Paintings table and puts the function it finds into a PaintedIconEngine; when Qt asks that
 * engine for pixels, Render scales a painter and runs the function on it. The drawing functions
 * therefore work in units of a 16 by 16 square, whatever the pixel size. Pen and brush stay set on
 * the painter from one helper to the next, so the order of calls within a painting decides both
 * what covers what and which colours apply.
 */
#include "workbench/ToolbarArtwork.h"

#include <QFont>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>
#include <map>

namespace {

using Painting = std::function<void(QPainter&)>;

// Changing this recolours the outlines drawn with InkPen, the digit of "isos" and the pencil's
// point.
const QColor Ink(0x20, 0x28, 0x38);
const QColor Paper(0xfb, 0xfb, 0xf6);
const QColor Tick(0x1e, 0xa0, 0x3c);

// The width is in grid units and grows with the icon: 1.0 is one pixel at 16 pixels and two at 32.
QPen InkPen(double width = 1.0) {
    return QPen(Ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The straight edges lie on half units so that a pen one unit wide fills whole pixels at 16
// pixels: the edge at 3.5 covers 3 to 4. On whole units it would smear over two half-tinted
// pixels.
void Page(QPainter& p) {
    QPainterPath page;
    page.moveTo(3.5, 1.5);
    page.lineTo(10, 1.5);
    page.lineTo(13.5, 5);
    page.lineTo(13.5, 14.5);
    page.lineTo(3.5, 14.5);
    page.closeSubpath();
    p.setPen(InkPen());
    p.setBrush(Paper);
    p.drawPath(page);
    // The folded corner; a polyline is not filled, so the sheet beneath keeps its colour.
    p.drawPolyline(QPolygonF({QPointF(10, 1.5), QPointF(10, 5), QPointF(13.5, 5)}));
}

// Three nested contour curves, as a plot shows them.
void Contours(QPainter& p, const QRectF& box, const QColor& colour, double width = 1.1) {
    // Callers such as Quadrants leave a fill set. Without this the ellipses would be filled and
    // hide what they are drawn over.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    for (int k = 0; k < 3; ++k) {
        // The inset comes from the width alone. A box 13 by 10 gives insets 0, 2 and 4, so
        // ellipses 13, 9 and 5 wide and 10, 6.8 and 3.6 high. A box lower than about half its
        // width would turn the innermost ellipse inside out.
        const double inset = k * box.width() / 6.5;
        p.drawEllipse(box.adjusted(inset, inset * 0.8, -inset, -inset * 0.8));
    }
}

// The font size is the box height in grid units with the fraction cut off (6.5 gives 6), and the
// painter's scale enlarges it. The box must be at least one unit high, as a pixel size of 0 is not
// valid.
void Digit(QPainter& p, const QRectF& box, const QString& text, const QColor& colour) {
    QFont font("DejaVu Sans");
    font.setPixelSize(static_cast<int>(box.height()));
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

// The square ends at 12.5 across, which leaves a margin on the right for TickMark to reach into.
void Slot(QPainter& p, const QString& label, const QColor& fill) {
    p.setPen(InkPen());
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(1.5, 2.5, 11, 11), 2, 2);
    Digit(p, QRectF(1.5, 2.5, 11, 11), label, Qt::white);
}

// Must come after the picture it marks. The same line is drawn twice: the white one, 3.2 wide,
// shows as a rim of 0.7 units on either side of the green one, 1.8 wide, and keeps the tick
// readable on any fill.
void TickMark(QPainter& p) {
    p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPolygonF tick({QPointF(9.5, 11), QPointF(11.5, 13.5), QPointF(15, 8.5)});
    p.drawPolyline(tick);
    p.setPen(QPen(Tick, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(tick);
}

// Uses the same square as Slot, so TickMark sits at the same place on it.
void Difference(QPainter& p) {
    p.setPen(InkPen());
    p.setBrush(QColor(0x6d, 0x4c, 0xa8));
    p.drawRoundedRect(QRectF(1.5, 2.5, 11, 11), 2, 2);
    p.setPen(QPen(Qt::white, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(QPolygonF({QPointF(7, 4.5), QPointF(10.5, 11.5), QPointF(3.5, 11.5)}));
}

// The colours go top left, top right, bottom left, bottom right. The parameter is a reference to
// an array of four, so an array of another length does not compile.
void Quadrants(QPainter& p, const QColor (&colours)[4]) {
    p.setPen(InkPen());
    p.setBrush(Paper);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    const QRectF cells[4] = {QRectF(2, 2, 6, 6), QRectF(8, 2, 6, 6), QRectF(2, 8, 6, 6), QRectF(8, 8, 6, 6)};
    for (int i = 0; i < 4; ++i) {
        Contours(p, cells[i].adjusted(0.6, 0.8, -0.6, -0.8), colours[i], 0.9);
    }
    // Contours has left its own coloured pen behind, so the ink pen is set again before the
    // dividing lines go over the curves.
    p.setPen(InkPen(0.8));
    p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
    p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
}

// Built on the first call and unchanged afterwards, so references and iterators into it stay
// valid. The keys have to match the image names used in ToolbarRules.cpp, including those that
// ButtonStates makes by adding "tick"; a name without an entry here shows as a blank button.
const std::map<std::string, Painting>& Paintings() {
    static const std::map<std::string, Painting> paintings = {
        {"new",
         [](QPainter& p) {
             Page(p);
             p.setPen(QPen(QColor(0xe0, 0x9a, 0x10), 1.4, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(8.5, 8), QPointF(8.5, 12));
             p.drawLine(QPointF(6.5, 10), QPointF(10.5, 10));
         }},
        {"open",
         [](QPainter& p) {
             p.setPen(InkPen());
             p.setBrush(QColor(0xd8, 0xa8, 0x40));
             p.drawPolygon(QPolygonF({QPointF(1.5, 3.5), QPointF(6, 3.5), QPointF(7.5, 5), QPointF(13, 5),
                                      QPointF(13, 13.5), QPointF(1.5, 13.5)}));
             // The front flap comes second, so it covers the lower part of the folder's back.
             p.setBrush(QColor(0xf4, 0xcc, 0x66));
             p.drawPolygon(
                 QPolygonF({QPointF(3.5, 7.5), QPointF(15, 7.5), QPointF(13, 13.5), QPointF(1.5, 13.5)}));
         }},
        {"save",
         [](QPainter& p) {
             p.setPen(InkPen());
             p.setBrush(QColor(0x2f, 0x5f, 0xa8));
             p.drawPolygon(QPolygonF({QPointF(1.5, 1.5), QPointF(12.5, 1.5), QPointF(14.5, 3.5),
                                      QPointF(14.5, 14.5), QPointF(1.5, 14.5)}));
             p.setBrush(Paper);
             p.drawRect(QRectF(4, 1.5, 7.5, 5));
             p.setBrush(QColor(0xdd, 0xe4, 0xee));
             p.drawRect(QRectF(3.5, 9, 9, 5.5));
             p.setPen(InkPen(0.8));
             p.drawLine(QPointF(5, 11), QPointF(11, 11));
             p.drawLine(QPointF(5, 12.8), QPointF(11, 12.8));
         }},
        {"print",
         [](QPainter& p) {
             p.setPen(InkPen());
             p.setBrush(Paper);
             p.drawRect(QRectF(4.5, 1.5, 7, 5));
             p.setBrush(QColor(0x9a, 0xa4, 0xb0));
             // The body is drawn over the foot of the upper sheet (which ends at 6.5, the body
             // starting at 6), and the lower sheet then goes over the body, so paper seems to pass
             // through.
             p.drawRoundedRect(QRectF(1.5, 6, 13, 6), 1.5, 1.5);
             p.setBrush(Paper);
             p.drawRect(QRectF(4.5, 10, 7, 4.5));
             Contours(p, QRectF(5.3, 10.6, 5.4, 3.4), QColor(0x00, 0x90, 0x40), 0.7);
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0x30, 0xc0, 0x50));
             p.drawEllipse(QPointF(12.5, 8), 0.8, 0.8);
         }},
        {"properties",
         [](QPainter& p) {
             p.setPen(InkPen(1.2));
             for (int k = 0; k < 3; ++k) {
                 const double y = 3.5 + 4.5 * k;
                 p.drawLine(QPointF(2, y), QPointF(14, y));
             }
             p.setBrush(QColor(0xe0, 0x9a, 0x10));
             p.setPen(InkPen());
             const double knobs[3] = {10, 5, 8.5};
             for (int k = 0; k < 3; ++k) {
                 // Each knob is 4 high and centred on its track: for k = 1 it runs from 6 to 10
                 // around the track at 8. The array gives the centres across, hence the 1.5 taken
                 // off.
                 p.drawRoundedRect(QRectF(knobs[k] - 1.5, 1.5 + 4.5 * k, 3, 4), 1, 1);
             }
         }},
        {"isos",
         [](QPainter& p) {
             Contours(p, QRectF(1.5, 3, 13, 10), QColor(0x00, 0x90, 0x40));
             // Without an outline the patch simply blanks the corner of the curves, so that the
             // digit is not crossed by them.
             p.setPen(Qt::NoPen);
             p.setBrush(Paper);
             p.drawRect(QRectF(9.5, 0.5, 6.5, 6.5));
             Digit(p, QRectF(9.5, 0.5, 6.5, 6.5), "5", Ink);
         }},
        {"viewone",
         [](QPainter& p) {
             p.setPen(InkPen());
             p.setBrush(Paper);
             p.drawRect(QRectF(1.5, 1.5, 13, 13));
             Contours(p, QRectF(3, 3.5, 10, 9), QColor(0x00, 0x90, 0x40));
         }},
        {"viewboth",
         [](QPainter& p) {
             p.setPen(InkPen());
             p.setBrush(Paper);
             p.drawRect(QRectF(1.5, 1.5, 13, 13));
             Contours(p, QRectF(2.5, 3, 8.5, 8), QColor(0x00, 0x90, 0x40));
             QPen dashed(QColor(0xc0, 0x20, 0xc0), 1.0, Qt::DashLine);
             // Dash lengths count in pen widths; the pen is 1.0 wide, so they are also grid units
             // here.
             dashed.setDashPattern({1.5, 1.2});
             p.setPen(dashed);
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QRectF(5, 5.5, 8.5, 7.5));
             p.drawEllipse(QRectF(6.6, 7, 5.3, 4.5));
         }},
        {"multi1",
         [](QPainter& p) {
             const QColor colours[4] = {QColor(0x00, 0xb0, 0x00), QColor(0xd0, 0x00, 0xd0),
                                        QColor(0x00, 0xa8, 0xc8), QColor(0x80, 0x80, 0x00)};
             Quadrants(p, colours);
         }},
        {"multi2",
         [](QPainter& p) {
             const QColor colours[4] = {QColor(0xe0, 0x10, 0x10), QColor(0x10, 0x30, 0xe0),
                                        QColor(0x00, 0xa8, 0xc8), QColor(0x00, 0xb0, 0x00)};
             Quadrants(p, colours);
         }},
        {"dataset1", [](QPainter& p) { Slot(p, "1", QColor(0x2f, 0x6f, 0xb8)); }},
        {"dataset1tick",
         [](QPainter& p) {
             Slot(p, "1", QColor(0x2f, 0x6f, 0xb8));
             TickMark(p);
         }},
        {"dataset2", [](QPainter& p) { Slot(p, "2", QColor(0xc0, 0x55, 0x20)); }},
        {"dataset2tick",
         [](QPainter& p) {
             Slot(p, "2", QColor(0xc0, 0x55, 0x20));
             TickMark(p);
         }},
        {"difference", [](QPainter& p) { Difference(p); }},
        {"differencetick",
         [](QPainter& p) {
             Difference(p);
             TickMark(p);
         }},
        {"editdataset",
         [](QPainter& p) {
             p.setPen(InkPen(0.9));
             p.setBrush(Paper);
             p.drawRect(QRectF(1.5, 1.5, 11, 11));
             for (int k = 1; k < 3; ++k) {
                 // The lines fall at thirds of the 11-unit square, at about 5.17 and 8.83, making
                 // three rows and three columns.
                 p.drawLine(QPointF(1.5 + 11.0 * k / 3, 1.5), QPointF(1.5 + 11.0 * k / 3, 12.5));
                 p.drawLine(QPointF(1.5, 1.5 + 11.0 * k / 3), QPointF(12.5, 1.5 + 11.0 * k / 3));
             }
             // A pencil across the corner.
             p.setPen(InkPen(0.8));
             p.setBrush(QColor(0xf0, 0xb4, 0x30));
             p.drawPolygon(
                 QPolygonF({QPointF(14.8, 6.2), QPointF(15.8, 7.2), QPointF(9, 14), QPointF(8, 13)}));
             // The point shares the edge from (8, 13) to (9, 14) with the shaft, so the two must
             // be moved together.
             p.setBrush(Ink);
             p.drawPolygon(QPolygonF({QPointF(8, 13), QPointF(9, 14), QPointF(7, 15)}));
         }},
    };
    return paintings;
}

// Paints the picture at the size asked for; the disabled form is the same picture, grey and faded.
class PaintedIconEngine : public QIconEngine {
  public:
    // Keeps its own copy of the function, so neither the engine nor its clones depend on the
    // table.
    explicit PaintedIconEngine(Painting painting) : painting_(std::move(painting)) {}

    // Goes through an image rather than drawing straight onto the painter, because the disabled
    // look is made by changing finished pixels.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawImage(rect, Render(rect.size(), mode, state, 1.0));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return QPixmap::fromImage(Render(size, mode, state, 1.0));
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        // A size of 16 by 16 at scale 2 is rendered as 32 by 32 pixels; the ratio set next makes
        // it still take up 16 by 16 in layout.
        QPixmap picture = QPixmap::fromImage(Render(size * scale, mode, state, 1.0));
        picture.setDevicePixelRatio(scale);
        return picture;
    }
    // The caller owns the new engine, as QIconEngine's contract has it.
    QIconEngine* clone() const override { return new PaintedIconEngine(painting_); }

  private:
    // State and scale are ignored: on and off look alike, and callers pass a size already in
    // pixels.
    QImage Render(const QSize& size, QIcon::Mode mode, QIcon::State, qreal) const {
        // An empty size is raised to one pixel, since a null image cannot be painted on.
        QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        // From here on the painting works in grid units: for a 32-pixel image the factor is 2 and
        // the point 8 lands on pixel 16. A size that is not square stretches the picture.
        painter.scale(image.width() / 16.0, image.height() / 16.0);
        painting_(painter);
        painter.end();
        if (mode == QIcon::Disabled) {
            for (int y = 0; y < image.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb c = line[x];
                    // The pixels are premultiplied, so no colour part may exceed alpha; grey and
                    // alpha are therefore cut by the same factor. Opaque white becomes 102 in all
                    // four parts, which is white at 40 percent opacity.
                    const int alpha = qAlpha(c) * 2 / 5;
                    const int grey = qGray(c) * 2 / 5;
                    line[x] = qRgba(grey, grey, grey, alpha);
                }
            }
        }
        return image;
    }

    Painting painting_;
};

}  // namespace

// An unknown key gets a function that does nothing rather than an empty std::function, which would
// throw when Render calls it. The icon is then blank but not null, so use HasToolbarPicture to
// tell the difference. The QIcon takes ownership of the engine.
QIcon ToolbarPicture(const std::string& key) {
    const auto found = Paintings().find(key);
    return QIcon(
        new PaintedIconEngine(found != Paintings().end() ? found->second : Painting([](QPainter&) {})));
}

bool HasToolbarPicture(const std::string& key) {
    return Paintings().count(key) != 0;
}
