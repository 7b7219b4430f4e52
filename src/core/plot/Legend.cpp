/*
 * Builds the legend box and chooses where it goes. Width and Height size the box from its entries,
 * PlaceLegend tries the four plot corners against the mapped points, and PaintLegend draws the
 * frame and samples. PaintLegend does not draw the texts: it appends them to a list that the
 * caller draws. LegendFitName builds the fit's entry text from the fit settings.
 */
#include "core/plot/Legend.h"

#include "core/plot/SeriesDrawing.h"
#include "core/text/MessageFormat.h"
#include "core/text/Strings.h"

#include <algorithm>
#include <array>

namespace vantrel {

namespace {

constexpr int kInset = 6;           // from the plot's edges
constexpr int kPadding = 4;         // inside the box
constexpr int kSampleWidth = 24;    // the line and symbol beside each text
constexpr int kSampleGap = 6;       // sample to text
constexpr int kMostSampleSize = 5;  // a larger symbol is shown at this half-size

// Padding above and below plus one line per entry; two entries with lineHeight 13 give 4 + 4 + 26
// = 34.
int Height(const std::vector<LegendEntry>& entries, const TextMetrics& m) {
    return 2 * kPadding + static_cast<int>(entries.size()) * m.lineHeight;
}

// Padding on both sides plus sample, gap and the widest text; a widest text of 70 gives 8 + 24 + 6
// + 70 = 108.
int Width(const std::vector<LegendEntry>& entries, const TextMetrics& m) {
    int text = 0;
    for (const LegendEntry& e : entries) text = std::max(text, TextWidth(e.text, m));
    return 2 * kPadding + kSampleWidth + kSampleGap + text;
}

}  // namespace

std::string LegendFitName(bool smooth, int degree, int halfWindow, int robust) {
    std::string name = smooth ? FormatMessage(strings::kLegendSmooth, degree, halfWindow)
                              : FormatMessage(strings::kLegendPolynomial, degree);
    // A negative robust count is written out with its value, 1 and above as rounds, and 0 adds
    // nothing.
    if (robust < 0)
        name += FormatMessage(strings::kLegendRobust, robust);
    else if (robust == 1)
        name += strings::kLegendOneRound;
    else if (robust > 1)
        name += FormatMessage(strings::kLegendRounds, robust);
    return name;
}

Rect PlaceLegend(const std::vector<LegendEntry>& entries, const Rect& plot, const SeriesList& series,
                 const PlotMapping& mapping, const TextMetrics& m) {
    const int w = Width(entries, m), h = Height(entries, m);
    const int left = plot.left + kInset, right = plot.right - kInset - w;
    const int top = plot.top + kInset, bottom = plot.bottom - kInset - h;
    // The order matters: min_element returns the first smallest count, so ties go to top right,
    // then top left, bottom right, bottom left.
    const std::array<Rect, 4> corners{
        Rect{right, top, right + w, top + h}, Rect{left, top, left + w, top + h},
        Rect{right, bottom, right + w, bottom + h}, Rect{left, bottom, left + w, bottom + h}};
    // Counts of mapped points inside each corner's rectangle; a point inside two overlapping
    // corners counts for both.
    std::array<long long, 4> covered{};
    for (int s = 0; s < series.GetSize(); ++s) {
        const CTaggedGraphDataSeries& one = *series[s];
        // A series without X or Y values has no points to avoid.
        if (!one.m_pX || !one.m_pY) continue;
        int px = 0, py = 0;
        for (int i = 0; i < one.m_nPoints; ++i) {
            // Points with no pixel on this mapping cannot cover a corner and are skipped.
            if (!mapping.Map(one.m_pX[i], one.m_pY[i], px, py)) continue;
            for (std::size_t c = 0; c < corners.size(); ++c) covered[c] += corners[c].Contains(px, py);
        }
    }
    const std::size_t best =
        static_cast<std::size_t>(std::min_element(covered.begin(), covered.end()) - covered.begin());
    return corners[best];
}

void PaintLegend(Canvas& canvas, const std::vector<LegendEntry>& entries, const Rect& box,
                 const TextMetrics& m, std::vector<GraphText>& texts) {
    canvas.FillRect(box, RGB(255, 255, 255));
    const Pen old = canvas.SelectPen(Pen{PenStyle::Solid, RGB(0, 0, 0)});
    // The frame runs along right - 1 and bottom - 1 so that it stays inside the filled rectangle.
    canvas.MoveTo(box.left, box.top);
    canvas.LineTo(box.right - 1, box.top);
    canvas.LineTo(box.right - 1, box.bottom - 1);
    canvas.LineTo(box.left, box.bottom - 1);
    canvas.LineTo(box.left, box.top);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const CTaggedGraphDataSeries& s = *entries[i].series;
        const int top = box.top + kPadding + static_cast<int>(i) * m.lineHeight;
        const int row = top + m.lineHeight / 2;
        const int sampleLeft = box.left + kPadding;
        // The sample line is drawn only when m_bLine is exactly 1; the symbol is drawn either way.
        if (s.m_bLine == 1) {
            canvas.SelectPen(Pen{s.m_penStyle, s.m_crColour});
            canvas.MoveTo(sampleLeft, row);
            canvas.LineTo(sampleLeft + kSampleWidth, row);
        }
        canvas.SelectPen(Pen{PenStyle::Solid, s.m_crColour});
        // Large symbols are capped at half-size 5 so the sample fits its row.
        DrawSymbol(canvas, s.m_nSymbol, std::min(s.m_nSymbolSize, kMostSampleSize),
                   sampleLeft + kSampleWidth / 2, row, s.m_bLine);
        // The text's y is the top of its row, while the sample is centred on that row.
        texts.push_back(
            GraphText{entries[i].text, sampleLeft + kSampleWidth + kSampleGap, top, TextAlign::Left});
    }
    // Restores the pen that was selected before the frame was drawn.
    canvas.SelectPen(old);
}

}  // namespace vantrel
