// CDriverSingleton<T>: the process-wide holder of one back-end class. The object is created on
// first request and destroyed by an exit handler; a request after that creates it again, and
// that second object gets no exit handler of its own.
#pragma once

#include <new>

#include "sdk/driver.h"
#include "sdk/seam.h"

// Registers the exit handlers of the holders: atexit, unless a test replaced it with a recorder.
using DriverExitRegistrar = int (*)(void (*handler)());
Seam<DriverExitRegistrar>& DriverExitRegistrarSeam();

template <class T>
class CDriverSingleton {
 public:
  // The object's single CDriver part; null when it cannot be built.
  static CDriver* Instance() {
    if (instance_ != nullptr) return instance_;
    if (destroyed_) {
      destroyed_ = false;
      recreated_ = true;
    }
    instance_ = Create();
    if (instance_ == nullptr) return nullptr;
    if (!recreated_) DriverExitRegistrarSeam().Current()(&CDriverSingleton::DestroyInstance);
    return instance_;
  }

  // The exit handler.
  static void DestroyInstance() {
    if (instance_ != nullptr) {
      CDriver* part = instance_;
      instance_ = nullptr;
      delete part;
    }
    destroyed_ = true;
  }

  static T* Peek() { return instance_; }
  static bool Destroyed() { return destroyed_; }
  static bool Recreated() { return recreated_; }

 private:
  static T* Create() {
    try {
      return new (std::nothrow) T();
    } catch (...) {
      return nullptr;  // a constructor that failed has freed its object already
    }
  }

  static inline T* instance_ = nullptr;
  static inline bool destroyed_ = false;
  static inline bool recreated_ = false;
};
