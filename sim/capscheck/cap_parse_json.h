// One line of JSON for the result of a capability-string parse: the fields, the discrete records
// with the values stored, the continuous codes in storage order, the code-00 flag and the two
// array sizes.
#pragma once

#include <string>

#include "sdk/capstring/rules/cap_string_parse.h"

// `text` as a JSON string: quotes and backslashes escaped, every byte below 0x20, 0x7F and every
// byte from 0x80 on as \u00XX.
std::string JsonString(const std::string& text);

std::string CapParseJson(const capstring::CapParse& parse);
