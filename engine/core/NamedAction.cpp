/*
 * Carries out a stored call on a component of a target object, held weakly so the action does not
 * prolong its life. Invoking locks the target, picks a component through its handler table, and
 * turns exceptions derived from std::exception into a log line and false.
 */
#include "engine/core/NamedAction.h"

#include <exception>

#include "engine/log/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/NamedOperations.h"

namespace engine {

namespace {

// "CtrlUIManager" names the class ripen::ui::CtrlUIManager too.
bool classMatches(const std::string& className, const std::string& wanted) {
  if (className == wanted) return true;
  // For "ripen::ui::CtrlUIManager" the "::" is checked at 24 - 13 - 2 = 9. The size test keeps
  // that subtraction from wrapping, and the separator keeps "MyCtrlUIManager" from matching.
  return className.size() > wanted.size() + 2 && className.ends_with(wanted) &&
         className.compare(className.size() - wanted.size() - 2, 2, "::") == 0;
}

}  // namespace

NamedAction::NamedAction(GameObject& target, std::string operation, Arguments arguments, std::string componentClass)
    : target_(target.weak_from_this()),
      operation_(std::move(operation)),
      arguments_(std::move(arguments)),
      componentClass_(std::move(componentClass)) {}

GameObject* NamedAction::target() const { return target_.lock().get(); }

bool NamedAction::invoke(std::string_view context, const Arguments& extra) const {
  // The lock lasts for the whole call, so the target survives even if the operation drops its
  // other owners.
  const auto target = target_.lock();
  const std::string prefix = std::string(context) + ": ";
  if (!target) {
    Debug::LogError(prefix + "the target of " + operation_ + " no longer exists");
    return false;
  }
  Arguments args = arguments_;
  args.insert(args.end(), extra.begin(), extra.end());
  try {
    for (const auto& component : target->components()) {
      auto* receiver = dynamic_cast<NamedOperations*>(component.get());
      if (!receiver) continue;
      const HandlerTable& table = receiver->handlers();
      // With a class given, the first component of that class is taken even if it lacks the
      // operation; its invoke then throws and the error is logged below.
      if (componentClass_.empty() ? !table.find(operation_, table.className())
                                  : !classMatches(table.className(), componentClass_)) {
        continue;
      }
      receiver->invoke(operation_, args);
      return true;
    }
  } catch (const std::exception& e) {
    Debug::LogError(prefix + e.what());
    return false;
  }
  Debug::LogError(prefix + "no component of '" + target->name() + "' offers " +
                  (componentClass_.empty() ? "" : componentClass_ + ".") + operation_);
  return false;
}

}  // namespace engine
