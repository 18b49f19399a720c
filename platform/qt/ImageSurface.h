#pragma once

// Drawing surfaces over Qt paint devices: the plot picture (a QImage) and, through PaintDeviceSurface, the
// printer page. User coordinates map linearly onto the device's pixels; the inner size is in twips.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <functional>
#include <memory>

#include "platform/DrawingSurface.h"

namespace platform {

QColor ColourOf(int32_t colour);

// What both Qt surfaces share: the coordinate system, the current position, pen, font and text.
// The painter is opened on the first drawing and kept open until EndPainting, so a plot of many lines
// pays for it once.
class PaintDeviceSurface : public DrawingSurface {
  public:
    double InnerWidth() const override;
    double InnerHeight() const override;
    void SetScale(double left, double top, double width, double height) override;
    void ResetScale() override;
    double ScaleLeft() const override { return left_; }
    double ScaleTop() const override { return top_; }
    double ScaleWidth() const override { return width_; }
    double ScaleHeight() const override { return height_; }
    double CurrentX() const override { return currentX_; }
    double CurrentY() const override { return currentY_; }
    void SetCurrentPosition(double x, double y) override;
    void PrintText(const std::string& text) override;
    double TextWidth(const std::string& text) const override;
    double TextHeight(const std::string& text) const override;
    void Line(double x1, double y1, double x2, double y2, int32_t colour) override;
    void Box(double x1, double y1, double x2, double y2, int32_t colour) override;
    void SetPenWidth(int pixels) override;
    void SetPenStyle(PenStyle style) override;
    void SetTextColour(int32_t colour) override;
    void SetFontName(const std::string& name) override;
    void SetFontSize(double points) override;
    void SetFontBold(bool bold) override;
    void SetBackColour(int32_t colour) override;
    void SetVisible(bool visible) override;

    int32_t BackColour() const { return backColour_; }
    bool Visible() const { return visible_; }
    // Called after SetVisible, so the widget that shows the surface can follow.
    std::function<void(bool)> onVisibility;
    // Called after every change of the picture (the first one after each EndPainting only).
    std::function<void()> onChanged;

  protected:
    // `twipsPerPixel`: 1440 / the device's dots per inch.
    PaintDeviceSurface() = default;
    // The device and its size in pixels; the scale starts in twips.
    void Attach(QPaintDevice* device, double pixelWidth, double pixelHeight, double twipsPerPixel);
    QPainter& Painter();
    void EndPainting();
    double PixelWidth() const { return pixelWidth_; }
    double PixelHeight() const { return pixelHeight_; }
    void FillBackground();

  private:
    double ToPixelX(double x) const;
    double ToPixelY(double y) const;
    void Changed();
    void ApplyPen(int32_t colour);

    QPaintDevice* device_ = nullptr;
    QPainter painter_;
    double pixelWidth_ = 0, pixelHeight_ = 0;
    double twipsPerPixel_ = 15;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    double currentX_ = 0, currentY_ = 0;
    int penWidth_ = 1;
    PenStyle penStyle_ = PenStyle::Solid;
    int32_t penColour_ = -1;
    bool penValid_ = false;
    int32_t textColour_ = 0;
    int32_t backColour_ = RGB(255, 255, 255);
    bool visible_ = true;
    bool changedSinceEnd_ = false;
    QFont font_{"Arial", 8};
};

// The plot picture: a QImage of the widget's size in pixels, at the screen's logical DPI.
class ImageSurface : public PaintDeviceSurface {
  public:
    explicit ImageSurface(int pixelWidth = 1, int pixelHeight = 1, double logicalDpi = 96);
    ~ImageSurface() override;

    // A new picture of that size, cleared in the back colour; the scale goes back to twips.
    void Resize(int pixelWidth, int pixelHeight);
    void Clear() override;
    // As a picture box does, a new back colour repaints the whole picture in it.
    void SetBackColour(int32_t colour) override;
    // The picture as drawn so far.
    const QImage& Image();

  private:
    QImage image_;
    double logicalDpi_;
};

}  // namespace platform
