// Seam<T>: the process-wide instance of a table, an interface or a function through which the
// product reaches a Windows or vendor call. It owns the real instance, built once at its first
// use, and Current() gives the instance in use: the real one, unless a test has put its own in
// place. The product only reads a seam; only the tests' ScopedReplacement (tests/support)
// installs a replacement, for its own lifetime.
//
// Each seam is reached through one function of its header that holds it as a function-local
// static, e.g.
//   Seam<SdkSleepFunction>& SdkSleepSeam();      // declared in the header
//   SdkSleepSeam().Current()(milliseconds);      // the product's read
#pragma once

#include <atomic>
#include <utility>

template <typename T>
class ScopedReplacement;

template <typename T>
class Seam {
 public:
  // Builds the real instance from `real`.
  template <typename... Args>
  explicit Seam(Args&&... real) : real_(std::forward<Args>(real)...) {}
  Seam(const Seam&) = delete;
  Seam& operator=(const Seam&) = delete;

  const T& Current() const { return *current_.load(std::memory_order_acquire); }
  // The real instance, whatever is installed (a test's table starts from it).
  const T& Real() const { return real_; }

 private:
  friend class ScopedReplacement<T>;

  // Puts `instance` (which must outlive its use) in place; returns the one it replaces.
  const T* Install(const T* instance) {
    return current_.exchange(instance, std::memory_order_acq_rel);
  }

  const T real_;
  std::atomic<const T*> current_{&real_};
};
