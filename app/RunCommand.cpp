#include "app/RunCommand.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "app/headless/GameSession.h"
#include "app/headless/HeadlessFrontEnd.h"
#include "app/headless/LogRecorder.h"
#include "app/headless/RunOptions.h"
#include "app/headless/ScriptParser.h"
#include "app/headless/ScriptRunner.h"

namespace ripen::app {

namespace {

constexpr std::size_t kMaxScriptBytes = 16 * 1024 * 1024;

bool readScript(const std::string& path, std::string& text, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read script " + path;
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  if (text.size() > kMaxScriptBytes) {
    error = "script " + path + " is larger than 16 MiB";
    return false;
  }
  return true;
}

}  // namespace

int runHeadless(const std::vector<std::string>& args) {
  std::string error;
  const auto options = RunOptions::parse(args, error);
  if (!options) {
    std::cerr << "ripen run: " << error << '\n';
    return 2;
  }
  std::string text;
  if (!readScript(options->script, text, error)) {
    std::cerr << "ripen run: " << error << '\n';
    return 2;
  }
  const auto script = ScriptParser::parse(text);
  for (const std::string& line : script.errors) std::cerr << options->script << ": " << line << '\n';
  if (!script.ok()) return 2;

  LogRecorder log;  // from the start, so that the scene's start-up lines can be dumped
  HeadlessFrontEnd frontEnd(options->width, options->height);
  GameSession session(frontEnd);
  if (!session.loadScene(options->scene, error)) {
    std::cerr << "ripen run: " << error << '\n';
    return 2;
  }
  ScriptRunner runner(session, log, options->step, std::cout, std::cerr);
  return runner.run(script.commands);
}

}  // namespace ripen::app
