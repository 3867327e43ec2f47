#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "foundation/NrbfError.h"
#include "foundation/NrbfIdentityMap.h"
#include "foundation/NrbfObject.h"
#include "foundation/NrbfReader.h"

namespace Quillmoor::Ripened {

class GamePiece;

// One conversion of a stored graph into records. A tile that several records share comes back
// as one shared tile. The work is bounded: a stream may list one record many times over (a list
// of references to one move whose merges are references to one merge, and so on), which read
// naively multiplies into far more records than the stream holds. Every list entry and grid
// cell read is counted, and past the budget the record is unreadable (NrbfError). The default
// budget is the reader's limit on entries, which any stream this game writes stays within.
class RecordsFromNrbf {
 public:
  explicit RecordsFromNrbf(std::size_t budget = NrbfReader::Limits{}.maxElements) : left_(budget) {}

  template <class Make>
  std::shared_ptr<GamePiece> convertPiece(const NrbfObject* from, Make&& make) {
    return pieces_.convert(from, std::forward<Make>(make));
  }

  // Counts `entries` list entries or grid cells about to be read.
  void spend(std::size_t entries) {
    if (entries > left_) throw NrbfError("the record lists more entries than a stored record can hold");
    left_ -= entries;
  }

 private:
  NrbfIdentityMap<NrbfObject, GamePiece> pieces_;
  std::size_t left_;
};

}  // namespace Quillmoor::Ripened
