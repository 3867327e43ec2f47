#include "foundation/NrbfArray.h"

#include <stdexcept>
#include <utility>

#include "foundation/NrbfError.h"

namespace Quillmoor::Ripened {

NrbfArray::NrbfArray(std::string elementClass, std::string elementLibrary, std::vector<std::int32_t> lengths,
                     std::vector<NrbfObjectPtr> items)
    : elementClass_(std::move(elementClass)),
      elementLibrary_(std::move(elementLibrary)),
      lengths_(std::move(lengths)),
      items_(std::move(items)) {}

NrbfArrayPtr NrbfArray::list(std::string elementClass, std::vector<NrbfObjectPtr> items, std::string elementLibrary) {
  return std::make_shared<NrbfArray>(std::move(elementClass), std::move(elementLibrary), std::vector<std::int32_t>{0},
                                     std::move(items));
}

NrbfArrayPtr NrbfArray::grid(std::string elementClass, std::int32_t length0, std::int32_t length1,
                             std::string elementLibrary) {
  if (length0 < 0 || length1 < 0) throw NrbfError("a grid cannot have a negative length");
  const auto cells = static_cast<std::size_t>(length0) * static_cast<std::size_t>(length1);
  return std::make_shared<NrbfArray>(std::move(elementClass), std::move(elementLibrary),
                                     std::vector<std::int32_t>{length0, length1}, std::vector<NrbfObjectPtr>(cells));
}

std::int32_t NrbfArray::length(int dimension) const {
  if (rank() == 1 && dimension == 0) return static_cast<std::int32_t>(items_.size());
  return lengths_.at(static_cast<std::size_t>(dimension));
}

std::size_t NrbfArray::cellIndex(std::int32_t i, std::int32_t j) const {
  if (rank() != 2 || i < 0 || j < 0 || i >= lengths_[0] || j >= lengths_[1]) {
    throw std::out_of_range("cell outside the grid");
  }
  return static_cast<std::size_t>(i) * static_cast<std::size_t>(lengths_[1]) + static_cast<std::size_t>(j);
}

}  // namespace Quillmoor::Ripened
