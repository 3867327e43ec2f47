#include "app/render/DisplayListBuilder.h"

#include <algorithm>

#include "app/render/ShapeOutline.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/media/VideoPlayer.h"
#include "engine/render/Screen.h"
#include "engine/ui/RawImage.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/Text.h"
#include "engine/core/World.h"

namespace ripen::app {

namespace {

using Layer = DisplayList::Layer;

// The switch has no default, so a compiler can warn about a new kind; a value outside the enum
// ends as a rectangle.
ShapeOutline::Kind outlineKind(engine::ShapeRenderer::Kind kind) {
  using K = engine::ShapeRenderer::Kind;
  switch (kind) {
    case K::Dot: return ShapeOutline::Kind::Dot;
    case K::Line: return ShapeOutline::Kind::Line;
    case K::Triangle: return ShapeOutline::Kind::Triangle;
    case K::Rectangle: return ShapeOutline::Kind::Rectangle;
    case K::Pentagon: return ShapeOutline::Kind::Pentagon;
    case K::Hexagon: return ShapeOutline::Kind::Hexagon;
    case K::LetterE: return ShapeOutline::Kind::LetterE;
  }
  return ShapeOutline::Kind::Rectangle;
}

ScreenRect toScreenRect(engine::Rect r) { return {r.x, r.y, r.width, r.height}; }

TextRun::Align toAlign(engine::Text::Align align) {
  switch (align) {
    case engine::Text::Align::Start: return TextRun::Align::Start;
    case engine::Text::Align::End: return TextRun::Align::End;
    case engine::Text::Align::Center: break;
  }
  return TextRun::Align::Center;
}

PictureRef pictureOf(const engine::Picture& picture) {
  if (picture.rowSources().empty()) {
    return {picture.pixels().data(), picture.width(), picture.height(), nullptr, nullptr, 0, picture.version()};
  }
  return {picture.pixels().data(), picture.width(), picture.height(), picture.columnSources().data(),
          picture.rowSources().data(), picture.storedWidth(), picture.version()};
}

FillPolygon polygonOf(const std::vector<engine::Vector2>& points, engine::Color color) {
  FillPolygon polygon{{}, color};
  polygon.points.reserve(points.size());
  for (const engine::Vector2& p : points) polygon.points.push_back({p.x, p.y});
  return polygon;
}

// The largest rectangle of the picture's shape that the screen holds, centred.
ScreenRect fitToScreen(int width, int height) {
  const auto screenWidth = static_cast<float>(engine::Screen::width());
  const auto screenHeight = static_cast<float>(engine::Screen::height());
  // The smaller ratio wins, so both edges fit. A 1920x1080 picture on a 1280x1280 screen scales by
  // 0.667 to 1280x720, with bars of 280 pixels above and below.
  const float scale = std::min(screenWidth / static_cast<float>(width), screenHeight / static_cast<float>(height));
  const float w = static_cast<float>(width) * scale;
  const float h = static_cast<float>(height) * scale;
  return {(screenWidth - w) / 2, (screenHeight - h) / 2, w, h};
}

void addImage(const engine::Image& image, ScreenRect rect, int order, DisplayList& list) {
  const engine::Rect engineRect{rect.x, rect.y, rect.width, rect.height};
  const auto& sprite = image.sprite();
  // The swept area of a radial fill is not a rectangle, so a clip rectangle cannot express it and
  // such an image takes the polygon path even with a sprite.
  const bool radial =
      image.type() == engine::Image::Type::Filled && image.fillMethod() == engine::Image::FillMethod::Radial360;
  if (sprite && !sprite->empty() && !radial) {
    // The destination stays the full rectangle and only the clip shrinks, so a partly filled image
    // is cut off rather than squeezed.
    list.add(Layer::Interface, order,
             DrawPicture{pictureOf(*sprite), rect, image.color(), toScreenRect(image.fillClipRect(engineRect))});
    return;
  }
  // Plain colour, and radial fills (drawn as their swept polygon in the tint colour).
  const auto shown = image.fillPolygon(engineRect);
  // Fewer than three points enclose no area.
  if (shown.size() >= 3) list.add(Layer::Interface, order, polygonOf(shown, image.color()));
}

}  // namespace

engine::Color DisplayListBuilder::background(engine::World& world) {
  const engine::Camera* camera = engine::Camera::main(world);
  return camera ? camera->backgroundColor() : engine::Color::black();
}

void DisplayListBuilder::build(engine::World& world, DisplayList& list) {
  list.clear();
  // Without a camera there is no projection for the shapes, but videos and interface are in screen
  // pixels already and are still added.
  if (const engine::Camera* camera = engine::Camera::main(world)) {
    addShapes(world, *camera, list);
  }
  addVideos(world, list);
  // Every graphic below one root canvas shares that canvas's number, so a later canvas covers an
  // earlier one entirely, while within a canvas insertion order decides.
  int canvasOrder = 0;
  for (const engine::Canvas* canvas : engine::Canvas::rootCanvasesInDrawOrder(world)) {
    addInterface(canvas->gameObject(), canvasOrder++, list);
  }
  list.sort();
}

void DisplayListBuilder::addShapes(const engine::World& world, const engine::Camera& camera, DisplayList& list) {
  world.visit([&](engine::GameObject& object) {
    for (const auto& component : object.components()) {
      const auto* shape = dynamic_cast<const engine::ShapeRenderer*>(component.get());
      if (!shape || !shape->isActiveAndEnabled() || shape->color().a <= 0) continue;
      const engine::Vector2 size = shape->size();
      FillPolygon polygon{{}, shape->color()};
      for (const engine::Vector2& unit : ShapeOutline::of(outlineKind(shape->kind()))) {
        // The unit outline is stretched to the shape's size in local space before the object's
        // transform applies: unit point (0.5, -0.5) with size (4, 2) becomes (2, -1).
        const engine::Vector3 world3 = object.transform().TransformPoint({unit.x * size.x, unit.y * size.y, 0});
        const engine::Vector3 screen = camera.WorldToScreenPoint(world3);
        polygon.points.push_back({screen.x, screen.y});
      }
      list.add(Layer::World, shape->sortingOrder(), std::move(polygon));
    }
    return true;
  });
}

void DisplayListBuilder::addVideos(const engine::World& world, DisplayList& list) {
  world.visit([&](engine::GameObject& object) {
    for (const auto& component : object.components()) {
      const auto* player = dynamic_cast<const engine::VideoPlayer*>(component.get());
      // A player that has no frame yet has no pixels and is left out.
      if (!player || !player->isActiveAndEnabled() || player->pixels().empty()) continue;
      const ScreenRect dest = fitToScreen(player->width(), player->height());
      // All videos share order 0, so where they overlap the one visited later is on top. The clip
      // equals the destination, which leaves the frame uncut.
      list.add(Layer::Video, 0,
               DrawPicture{{player->pixels().data(), player->width(), player->height()}, dest, engine::Color::white(), dest});
    }
    return true;
  });
}

void DisplayListBuilder::addInterface(const engine::GameObject& object, int canvasOrder, DisplayList& list) {
  // Returning here drops the whole subtree, so children of an inactive or dying object are not
  // drawn either.
  if (!object.activeInHierarchy() || object.destroyPending()) return;
  // The object's own graphics go in before its children's; with equal order numbers this puts a
  // child over its parent.
  for (const auto& component : object.components()) {
    const auto* graphic = dynamic_cast<const engine::Graphic*>(component.get());
    if (graphic && graphic->isActiveAndEnabled()) addGraphic(*graphic, canvasOrder, list);
  }
  for (const auto& child : object.children()) addInterface(*child, canvasOrder, list);
}

void DisplayListBuilder::addGraphic(const engine::Graphic& graphic, int canvasOrder, DisplayList& list) {
  const ScreenRect rect = toScreenRect(graphic.screenRect());
  // Dropped only when neither extent is positive: a box 200 wide and 0 high still goes on to the
  // branches below.
  if (rect.width <= 0 && rect.height <= 0) return;
  if (const auto* text = dynamic_cast<const engine::Text*>(&graphic)) {
    if (text->text().empty() || text->color().a <= 0) return;
    TextRun run;
    run.text = text->text();
    run.pixelSize = text->pixelSize();
    run.color = text->color();
    run.box = rect;
    run.horizontal = toAlign(text->horizontalAlign());
    run.vertical = toAlign(text->verticalAlign());
    run.bold = text->bold();
    run.font = text->font();
    list.add(Layer::Interface, canvasOrder, std::move(run));
  } else if (const auto* image = dynamic_cast<const engine::Image*>(&graphic)) {
    addImage(*image, rect, canvasOrder, list);
  } else if (const auto* raw = dynamic_cast<const engine::RawImage*>(&graphic)) {
    const auto& texture = raw->texture();
    if (texture && !texture->empty()) {
      list.add(Layer::Interface, canvasOrder, DrawPicture{pictureOf(*texture), rect, raw->color(), rect});
    } else {
      // With no texture the raw image is a plain rectangle in its colour, its corners listed
      // clockwise on screen from the top left.
      list.add(Layer::Interface, canvasOrder,
               FillPolygon{{{rect.x, rect.y}, {rect.right(), rect.y}, {rect.right(), rect.bottom()}, {rect.x, rect.bottom()}},
                           raw->color()});
    }
  }
}

}  // namespace ripen::app
