/*
 * Bounds-checked access to, and editing of, the graph's list of owned series records.
 */
#include "core/plot/TaggedGraphDataSeries.h"

#include <stdexcept>
#include <string>

namespace vantrel {

CTaggedGraphDataSeries* SeriesList::GetAt(int index) const {
    if (index < 0 || index >= GetSize())
        throw std::invalid_argument("series index " + std::to_string(index) + " outside the list");
    return m_items[static_cast<std::size_t>(index)].get();
}

int SeriesList::Add(std::unique_ptr<CTaggedGraphDataSeries> series) {
    m_items.push_back(std::move(series));
    return GetSize();
}

void SeriesList::RemoveAt(int index) {
    // Called for its check only: an index outside the list throws before anything is erased.
    GetAt(index);
    m_items.erase(m_items.begin() + index);
}

}  // namespace vantrel
