// The bytes a stand-in's trace line shows in one of its fields.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The hex bytes of the field "name=" of a trace line ("... record=82 01 10 status=0"): the
// two-digit tokens after the name, up to the first token that is not one. Empty when the line
// has no such field.
std::vector<uint8_t> TraceFieldBytes(const std::string& line, const std::string& name);
