#include "app/web/PageProbe.h"

#include <algorithm>
#include <sstream>
#include <string_view>

#include "app/headless/ConfigDump.h"
#include "app/headless/ObjectPath.h"
#include "app/headless/PlayDump.h"
#include "app/headless/ScriptParser.h"
#include "app/headless/ScreensDump.h"
#include "app/session/GameSession.h"
#include "app/web/CanvasFrontEnd.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace ripen::app {

namespace {

std::string place(const CanvasFrontEnd& canvas, float x, float y) {
  const ScreenPoint at = canvas.onCanvas({x, y});
  std::ostringstream text;
  text << at.x << ' ' << at.y;
  return text.str();
}

std::string orError(std::string text) { return text.empty() ? "error: not in this scene" : text; }

constexpr std::string_view kRun = "run";

}  // namespace

std::string PageProbe::answer(GameSession& session, const CanvasFrontEnd& canvas, const std::string& question) {
  engine::World& world = session.world();
  if (question == "board") return orError(PlayDump::board(world));
  if (question == "next") return orError(PlayDump::next(world));
  if (question == "stats") return orError(PlayDump::stats(world));
  if (question == "screens") return orError(ScreensDump::screens(world));
  if (question == "score") return orError(ScreensDump::score(world));
  if (question == "config") return ConfigDump::describe(world);
  if (question.rfind("object ", 0) == 0) {
    const engine::GameObject* object = ObjectPath::resolve(world, question.substr(7));
    if (!object) return "error: no object " + question.substr(7);
    const engine::Vector2 centre = engine::RectTransform::ScreenRectOf(*object).center();
    return place(canvas, centre.x, centre.y);
  }
  if (question.rfind("world ", 0) == 0) {
    std::istringstream words(question.substr(6));
    float x = 0;
    float y = 0;
    if (!(words >> x >> y)) return "error: not a world point: " + question;
    const engine::Camera* camera = engine::Camera::main(world);
    if (!camera) return "error: no camera";
    const engine::Vector3 screen = camera->WorldToScreenPoint({x, y, 0});
    return place(canvas, screen.x, screen.y);
  }
  return "error: no such question: " + question;
}

bool PageProbe::asksForScript(const std::string& question) {
  return question.rfind(kRun, 0) == 0 && (question.size() == kRun.size() || question[kRun.size()] == ' ' ||
                                          question[kRun.size()] == '\n');
}

std::optional<PageProbe::Script> PageProbe::readScript(const std::string& question, std::string& error) {
  const std::size_t end = std::min(question.find('\n'), question.size());
  std::istringstream words(question.substr(kRun.size(), end - kRun.size()));
  std::vector<std::string> args;
  for (std::string word; words >> word;) args.push_back(word);
  auto options = RunOptions::parsePlayOptions(args, error);
  if (!options) return std::nullopt;
  ScriptParser::Result parsed = ScriptParser::parse(end < question.size() ? question.substr(end + 1) : std::string());
  if (!parsed.ok()) {
    error.clear();
    for (const std::string& line : parsed.errors) error += (error.empty() ? "" : "; ") + line;
    return std::nullopt;
  }
  return Script{*options, std::move(parsed.commands)};
}

}  // namespace ripen::app
