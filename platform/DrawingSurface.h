#pragma once

// What the plots ask of a picture box or a printer page. Positions and sizes are in the surface's user
// coordinates, set by SetScale (left, top, width, height; a negative height makes y grow upwards) or in
// twips after ResetScale. The inner size is always in twips (1440 per inch). Pen widths are device pixels.
// Colours are 24-bit: red in the lowest byte, green in the middle one, blue in the highest.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class PenStyle { Solid, Dashed, Dotted };

class DrawingSurface {
  public:
    virtual ~DrawingSurface() = default;

    // The drawable inner area, twips.
    virtual double InnerWidth() const = 0;
    virtual double InnerHeight() const = 0;

    // The user coordinate system: (left, top) is the inner area's top-left corner, width and height its
    // extent in user units. ResetScale goes back to twips with the origin at the top-left corner.
    virtual void SetScale(double left, double top, double width, double height) = 0;
    virtual void ResetScale() = 0;
    virtual double ScaleLeft() const = 0;
    virtual double ScaleTop() const = 0;
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;

    // The current position: where printed text gets its top-left corner, and where the last line ended.
    virtual double CurrentX() const = 0;
    virtual double CurrentY() const = 0;
    virtual void SetCurrentPosition(double x, double y) = 0;

    // Prints at the current position in the text colour and font; afterwards the current position is at
    // the start of the next line (x = ScaleLeft, y one text height further down the page).
    virtual void PrintText(const std::string& text) = 0;
    // The size the text would take in the current font, in user units (never negative).
    virtual double TextWidth(const std::string& text) const = 0;
    virtual double TextHeight(const std::string& text) const = 0;

    // A straight line in the pen's width and style; the current position moves to its end.
    virtual void Line(double x1, double y1, double x2, double y2, int32_t colour) = 0;
    // The outline of the box with corners (x1, y1) and (x2, y2); the current position moves to (x2, y2).
    virtual void Box(double x1, double y1, double x2, double y2, int32_t colour) = 0;

    virtual void SetPenWidth(int pixels) = 0;
    virtual void SetPenStyle(PenStyle style) = 0;
    virtual void SetTextColour(int32_t colour) = 0;
    virtual void SetFontName(const std::string& name) = 0;
    virtual void SetFontSize(double points) = 0;
    virtual void SetFontBold(bool bold) = 0;

    // Fills the inner area with the back colour; the current position goes back to (ScaleLeft, ScaleTop).
    virtual void Clear() = 0;
    virtual void SetBackColour(int32_t colour) = 0;
    virtual void SetVisible(bool visible) = 0;
};

// Prints `text` with its current position at (x, y).
inline void PrintAt(DrawingSurface& surface, double x, double y, const std::string& text) {
    surface.SetCurrentPosition(x, y);
    surface.PrintText(text);
}

// Colour value of red, green and blue parts 0..255.
constexpr int32_t RGB(int red, int green, int blue) {
    return red | (green << 8) | (blue << 16);
}

// For tests: a surface of a fixed inner size that keeps every operation in order. Text metrics are fixed
// so tests can compute them: a character is half the font size wide and a line is the font size high
// (1 point = 20 twips), whatever the font name and weight.
class RecordingDrawingSurface : public DrawingSurface {
  public:
    enum class Kind {
        SetScale,
        ResetScale,
        SetCurrentPosition,
        PrintText,
        Line,
        Box,
        SetPenWidth,
        SetPenStyle,
        SetTextColour,
        SetFontName,
        SetFontSize,
        SetFontBold,
        Clear,
        SetBackColour,
        SetVisible,
    };
    // One kept operation; the fields that the kind does not use stay 0 or empty. Print keeps its position
    // in x1, y1; SetScale keeps left, top, width, height in x1, y1, x2, y2.
    struct Operation {
        explicit Operation(Kind kind, double x1 = 0, double y1 = 0, double x2 = 0, double y2 = 0)
            : kind(kind), x1(x1), y1(y1), x2(x2), y2(y2) {}
        Kind kind;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        int32_t value = 0;  // colour, pen width, pen style, flag
        double size = 0;    // font size
        std::string text;   // printed text, font name
    };

    explicit RecordingDrawingSurface(double innerWidthTwips = 9000, double innerHeightTwips = 6000);

    double InnerWidth() const override { return innerWidth_; }
    double InnerHeight() const override { return innerHeight_; }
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
    void Clear() override;
    void SetBackColour(int32_t colour) override;
    void SetVisible(bool visible) override;

    // The kept operations of one kind, in order.
    std::vector<Operation> OperationsOf(Kind kind) const;

    std::vector<Operation> operations;
    int penWidth = 1;
    PenStyle penStyle = PenStyle::Solid;
    int32_t textColour = 0;
    int32_t backColour = RGB(255, 255, 255);
    std::string fontName = "Arial";
    double fontSize = 8;
    bool fontBold = false;
    bool visible = true;

  private:
    double innerWidth_;
    double innerHeight_;
    double left_ = 0, top_ = 0, width_, height_;
    double currentX_ = 0, currentY_ = 0;
};

}  // namespace platform
