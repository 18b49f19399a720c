/*
 * Draws lines, boxes and text on a Qt paint device in the caller's own coordinates, which the
 * scale (left, top, width, height) maps to pixels. The painter is opened by the first drawing call
 * and stays open until EndPainting, which must come before the device is replaced or its pixels
 * are read. Drawing also moves a current position, where the next text starts. ImageSurface
 * supplies a QImage as the device and ends the painting whenever it hands the image out or
 * replaces it.
 */
#include "platform/qt/ImageSurface.h"

#include <QFontMetricsF>
#include <QString>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {
QString ToQString(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
}  // namespace

// Red sits in the lowest byte, then green, then blue: 255 is pure red and 0xFF0000 pure blue.
QColor ColourOf(int32_t colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// Replaces any scale set before with twips from the top left corner, while font, pen and colours
// stay. The minimum of one pixel keeps the divisions in TextWidth and TextHeight valid.
void PaintDeviceSurface::Attach(QPaintDevice* device, double pixelWidth, double pixelHeight,
                                double twipsPerPixel) {
    EndPainting();
    device_ = device;
    pixelWidth_ = std::max(pixelWidth, 1.0);
    pixelHeight_ = std::max(pixelHeight, 1.0);
    twipsPerPixel_ = twipsPerPixel;
    left_ = 0;
    top_ = 0;
    width_ = InnerWidth();
    height_ = InnerHeight();
    currentX_ = 0;
    currentY_ = 0;
}

double PaintDeviceSurface::InnerWidth() const {
    return pixelWidth_ * twipsPerPixel_;
}

double PaintDeviceSurface::InnerHeight() const {
    return pixelHeight_ * twipsPerPixel_;
}

// Without a device the painter comes back inactive, so callers test isActive() before they draw.
QPainter& PaintDeviceSurface::Painter() {
    if (!painter_.isActive() && device_ != nullptr) {
        painter_.begin(device_);
        painter_.setRenderHint(QPainter::Antialiasing, false);
        painter_.setRenderHint(QPainter::TextAntialiasing, true);
        // begin() resets the painter's pen, so the one remembered by ApplyPen no longer holds.
        penValid_ = false;
    }
    return painter_;
}

void PaintDeviceSurface::EndPainting() {
    if (painter_.isActive()) {
        painter_.end();
    }
    changedSinceEnd_ = false;
}

// Tells the listener once per painting, at the first drawing; EndPainting arms it again. The flag
// is set before the call, so drawing from within the callback does not notify a second time.
void PaintDeviceSurface::Changed() {
    if (!changedSinceEnd_) {
        changedSinceEnd_ = true;
        if (onChanged) {
            onChanged();
        }
    }
}

void PaintDeviceSurface::SetScale(double left, double top, double width, double height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

void PaintDeviceSurface::ResetScale() {
    SetScale(0, 0, InnerWidth(), InnerHeight());
}

// A negative width or height turns the axis round. With top 100 and height -100 on 50 pixels, y =
// 75 gives (75 - 100) / -100 * 50 = 12.5 pixels from the top.
double PaintDeviceSurface::ToPixelX(double x) const {
    return width_ == 0 ? 0 : (x - left_) / width_ * pixelWidth_;
}

double PaintDeviceSurface::ToPixelY(double y) const {
    return height_ == 0 ? 0 : (y - top_) / height_ * pixelHeight_;
}

void PaintDeviceSurface::SetCurrentPosition(double x, double y) {
    currentX_ = x;
    currentY_ = y;
}

void PaintDeviceSurface::PrintText(const std::string& text) {
    QPainter& painter = Painter();
    if (painter.isActive()) {
        painter.setFont(font_);
        painter.setPen(ColourOf(textColour_));
        // The text colour has just replaced the line pen, so the next line must set its own again.
        penValid_ = false;
        const QFontMetricsF metrics(font_, device_);
        // The current position is the top of the text, but drawText expects the baseline, hence
        // the ascent.
        const QPointF baseline(ToPixelX(currentX_), ToPixelY(currentY_) + metrics.ascent());
        painter.drawText(baseline, ToQString(text));
        Changed();
    }
    const double lineHeight = TextHeight(text);
    currentX_ = left_;
    // The next line lies further down the picture, which means a smaller y when the height is
    // negative.
    currentY_ += height_ < 0 ? -lineHeight : lineHeight;
}

double PaintDeviceSurface::TextWidth(const std::string& text) const {
    if (device_ == nullptr) {
        return 0;
    }
    const QFontMetricsF metrics(font_, device_);
    // Pixels back to scale units, as a size without sign even on a reversed axis.
    return std::fabs(metrics.horizontalAdvance(ToQString(text)) * width_ / pixelWidth_);
}

double PaintDeviceSurface::TextHeight(const std::string&) const {
    if (device_ == nullptr) {
        return 0;
    }
    const QFontMetricsF metrics(font_, device_);
    return std::fabs(metrics.height() * height_ / pixelHeight_);
}

// Expects an active painter. Only the colour is compared, so changes of width or style must clear
// penValid_ themselves.
void PaintDeviceSurface::ApplyPen(int32_t colour) {
    if (penValid_ && colour == penColour_) {
        return;
    }
    QPen pen(ColourOf(colour));
    pen.setWidth(std::max(penWidth_, 1));
    pen.setStyle(penStyle_ == PenStyle::Dashed   ? Qt::DashLine
                 : penStyle_ == PenStyle::Dotted ? Qt::DotLine
                                                 : Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    painter_.setPen(pen);
    penColour_ = colour;
    penValid_ = true;
}

void PaintDeviceSurface::Line(double x1, double y1, double x2, double y2, int32_t colour) {
    QPainter& painter = Painter();
    if (painter.isActive()) {
        ApplyPen(colour);
        painter.drawLine(QLineF(ToPixelX(x1), ToPixelY(y1), ToPixelX(x2), ToPixelY(y2)));
        Changed();
    }
    // The position moves to the end point even when there was no device to draw on.
    currentX_ = x2;
    currentY_ = y2;
}

void PaintDeviceSurface::Box(double x1, double y1, double x2, double y2, int32_t colour) {
    QPainter& painter = Painter();
    if (painter.isActive()) {
        ApplyPen(colour);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(QPointF(ToPixelX(x1), ToPixelY(y1)), QPointF(ToPixelX(x2), ToPixelY(y2))));
        Changed();
    }
    currentX_ = x2;
    currentY_ = y2;
}

void PaintDeviceSurface::SetPenWidth(int pixels) {
    penWidth_ = pixels;
    penValid_ = false;
}

void PaintDeviceSurface::SetPenStyle(PenStyle style) {
    penStyle_ = style;
    penValid_ = false;
}

void PaintDeviceSurface::SetTextColour(int32_t colour) {
    textColour_ = colour;
}

void PaintDeviceSurface::SetFontName(const std::string& name) {
    font_.setFamily(ToQString(name));
}

void PaintDeviceSurface::SetFontSize(double points) {
    // Qt refuses sizes of 0 or less; the smallest readable size stands in for them.
    font_.setPointSizeF(points > 0 ? points : 1);
}

void PaintDeviceSurface::SetFontBold(bool bold) {
    font_.setBold(bold);
}

void PaintDeviceSurface::SetBackColour(int32_t colour) {
    backColour_ = colour;
}

void PaintDeviceSurface::SetVisible(bool visible) {
    visible_ = visible;
    if (onVisibility) {
        onVisibility(visible);
    }
}

void PaintDeviceSurface::FillBackground() {
    QPainter& painter = Painter();
    if (painter.isActive()) {
        // Filled in pixels, so the whole device is covered whatever the scale.
        painter.fillRect(QRectF(0, 0, pixelWidth_, pixelHeight_), ColourOf(backColour_));
        Changed();
    }
    currentX_ = left_;
    currentY_ = top_;
}

ImageSurface::ImageSurface(int pixelWidth, int pixelHeight, double logicalDpi) : logicalDpi_(logicalDpi) {
    Resize(pixelWidth, pixelHeight);
}

ImageSurface::~ImageSurface() {
    // The painter has to finish before the image it paints on is destroyed.
    EndPainting();
}

void ImageSurface::Resize(int pixelWidth, int pixelHeight) {
    EndPainting();
    image_ = QImage(std::max(pixelWidth, 1), std::max(pixelHeight, 1), QImage::Format_RGB32);
    // Point sizes of fonts follow the image's resolution: that of the screen the picture is shown on.
    const int dotsPerMeter = static_cast<int>(std::lround(logicalDpi_ / 0.0254));
    image_.setDotsPerMeterX(dotsPerMeter);
    image_.setDotsPerMeterY(dotsPerMeter);
    // There are 1440 twips to an inch: at 96 dpi a pixel is 15 twips, and an image 200 pixels wide
    // spans 3000.
    Attach(&image_, image_.width(), image_.height(), 1440.0 / logicalDpi_);
    // A new QImage has undefined pixels until it is filled.
    FillBackground();
}

void ImageSurface::Clear() {
    FillBackground();
}

// The new colour is painted at once, which wipes the picture.
void ImageSurface::SetBackColour(int32_t colour) {
    PaintDeviceSurface::SetBackColour(colour);
    FillBackground();
}

// Ending the painting completes the pixels; the next drawing reopens the painter and reports a
// change again.
const QImage& ImageSurface::Image() {
    EndPainting();
    return image_;
}

}  // namespace platform
