/*
 * Walks a recorded call list once and expects each pipe call's immediately preceding line to be
 * its control code.
 */
#include "tests/backends/service_control_order.h"

#include <gtest/gtest.h>

size_t ExpectControlCodeBeforeEachCall(const std::vector<std::string>& calls) {
  size_t checked = 0;
  for (size_t i = 0; i < calls.size(); ++i) {
    const std::string& call = calls[i];
    // rfind(x, 0) == 0 is a starts-with test; lines that are neither pipe calls nor recognised are
    // skipped without counting.
    const char* code = call.rfind("message", 0) == 0 ? "control 202"
                       : call.rfind("write", 0) == 0 ? "control 200"
                       : call.rfind("read", 0) == 0  ? "control 201"
                                                     : nullptr;
    if (code == nullptr) continue;
    ++checked;
    // A pipe call as the first line has no predecessor and always fails.
    EXPECT_TRUE(i > 0 && calls[i - 1].rfind(code, 0) == 0)
        << call << " came after " << (i > 0 ? calls[i - 1] : std::string("nothing"));
  }
  return checked;
}
