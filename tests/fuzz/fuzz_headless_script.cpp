// Any text read as a headless script: the parser answers every line that holds a command with
// exactly one command or one "line N: ..." error, in line order, never a crash or a hang.
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/headless/ScriptParser.h"

namespace {

// Lines that hold something besides blanks and a comment, counted as the parser counts lines.
bool holdsCommand(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') continue;
    return !(c == '#');
  }
  return false;
}

int lineOf(const std::string& error) {
  if (!error.starts_with("line ")) std::abort();
  return std::atoi(error.c_str() + 5);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using ripen::app::ScriptParser;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ScriptParser::Result result = ScriptParser::parse(text);

  std::size_t commandLines = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    commandLines += holdsCommand(text.substr(start, end - start));
    start = end + 1;
  }
  if (result.commands.size() + result.errors.size() != commandLines) std::abort();

  int previous = 0;
  for (const auto& command : result.commands) {
    if (command.line <= previous || command.source.empty()) std::abort();
    if (command.source.find('\n') != std::string::npos) std::abort();
    previous = command.line;
  }
  previous = 0;
  for (const std::string& error : result.errors) {
    const int line = lineOf(error);
    if (line <= previous) std::abort();
    previous = line;
  }
  return 0;
}
