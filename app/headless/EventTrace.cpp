/*
 * Turns bus events into printed lines while an instance lives. The constructor hooks record() onto
 * the event bus, record() formats and stores, takeNew() hands the lines out and the destructor
 * unhooks.
 */
#include "app/headless/EventTrace.h"

#include <utility>

#include "engine/core/World.h"
#include "foundation/EventManager.h"
#include "scene/CtrlGame.h"

namespace ripen::app {

namespace {

using Quillmoor::Common::Event::EventManager;

}  // namespace

EventTrace::EventTrace(engine::World& world) : world_(world) {
  if (!world_.FindObjectOfType<Quillmoor::Ripened::CtrlGame>()) return;
  engine::World::Scope scope(world_);
  if (EventManager* bus = EventManager::Instance()) {
    // The callback holds this, so the object must stay where it is and clear the trace before it
    // goes.
    bus->setTrace([this](const std::string& name, const engine::Arguments& args) { record(name, args); });
    installed_ = true;
  }
}

EventTrace::~EventTrace() {
  if (!installed_) return;
  engine::World::Scope scope(world_);
  if (EventManager* bus = EventManager::Instance()) bus->setTrace(nullptr);
}

void EventTrace::record(const std::string& eventName, const engine::Arguments& args) {
  // The model may not exist at the first event; the printer is built once it does and then kept,
  // and until then a printer without a model formats the line.
  if (!printer_) {
    const auto* game = world_.FindObjectOfType<Quillmoor::Ripened::CtrlGame>();
    if (game && game->model) printer_ = std::make_unique<EventPrinter>(game->model.get());
  }
  EventPrinter fallback;
  lines_.push_back((printer_ ? *printer_ : fallback).line(eventName, args));
}

std::vector<std::string> EventTrace::takeNew() { return std::exchange(lines_, {}); }

}  // namespace ripen::app
