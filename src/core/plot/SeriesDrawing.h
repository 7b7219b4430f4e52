// Drawing one series (polyline, then symbols) onto the canvas, fast and plain.
//
// DrawSeriesPlain maps and draws every point and every segment in index order, each symbol
// with its own pen. DrawSeries gives the same pixels with work bounded by the plot's size
// rather than the number of points: a symbol is drawn once per pixel it is centred on (the same
// symbol in the same colour on the same pixel changes nothing the second time), and a run of
// segments that stay within one pixel column is drawn as the at most three vertical strokes
// covering exactly the pixels the run covers. Points with colours of their own are drawn plain
// (their order decides which colour shows).
#pragma once

#include "core/plot/Canvas.h"
#include "core/plot/GraphLayout.h"
#include "core/plot/TaggedGraphDataSeries.h"

namespace vantrel {

// Symbol `type` (0..9) of half-size s at (px, py) with the current pen. Type 0 is a single
// pixel only when `line` is 0; types 4..9 draw nothing.
void DrawSymbol(Canvas& canvas, int type, int s, int px, int py, int line);

// A point is drawn when its pixel lies in `inside`; the polyline (when m_bLine is 1) moves to
// a point outside and draws to a point inside, and starts afresh after a point without a pixel.
void DrawSeries(Canvas& canvas, const CTaggedGraphDataSeries& series, const PlotMapping& mapping,
                const Rect& inside);
void DrawSeriesPlain(Canvas& canvas, const CTaggedGraphDataSeries& series, const PlotMapping& mapping,
                     const Rect& inside);

}  // namespace vantrel
