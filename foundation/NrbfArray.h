#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/NrbfMember.h"
#include "foundation/NrbfValue.h"

namespace Quillmoor::Ripened {

// An array of records of one class: a list (rank 1) or a rectangular grid (rank 2). Entries
// may be null. A grid keeps its cells with the last index running fastest: cell [i, j] at
// index i * length(1) + j.
class NrbfArray {
 public:
  static NrbfArrayPtr list(std::string elementClass, std::vector<NrbfObjectPtr> items = {},
                           std::string elementLibrary = NrbfMember::kGameLibrary);
  static NrbfArrayPtr grid(std::string elementClass, std::int32_t length0, std::int32_t length1,
                           std::string elementLibrary = NrbfMember::kGameLibrary);

  int rank() const { return static_cast<int>(lengths_.size()); }
  // A list's length is its current number of items.
  std::int32_t length(int dimension) const;
  const std::string& elementClass() const { return elementClass_; }
  const std::string& elementLibrary() const { return elementLibrary_; }

  // A list may grow or shrink through items(); a grid must keep length(0) * length(1) cells.
  std::vector<NrbfObjectPtr>& items() { return items_; }
  const std::vector<NrbfObjectPtr>& items() const { return items_; }
  const NrbfObjectPtr& at(std::int32_t i, std::int32_t j) const { return items_.at(cellIndex(i, j)); }
  NrbfObjectPtr& at(std::int32_t i, std::int32_t j) { return items_.at(cellIndex(i, j)); }

  NrbfArray(std::string elementClass, std::string elementLibrary, std::vector<std::int32_t> lengths,
            std::vector<NrbfObjectPtr> items);

 private:
  std::size_t cellIndex(std::int32_t i, std::int32_t j) const;

  std::string elementClass_;
  std::string elementLibrary_;
  std::vector<std::int32_t> lengths_;
  std::vector<NrbfObjectPtr> items_;
};

}  // namespace Quillmoor::Ripened
