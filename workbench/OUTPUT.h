#pragma once

// Channel table, display units and plots. The module draws only through platform::DrawingSurface and
// needs no widgets, so the engine's tests, the tools and the workbench all use it.

#include "engine/GLOBALS.h"
#include "platform/DrawingSurface.h"

namespace OUTPUT {

// ---- Channel table and display units ----

// The unit records' factors and patterns from their names, and TickSpacing; a name that matches none of
// its table leaves that record as it was. Force factors follow Vnorm, AirDensity and RefArea.
void ComputeUnitFactors();
// Channels 1 to 7: names, unit texts, factors, resolutions and patterns; force channels copy ForceUnit.
void DefineChannels();
// ComputeUnitFactors, then DefineChannels.
void InitialiseChannels();

// ---- Plots ----

// Plots put RRH across and FRH upwards in display units, one scale for both axes. The plot range (FRHMin,
// FRHMax, RRHMin, RRHMax) and TickSpacing are shared globals; every layer draws in the coordinates that
// SetPlotScale set.

// The parts of the surface, in user units, that the current quadrant leaves out across and upwards (half
// the surface for a multi-plot quadrant, 0 for a whole-surface plot). The cursor read-out reads them.
extern float QuadrantOffsetX;
extern float QuadrantOffsetY;

// What the plots ask of the main window besides the engine's link (status texts, the plot picture).
class PlotWindow {
  public:
    virtual ~PlotWindow() = default;
    // Caption with the dataset's name; an empty name shows the untitled caption.
    virtual void SetTitle(const std::string& name) = 0;
    // Edit > Copy: the picture shown on screen to the clipboard.
    virtual void CopyPicture() = 0;
};
// Without an installed window, titles and copies go nowhere.
void InstallPlotWindow(PlotWindow* window);
PlotWindow* InstalledPlotWindow();

// The printer page that a redraw with printing on draws on: set by the print dialog for the document it is
// printing, which also ends the document. Without one, printing draws nothing.
void SetPrinterPage(platform::DrawingSurface* page);

// The slice layers live with the slice file; until they are installed the slice path and plot draw nothing.
using SliceLayer = void (*)(platform::DrawingSurface& surface, bool printing);
void InstallSliceLayers(SliceLayer slicePath, SliceLayer slicePlot);

// Clears the plot picture, shows it and gives it the plot back colour.
void ShowPlotBox();
// The plot range of the map's points in display units, widened outwards to whole tick spacings; with merge
// the range only grows. A tick spacing of 0 raises an arithmetic error (11, or 6 for 0 / 0); a map without
// points raises 9.
void FindPlotRange(const MapInfo& map, float& frhMin, float& frhMax, float& rrhMin, float& rrhMax,
                   bool merge);
// The user coordinate system that fits the plot range between the text margins, on the whole surface
// (quadrant 0) or in quadrant 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right. Leaves the font at 8,
// not bold. An empty FRH range raises 11 before the coordinate system is touched.
void SetPlotScale(platform::DrawingSurface& surface, bool printing, int16_t quadrant);

// The drawing layers. Each sets the pen, colour and font it needs and leaves them set for the next one.
void DrawContourLines(platform::DrawingSurface& surface, bool printing, int channel,
                      const SegmentTable& isolines, bool overlay);
// Channel's segments in colour, read by loops over every triangle, level and slot: the step-by-step
// procedure that DrawContourLines' walk over the stored segments must match line for line.
void LiteralContourLines(platform::DrawingSurface& surface, int channel, const SegmentTable& isolines,
                         int32_t colour);
void DrawContourValues(platform::DrawingSurface& surface, bool printing,
                       const std::array<ChannelInfo, NumChannels + 1>& contourValues,
                       const SparseTable4<Variant>& perimeterValues, int channel, bool overlay);
void DrawGrid(platform::DrawingSurface& surface, bool printing);
void DrawAxes(platform::DrawingSurface& surface, bool printing);
void DrawMesh(platform::DrawingSurface& surface, const MapInfo& map);
void DrawNodeMarks(platform::DrawingSurface& surface, const MapInfo& map);
void DrawNodeValues(platform::DrawingSurface& surface, bool printing, int channel, const MapInfo& map,
                    const Table2<float>& values);
void DrawNodeNumbers(platform::DrawingSurface& surface, const MapInfo& map);
void DrawTriangleNumbers(platform::DrawingSurface& surface, const MapInfo& map);
void DrawPlotTitle(platform::DrawingSurface& surface, bool printing, const std::string& title);
// Paper only: the file title with the date and time of printing, and the description's first line.
void DrawPrintHeader(platform::DrawingSurface& surface, bool printing, const std::string& fileTitle,
                     const std::string& description);

// Redraws plot type 1-7 (channel contours), 9 (map view), 10 (slice plot), 11 or 12 (multi plots) on the
// plot picture, or on the printer page when printing; 0 is the current plot type. Lets no error escape.
void UpdatePlot(int16_t plotType, bool printing);
void RenderPlot(int16_t plotType, const DataSet& dataset, const SegmentTable& isolines,
                const SparseTable4<Variant>& perimeterValues, const Table<ChannelInfo>& channels,
                bool overlay, bool printing);
void DrawContourPlot(platform::DrawingSurface& surface, bool printing, const DataSet& dataset,
                     const SegmentTable& isolines, const SparseTable4<Variant>& perimeterValues,
                     const Table<ChannelInfo>& channels, int channel, bool overlay, int16_t quadrant);
void DrawMapPlot(platform::DrawingSurface& surface, bool printing, const MapInfo& map, int16_t quadrant);

}  // namespace OUTPUT
