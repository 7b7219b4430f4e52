// One graph series and the graph's ordered list of them.
//
// A series borrows its X and Y arrays: the owner (the main dialog) keeps them alive and
// unchanged in length while the series exists. The graph owns the records themselves.
#pragma once

#include "core/plot/Canvas.h"

#include <memory>
#include <vector>

namespace vantrel {

struct CTaggedGraphDataSeries {
    const double* m_pX = nullptr;
    const double* m_pY = nullptr;
    const COLORREF* m_pColours = nullptr;  // per-point colours; null: m_crColour for every point
    int m_nPoints = 0;
    COLORREF m_crColour = RGB(0, 0, 0);
    int m_nSymbol = 0;                      // 0..9, see DrawSymbol
    int m_nSymbolSize = 0;                  // half-size in pixels
    int m_bLine = 0;                        // a polyline joins the points when it equals 1
    PenStyle m_penStyle = PenStyle::Solid;  // of that polyline (a confidence band is dotted)
    const int* m_pTags = nullptr;
    bool m_bShowTags = false;
};

// The series in display order. Indexing outside the list throws std::invalid_argument and
// changes nothing, like the framework's typed pointer array.
class SeriesList {
  public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    CTaggedGraphDataSeries* GetAt(int index) const;
    CTaggedGraphDataSeries* operator[](int index) const { return GetAt(index); }

    int Add(std::unique_ptr<CTaggedGraphDataSeries> series);  // returns the new size
    void RemoveAt(int index);                                 // throws like GetAt
    void RemoveAll() { m_items.clear(); }

  private:
    std::vector<std::unique_ptr<CTaggedGraphDataSeries>> m_items;
};

}  // namespace vantrel
