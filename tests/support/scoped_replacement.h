// ScopedReplacement<T>: for as long as it lives, a test's own occupant stands in one process-wide
// place, and whatever was there before comes back when it goes, so that no test leaves its
// replacement to the next one in any order. A fixture holds it as a member; a test body holds it
// in a block. Two kinds of place:
//   - a seam (sdk/seam.h): the replacement is built inside this object from the arguments,
//       ScopedReplacement<SdkSleepFunction> sleep_{SdkSleepSeam(), &RecordWait};
//   - a process-wide variable of the product (g_cache, g_osVersion, a registry key buffer):
//       ScopedReplacement<CCaching*> cache_{g_cache, &testCache_};
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>

#include "sdk/seam.h"

template <typename T>
class ScopedReplacement {
 public:
  template <typename... Args>
  explicit ScopedReplacement(Seam<T>& seam, Args&&... replacement) {
    const T* previous = seam.Install(&replacement_.emplace(std::forward<Args>(replacement)...));
    restore_ = [&seam, previous] { seam.Install(previous); };
  }

  ScopedReplacement(T& variable, T value) {
    restore_ = [&variable, previous = variable] { variable = previous; };
    variable = std::move(value);
  }

  ~ScopedReplacement() { restore_(); }
  ScopedReplacement(const ScopedReplacement&) = delete;
  ScopedReplacement& operator=(const ScopedReplacement&) = delete;

  // The replacement installed into a seam.
  const T& operator*() const { return *replacement_; }
  const T* operator->() const { return &*replacement_; }

 private:
  std::optional<T> replacement_;
  std::function<void()> restore_;
};

// A text buffer of the product (a registry key path) holds `text`, cut to fit, meanwhile.
template <std::size_t N>
class ScopedReplacement<char[N]> {
 public:
  ScopedReplacement(char (&buffer)[N], const char* text) : buffer_(buffer) {
    std::memcpy(previous_, buffer, N);
    std::strncpy(buffer, text, N - 1);
    buffer[N - 1] = '\0';
  }
  ~ScopedReplacement() { std::memcpy(buffer_, previous_, N); }
  ScopedReplacement(const ScopedReplacement&) = delete;
  ScopedReplacement& operator=(const ScopedReplacement&) = delete;

 private:
  char (&buffer_)[N];
  char previous_[N];
};
