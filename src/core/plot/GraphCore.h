// GraphCore: everything of the graph window that is not a window (the logic of CGraph).
//
// How a window uses it: the Qt class CGraph derives from QWidget and from this class's most
// derived engine class (SelectableXYGraphCore, see SelectableXYGraphCore.h), so that owners
// write m_bGrid, m_series, the limits, etc. directly, as the dialog code expects. The window:
//  - paints: makes a white Canvas of its client size, calls Paint(canvas, cx, cy), blits it and
//    writes m_geometry.texts over it (the limit boxes are real child edit widgets);
//  - on resize and whenever the limits change: moves its boxes to Layout(cx, cy).box in the
//    order 101, 102, 103, 104;
//  - on mouse events: UpdateCursorPos(x, y, width(), height()) and sends its reports;
//  - on WM_DOUBLEEDIT_TAB / focus-in: follows DecideTab / FocusBoxOnEntry (GraphLayout.h);
//  - on reading the boxes (UpdateData(TRUE)): ReadLimitBoxes(texts) and shows the result's
//    message for the failed box, if any;
//  - overrides the three hooks below, which the engine calls where the window must act.
#pragma once

#include "core/plot/Canvas.h"
#include "core/plot/GraphLayout.h"
#include "core/plot/LimitExchange.h"

namespace vantrel {

class GraphCore {
  public:
    GraphCore() = default;
    GraphCore(const GraphCore&) = delete;
    GraphCore& operator=(const GraphCore&) = delete;
    virtual ~GraphCore() = default;

    bool m_bTrackCursor = false;
    float m_fCursorX = 0.0f, m_fCursorY = 0.0f;
    double m_dXMin = 0.0, m_dXMax = 10.0;
    double m_dYMin = 0.0, m_dYMax = 10.0;
    double m_dXUpperBound = 1.7976931348623157e308;
    double m_dXLowerBound = -1.7976931348623157e308;
    double m_dYUpperBound = 1.7976931348623157e308;
    double m_dYLowerBound = -1.7976931348623157e308;
    bool m_bGrid = true;
    bool m_bAutoScaleX = false, m_bAutoScaleY = false;
    int m_nGridLines = 5;
    // Pictures and the screen draw lines and symbols smoothly (antialiased); off: the canvas'
    // own pixels, exactly.
    bool m_bAntialias = true;
    // Logarithmic axes: only the drawing changes (see AxisTransform.h); the limits stay values.
    bool m_bLogX = false, m_bLogY = false;
    // A residual panel under the plot while there is a fit to take residuals from.
    bool m_bResiduals = false;
    double m_dXScale = 0.0, m_dYScale = 0.0;
    Rect m_rectPlot;  // set at every Paint; all 0 before the first

    // What the picture's text looks like, and the axis titles (empty: none).
    TextMetrics m_textMetrics;
    AxisTitles m_titles;
    // The layout and the data-to-pixel mapping of the last Paint.
    GraphGeometry m_geometry;
    PlotMapping m_mapping;
    // The pointer's position in data units as doubles (m_fCursorX/Y round them to float), and
    // whether it lay over the plot, as of the last UpdateCursorPos.
    double m_dCursorX = 0.0, m_dCursorY = 0.0;
    bool m_bCursorInPlot = false;

    // Draw the data into the already clipped plot area (m_rectPlot is set).
    virtual void PlotData(Canvas& canvas) = 0;
    virtual void SetAutoScaleX(bool on) = 0;
    virtual void SetAutoScaleY(bool on) = 0;

    // The half-size of the largest symbol drawn: the data keep this far inside the frame.
    virtual int SymbolMargin() const { return 0; }
    // The note under the graph (empty: none).
    virtual std::string Note() const { return {}; }
    // Everything the layout needs beyond the limits: log axes, the note, the residual panel.
    GraphFeatures Features() const;
    // The residual panel's Y limits; false when there is nothing to show in it (no fit).
    virtual bool ResidualLimits(double& min, double& max) const {
        (void)min;
        (void)max;
        return false;
    }
    // Draw the residuals into the already clipped panel (m_geometry.residualPlot).
    virtual void PlotResiduals(Canvas& canvas) { (void)canvas; }
    AxisTransform XTransform() const { return AxisTransform{m_bLogX}; }
    AxisTransform YTransform() const { return AxisTransform{m_bLogY}; }
    // Where everything goes in a cx x cy client area for the current limits.
    GraphGeometry Layout(int cx, int cy) const;

    // The whole painting of the client area (cx x cy) onto a canvas that is already white:
    // brackets, ticks, grid, clip, PlotData. Draws within the canvas' current clip (the client
    // area) and leaves the clip narrowed to the plot area.
    void Paint(Canvas& canvas, int cx, int cy);

    // Pixel (x, y) of a cx x cy client area to data units, stored in m_fCursorX/Y; true when
    // the pixel is inside the plot rectangle. Reads the limits and the layout for that size,
    // not the last painting. Left of the data the position is the X minimum, right of it the
    // maximum; likewise for Y.
    bool UpdateCursorPos(int x, int y, int cx, int cy);

    // Zoom and pan with the pointer, in client pixels of a cx x cy client area. Each takes both
    // axes out of automatic scaling (SetAutoScaleX/Y(false)), sets the limits (rounded to four
    // digits of their new span), refreshes the boxes and redraws. A step that would leave the
    // limits not finite, or closer than the doubles can tell apart, changes nothing (false).
    // ZoomAt: factor < 1 zooms in around the pixel, > 1 out.
    bool ZoomAt(int x, int y, double factor, int cx, int cy);
    // PanBy: the limits `from` (those at the press) moved so that the value that was under the
    // press at (x0, y0) is under the pointer at (x, y). The value under the pointer stays under it
    // in a zoom too, although the boxes' widths may move the plot.
    bool PanBy(const AxisLimits& from, int x0, int y0, int x, int y, int cx, int cy);
    // On a log axis the spans, the zoom factor and the moves are in decades, so that what lies
    // under the pointer stays there.
    // ZoomToRect: the limits become those of the rectangle's corners (at least 3 x 3 pixels).
    bool ZoomToRect(const Rect& r, int cx, int cy);
    // Both axes back to automatic scaling.
    void ResetZoom();

    AxisLimits Limits() const { return {m_dXMin, m_dXMax, m_dYMin, m_dYMax}; }
    void SetLimits(const AxisLimits& l);
    LimitBounds Bounds() const { return {m_dXLowerBound, m_dXUpperBound, m_dYLowerBound, m_dYUpperBound}; }

    // UpdateData(FALSE): the texts the four boxes must show now.
    LimitTexts LimitBoxTexts() const { return vantrel::LimitBoxTexts(Limits()); }
    // UpdateData(TRUE): read the four box texts into the limits (see LimitExchange.h).
    LimitExchangeResult ReadLimitBoxes(const LimitTexts& texts);

  protected:
    bool ApplyPointerLimits(AxisLimits limits);
    // Limits whose positions (see AxisTransform) span tx and ty with the values vx, vy at (x, y).
    AxisLimits PlaceUnder(double vx, double vy, int x, int y, double xSpan, double ySpan, int cx,
                          int cy) const;
    AxisLimits Tidied(const AxisLimits& l) const;

    // Hooks for the window; the engine calls them where the window system must act.
    // Put LimitBoxTexts() into the four boxes (UpdateData(FALSE)).
    virtual void RefreshLimitBoxes() {}
    // Invalidate the whole graph, erasing the background.
    virtual void InvalidateGraph() {}
    // EM_SETREADONLY on the two boxes of one axis (X: 104 and 103, Y: 101 and 102).
    virtual void SetLimitBoxesReadOnly(bool xAxis, bool readOnly) {
        (void)xAxis;
        (void)readOnly;
    }
};

}  // namespace vantrel
