#include "core/plot/TaggedGraphDataSeries.h"

#include <stdexcept>
#include <string>

namespace vantrel {

CTaggedGraphDataSeries* SeriesList::GetAt(int index) const {
    if (index < 0 || index >= GetSize())
        throw std::invalid_argument("series index " + std::to_string(index) + " outside the list");
    return items_[static_cast<std::size_t>(index)].get();
}

int SeriesList::Add(std::unique_ptr<CTaggedGraphDataSeries> series) {
    items_.push_back(std::move(series));
    return GetSize();
}

void SeriesList::RemoveAt(int index) {
    GetAt(index);
    items_.erase(items_.begin() + index);
}

}  // namespace vantrel
