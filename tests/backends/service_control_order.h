// The order the service back-end keeps: every pipe call comes right after its control code
// (202 before a message, 200 before a write, 201 before a read). `calls` are lines that start
// with "control N", "message", "write" or "read", oldest first; returns how many pipe calls
// were checked.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

size_t ExpectControlCodeBeforeEachCall(const std::vector<std::string>& calls);
