#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/text/EventPrinter.h"

namespace engine {
class World;
}

namespace ripen::app {

// Records every bus event of the run as one line, as `ripen text --events` prints it, for
// "dump events". Tiles are located on the board of the scene's game controller, once it has
// one. In a scene with a game controller it is the bus's trace for its lifetime; in other
// scenes it records nothing.
class EventTrace {
 public:
  explicit EventTrace(engine::World& world);
  ~EventTrace();
  EventTrace(const EventTrace&) = delete;
  EventTrace& operator=(const EventTrace&) = delete;

  bool installed() const { return installed_; }
  // The lines recorded since the last call.
  std::vector<std::string> takeNew();

 private:
  void record(const std::string& eventName, const engine::Arguments& args);

  engine::World& world_;
  std::unique_ptr<EventPrinter> printer_;
  std::vector<std::string> lines_;
  bool installed_ = false;
};

}  // namespace ripen::app
