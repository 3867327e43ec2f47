// Any line typed into the terminal game: the parser answers with a command or with a message,
// never a crash. A board setting holds 25 cells of 0 to 7, a next piece one or two values of
// 1 to 7.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/text/PlayerCommand.h"

namespace {

using ripen::app::PlayerCommand;

bool allWithin(const std::vector<std::int32_t>& values, std::int32_t low, std::int32_t high) {
  return std::all_of(values.begin(), values.end(), [&](std::int32_t v) { return v >= low && v <= high; });
}

void checkCommand(const PlayerCommand& command) {
  const auto cells = static_cast<std::size_t>(PlayerCommand::BOARD_SIZE * PlayerCommand::BOARD_SIZE);
  switch (command.kind) {
    case PlayerCommand::Kind::SetBoard:
      if (command.values.size() != cells || !allWithin(command.values, 0, 7)) std::abort();
      break;
    case PlayerCommand::Kind::SetNext:
      if (command.values.empty() || command.values.size() > 2 || !allWithin(command.values, 1, 7)) std::abort();
      break;
    default:
      if (!command.values.empty()) std::abort();
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto command = PlayerCommand::parse(line, error);
  if (!command) {
    if (error.empty()) std::abort();
    return 0;
  }
  checkCommand(*command);
  return 0;
}
