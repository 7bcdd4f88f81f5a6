// An environment variable of the test process set for as long as the object lives, and its
// previous value (or its absence) put back afterwards. Both the Windows environment and the C
// runtime's copy change, since the product and the stand-ins read one or the other.
#pragma once

#include <string>

class ScopedEnvironmentVariable {
 public:
  // nullptr removes the variable.
  ScopedEnvironmentVariable(std::string name, const char* value);
  ~ScopedEnvironmentVariable();
  ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
  ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

  // A new value while the object lives; the destructor still restores the first one.
  void Set(const char* value) const;

 private:
  std::string name_;
  bool hadPrevious_ = false;
  std::string previous_;
};
