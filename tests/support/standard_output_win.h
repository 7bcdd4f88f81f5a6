// What a call writes to the CRT's standard output, caught in a temporary file.
#pragma once

#include <functional>
#include <string>

std::string StandardOutputOf(const std::function<void()>& call);
