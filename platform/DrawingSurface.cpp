/*
 * Stands in for a real drawing surface by logging calls instead of painting. Each drawing or
 * setting call updates the surface's state and appends one operation, while text metrics are
 * computed from the font size and the current scale. Coordinates are logged as given, in the user
 * units then in force, so a reader of the log has to follow the SetScale and ResetScale entries to
 * place them.
 */
#include "platform/DrawingSurface.h"

#include <cmath>

namespace platform {

namespace {
constexpr double TwipsPerPoint = 20;
}

// The scale starts equal to the inner size, so one user unit is one twip until SetScale is called;
// nothing is logged for this.
RecordingDrawingSurface::RecordingDrawingSurface(double innerWidthTwips, double innerHeightTwips)
    : innerWidth_(innerWidthTwips),
      innerHeight_(innerHeightTwips),
      width_(innerWidthTwips),
      height_(innerHeightTwips) {}

// The current position is not converted: its numbers stay and now count in the new units.
// ResetScale does the same.
void RecordingDrawingSurface::SetScale(double left, double top, double width, double height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    operations.push_back(Operation(Kind::SetScale, left, top, width, height));
}

void RecordingDrawingSurface::ResetScale() {
    left_ = 0;
    top_ = 0;
    width_ = innerWidth_;
    height_ = innerHeight_;
    operations.push_back(Operation(Kind::ResetScale));
}

void RecordingDrawingSurface::SetCurrentPosition(double x, double y) {
    currentX_ = x;
    currentY_ = y;
    operations.push_back(Operation(Kind::SetCurrentPosition, x, y));
}

// The entry takes position, colour and size before the position moves on, so it shows where this
// text began. Font name and weight are found only in earlier entries.
void RecordingDrawingSurface::PrintText(const std::string& text) {
    Operation printed(Kind::PrintText, currentX_, currentY_);
    printed.value = textColour;
    printed.size = fontSize;
    printed.text = text;
    operations.push_back(printed);
    // Down the page: towards a larger y unless the scale's height is negative.
    const double lineHeight = TextHeight(text);
    currentX_ = left_;
    // With a scale height of -100 on 6000 twips, 8-point text is 160 * 100 / 6000 = 2.67 units
    // high, and y falls by that much.
    currentY_ += height_ < 0 ? -lineHeight : lineHeight;
}

// Five characters at 8 points take 5 * 8 * 20 / 2 = 400 twips; at a scale width of 90 on 9000
// twips that is 4 units. Length is counted in bytes.
double RecordingDrawingSurface::TextWidth(const std::string& text) const {
    const double twips = static_cast<double>(text.size()) * fontSize * TwipsPerPoint / 2;
    // A surface of zero width gives 0 instead of a division by zero, and fabs keeps the result
    // positive when the scale runs backwards.
    return innerWidth_ == 0 ? 0 : std::fabs(twips * width_ / innerWidth_);
}

// The text is ignored, so an empty string or one with line breaks is still one line high.
double RecordingDrawingSurface::TextHeight(const std::string&) const {
    const double twips = fontSize * TwipsPerPoint;
    return innerHeight_ == 0 ? 0 : std::fabs(twips * height_ / innerHeight_);
}

// Only the colour goes into the entry; pen width and style come from the latest SetPenWidth and
// SetPenStyle entries, or the defaults.
void RecordingDrawingSurface::Line(double x1, double y1, double x2, double y2, int32_t colour) {
    Operation line(Kind::Line, x1, y1, x2, y2);
    line.value = colour;
    operations.push_back(line);
    currentX_ = x2;
    currentY_ = y2;
}

void RecordingDrawingSurface::Box(double x1, double y1, double x2, double y2, int32_t colour) {
    Operation box(Kind::Box, x1, y1, x2, y2);
    box.value = colour;
    operations.push_back(box);
    currentX_ = x2;
    currentY_ = y2;
}

void RecordingDrawingSurface::SetPenWidth(int pixels) {
    penWidth = pixels;
    Operation set(Kind::SetPenWidth);
    set.value = pixels;
    operations.push_back(set);
}

void RecordingDrawingSurface::SetPenStyle(PenStyle style) {
    penStyle = style;
    Operation set(Kind::SetPenStyle);
    set.value = static_cast<int32_t>(style);
    operations.push_back(set);
}

void RecordingDrawingSurface::SetTextColour(int32_t colour) {
    textColour = colour;
    Operation set(Kind::SetTextColour);
    set.value = colour;
    operations.push_back(set);
}

void RecordingDrawingSurface::SetFontName(const std::string& name) {
    fontName = name;
    Operation set(Kind::SetFontName);
    set.text = name;
    operations.push_back(set);
}

void RecordingDrawingSurface::SetFontSize(double points) {
    fontSize = points;
    Operation set(Kind::SetFontSize);
    set.size = points;
    operations.push_back(set);
}

void RecordingDrawingSurface::SetFontBold(bool bold) {
    fontBold = bold;
    Operation set(Kind::SetFontBold);
    set.value = bold ? 1 : 0;
    operations.push_back(set);
}

// Earlier entries stay in the log. The position returns to the scale's own corner, which is not
// (0, 0) after a SetScale with another origin.
void RecordingDrawingSurface::Clear() {
    currentX_ = left_;
    currentY_ = top_;
    Operation clear(Kind::Clear);
    clear.value = backColour;
    operations.push_back(clear);
}

void RecordingDrawingSurface::SetBackColour(int32_t colour) {
    backColour = colour;
    Operation set(Kind::SetBackColour);
    set.value = colour;
    operations.push_back(set);
}

void RecordingDrawingSurface::SetVisible(bool shown) {
    visible = shown;
    Operation set(Kind::SetVisible);
    set.value = shown ? 1 : 0;
    operations.push_back(set);
}

// Gives copies, so a result stays valid when later calls make the log grow.
std::vector<RecordingDrawingSurface::Operation> RecordingDrawingSurface::OperationsOf(Kind kind) const {
    std::vector<Operation> found;
    for (const auto& operation : operations) {
        if (operation.kind == kind) {
            found.push_back(operation);
        }
    }
    return found;
}

}  // namespace platform
