#pragma once

#include <memory>
#include <unordered_map>
#include <utility>

namespace Quillmoor::Ripened {

// Keeps identity across one conversion of a graph: the same source object always converts to
// the same target object. Use one map per direction and per conversion:
//
//   NrbfIdentityMap<GamePiece, NrbfObject> pieces;
//   NrbfObjectPtr cell = pieces.convert(piece.get(), [&] { return pieceToNrbf(*piece); });
//
// A null source converts to null without calling `make`.
template <class From, class To>
class NrbfIdentityMap {
 public:
  template <class Make>
  std::shared_ptr<To> convert(const From* from, Make&& make) {
    if (!from) return nullptr;
    if (auto found = converted_.find(from); found != converted_.end()) return found->second;
    std::shared_ptr<To> to = std::forward<Make>(make)();
    converted_.emplace(from, to);
    return to;
  }

 private:
  std::unordered_map<const From*, std::shared_ptr<To>> converted_;
};

}  // namespace Quillmoor::Ripened
