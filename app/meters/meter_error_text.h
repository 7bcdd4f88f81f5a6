// English texts of the meter SDK's error codes.
#pragma once

#include <string>

// Replaces `out` with the text of SDK error `code`: empty for 0 and 42, "Unknown" for a code the
// table does not list.
void MeterErrorText(int code, std::wstring& out);
