#pragma once

#include <atomic>

namespace platform {

// The instance of a platform service bound for the run, one per service interface T. The app
// binds the desktop backend it made and keeps alive; tests bind their own through Scope.
template <class T>
class ServiceBinding {
 public:
  static T* bound() { return slot().load(std::memory_order_acquire); }
  static void Use(T* service) { slot().store(service, std::memory_order_release); }

  // Binds a service for its lifetime and then restores the previous binding.
  class Scope {
   public:
    explicit Scope(T& service) : previous_(slot().exchange(&service, std::memory_order_acq_rel)) {}
    ~Scope() { slot().store(previous_, std::memory_order_release); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    T* previous_;
  };

 private:
  static std::atomic<T*>& slot() {
    static std::atomic<T*> service{nullptr};
    return service;
  }
};

}  // namespace platform
