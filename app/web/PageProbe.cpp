#include "app/web/PageProbe.h"

#include <sstream>

#include "app/headless/ConfigDump.h"
#include "app/headless/ObjectPath.h"
#include "app/headless/PlayDump.h"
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

}  // namespace ripen::app
