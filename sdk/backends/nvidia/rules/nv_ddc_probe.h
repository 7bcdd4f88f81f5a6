// The NVIDIA back-end's DDC/CI probe verdict, as a pure function over the reply bytes: the probe
// asks for VCP 0xDF (the MCCS version) and takes a monitor as speaking DDC/CI when the reply it
// read carries a known MCCS major version.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace nv_ddc {

// Byte 8 of a Get VCP reply as the back-end reads it (address, length, opcode, result, code,
// type, maximum high, maximum low, current high): the high byte of the current value, which
// for VCP 0xDF is the MCCS major version.
constexpr size_t kVersionByte = 8;
constexpr uint8_t kLowestMccsMajor = 1;
constexpr uint8_t kHighestMccsMajor = 3;

// True when `reply` reaches the version byte and that byte is a major version 1 to 3.
bool ProbeReplyShowsDdcCi(const std::string& reply);

}  // namespace nv_ddc
