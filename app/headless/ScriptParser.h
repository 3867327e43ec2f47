#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/headless/ScriptCommand.h"

namespace ripen::app {

// Reads the line-based headless script format: one command a line, '#' starts a comment.
// Every bad line is reported as "line N: ..."; nothing is run when any line is bad.
class ScriptParser {
 public:
  struct Result {
    std::vector<ScriptCommand> commands;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
  };

  static Result parse(std::string_view text);
};

}  // namespace ripen::app
