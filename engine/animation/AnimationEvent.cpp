#include "engine/animation/AnimationEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/NamedOperations.h"

namespace engine {

void AnimationEvent::fire(GameObject& receiver) const {
  int called = 0;
  // Index loop: an operation may add components to the receiver.
  for (std::size_t i = 0; i < receiver.components().size(); ++i) {
    auto* operations = dynamic_cast<NamedOperations*>(receiver.components()[i].get());
    if (!operations) continue;
    const HandlerTable& table = operations->handlers();
    if (!table.find(functionName, table.className())) continue;
    operations->invoke(functionName, args);
    ++called;
  }
  if (called == 0) {
    throw NullReferenceError("Object reference not set to an instance of an object: AnimationEvent '" +
                             functionName + "' on '" + receiver.name() + "' has no receiver");
  }
}

}  // namespace engine
