/*
 * Decides whether a profile id may be used, by length and explicit ASCII ranges, so the locale has
 * no say.
 */
#include "social/ProfileId.h"

#include <algorithm>

namespace Quillmoor::Ripened {

bool ProfileId::isSafe(std::string_view id) {
  return !id.empty() && id.size() <= kMaxLength && std::all_of(id.begin(), id.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
         });
}

}  // namespace Quillmoor::Ripened
