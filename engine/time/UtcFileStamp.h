#pragma once

#include <string>

namespace engine {

// The current UTC time as a compact stamp for a file name, "20261224T114000Z".
std::string utcFileStamp();

}  // namespace engine
