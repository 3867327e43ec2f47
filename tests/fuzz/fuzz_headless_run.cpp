// Any script that parses, carried out on the demo scene: the runner and the game take any
// pointer position, object path, toggle, key and order of commands, quit included, without a
// crash; the run ends with 0 or 1, and every failure is reported as "line N: reason".
// Screenshots are left out (they write files); frame counts and waits are capped so that one
// input stays quick.
#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "app/headless/LogRecorder.h"
#include "app/headless/ScriptParser.h"
#include "app/headless/ScriptRunner.h"
#include "app/render/NoTextRenderer.h"
#include "app/session/GameSession.h"
#include "app/session/HeadlessFrontEnd.h"
#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

using namespace ripen::app;

constexpr std::size_t kMaxCommands = 200;
constexpr int kMaxFrames = 20;
constexpr float kMaxWait = 0.3f;

std::vector<ScriptCommand> quickCommands(std::vector<ScriptCommand> commands) {
  std::erase_if(commands, [](const ScriptCommand& c) { return c.kind == ScriptCommand::Kind::Screenshot; });
  if (commands.size() > kMaxCommands) commands.resize(kMaxCommands);
  for (ScriptCommand& c : commands) {
    c.count = std::min(c.count, kMaxFrames);
    c.seconds = std::min(c.seconds, kMaxWait);
  }
  return commands;
}

void checkFailureLines(const std::string& err) {
  std::istringstream lines(err);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("line ")) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetSink({});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parsed = ScriptParser::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!parsed.ok()) return 0;
  const auto store = engine::PreferenceStore::inMemory();
  engine::PlayerPrefs::Scope prefs(*store);
  LogRecorder log;
  HeadlessFrontEnd frontEnd(540, 960, std::make_unique<NoTextRenderer>());
  GameSession session(frontEnd);
  std::string error;
  if (!session.loadScene("demo", error)) std::abort();
  std::ostringstream out;
  std::ostringstream err;
  const int status = ScriptRunner(session, log, 1.0f / 60, out, err).run(quickCommands(parsed.commands));
  if (status != 0 && status != 1) std::abort();
  checkFailureLines(err.str());
  return 0;
}
