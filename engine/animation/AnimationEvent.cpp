#include "engine/animation/AnimationEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/NamedOperations.h"

namespace engine {

namespace {

// Calls the operation on every component of `object` that offers it; how many did.
int callOn(GameObject& object, const std::string& functionName, const Arguments& args) {
  int called = 0;
  // Index loop: an operation may add components to the object.
  for (std::size_t i = 0; i < object.components().size(); ++i) {
    auto* operations = dynamic_cast<NamedOperations*>(object.components()[i].get());
    if (!operations) continue;
    const HandlerTable& table = operations->handlers();
    if (!table.find(functionName, table.className())) continue;
    operations->invoke(functionName, args);
    ++called;
  }
  return called;
}

}  // namespace

void AnimationEvent::fire(GameObject& receiver) const {
  int called = 0;
  for (GameObject* object = &receiver; object && called == 0; object = object->parent()) {
    called = callOn(*object, functionName, args);
  }
  if (called == 0) {
    throw NullReferenceError("Object reference not set to an instance of an object: AnimationEvent '" +
                             functionName + "' on '" + receiver.name() + "' has no receiver on it or above it");
  }
}

}  // namespace engine
