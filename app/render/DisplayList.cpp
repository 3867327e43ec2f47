#include "app/render/DisplayList.h"

#include <algorithm>
#include <tuple>

namespace ripen::app {

void DisplayList::add(Layer layer, int order, Shape shape) {
  items_.push_back({layer, order, static_cast<std::uint32_t>(items_.size()), std::move(shape)});
}

bool DisplayList::drawsTheSame(const Shape& a, const Shape& b) {
  if (a != b) return false;
  const auto* picture = std::get_if<DrawPicture>(&a);
  return !picture || picture->picture.version != 0;
}

void DisplayList::clear() { items_.clear(); }

void DisplayList::sort() {
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    // std::sort is not stable; the sequence number is what keeps ties in insertion order.
    return std::tie(a.layer, a.order, a.sequence) < std::tie(b.layer, b.order, b.sequence);
  });
}

}  // namespace ripen::app
