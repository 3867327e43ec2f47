/*
 * Keeps the process-wide binding to a notification service in one atomic pointer, which Use and
 * Scope replace; while it is null, current() builds and returns a shared in-memory service.
 */
#include "platform/Notifications.h"

#include <atomic>
#include <memory>

#include "platform/LocalNotifications.h"
#include "platform/LoggingNotificationPresenter.h"

namespace platform {

namespace {

std::atomic<Notifications*>& bound() {
  static std::atomic<Notifications*> service{nullptr};
  return service;
}

Notifications& fallback() {
  static LoggingNotificationPresenter presenter;
  // Declared after the presenter, so it is destroyed before it at exit.
  static const std::unique_ptr<Notifications> service = LocalNotifications::inMemory(presenter);
  return *service;
}

}  // namespace

void Notifications::Use(Notifications* service) { bound().store(service); }

Notifications& Notifications::current() {
  Notifications* service = bound().load();
  return service ? *service : fallback();
}

Notifications::Scope::Scope(Notifications& service) : previous_(bound().exchange(&service)) {}

// Nested scopes must end in reverse order, or an older binding returns.
Notifications::Scope::~Scope() { bound().store(previous_); }

}  // namespace platform
