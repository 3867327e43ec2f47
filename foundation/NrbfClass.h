#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "foundation/NrbfMember.h"

namespace Quillmoor::Ripened {

// A record class as the stream describes it: full class name, library, and the members in
// declared order (the stored order).
struct NrbfClass {
  NrbfClass(std::string className, std::vector<NrbfMember> classMembers,
            std::string classLibrary = NrbfMember::kGameLibrary)
      : name(std::move(className)), members(std::move(classMembers)), library(std::move(classLibrary)) {}

  std::optional<std::size_t> indexOf(std::string_view memberName) const {
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (members[i].name == memberName) return i;
    }
    return std::nullopt;
  }

  bool operator==(const NrbfClass&) const = default;

  std::string name;
  std::vector<NrbfMember> members;
  std::string library;
};

using NrbfClassPtr = std::shared_ptr<const NrbfClass>;

}  // namespace Quillmoor::Ripened
