/*
 * Saves the variable's value from the Windows environment, sets the new one in both the Windows
 * and the CRT environment, and restores or removes it on destruction.
 */
#include "tests/support/scoped_environment_win.h"

#include <windows.h>

#include <cstdlib>
#include <vector>

ScopedEnvironmentVariable::ScopedEnvironmentVariable(std::string name, const char* value)
    : name_(std::move(name)) {
  const DWORD size = GetEnvironmentVariableA(name_.c_str(), nullptr, 0);
  if (size > 0) {
    std::vector<char> text(size + 1, '\0');
    const DWORD length = GetEnvironmentVariableA(name_.c_str(), text.data(), size);
    // A length not below size means the value grew between the two calls, and it then counts as
    // absent.
    hadPrevious_ = length < size;
    previous_.assign(text.data(), length < size ? length : 0);
  }
  Set(value);
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable() {
  Set(hadPrevious_ ? previous_.c_str() : nullptr);
}

void ScopedEnvironmentVariable::Set(const char* value) const {
  _putenv_s(name_.c_str(), value != nullptr ? value : "");
  SetEnvironmentVariableA(name_.c_str(), value);
}
