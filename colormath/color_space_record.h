// One named colour space as every colour-space data source delivers it: a vendor gamut block,
// a gamma ramp and a colour profile.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "colormath/color_types.h"

// Colour-profile values, in this order; Type is the profile type code.
struct ColorProfileValues {
  std::uint16_t cbSize;
  std::uint16_t whtLuminance;
  std::uint16_t whtX;
  std::uint16_t whtY;
  std::uint16_t redX;
  std::uint16_t redY;
  std::uint16_t greenX;
  std::uint16_t greenY;
  std::uint16_t blueX;
  std::uint16_t blueY;
  std::uint16_t gama_A0;
  std::uint16_t gama_A1;
  std::uint16_t gama_A2;
  std::uint16_t gama_A3;
  std::uint16_t Type;
};
static_assert(sizeof(ColorProfileValues) == 30, "ColorProfileValues is 15 16-bit values");

constexpr int kColorProfileValueCount = 15;
// Key names of the fifteen values, in field order.
extern const char* const kColorProfileKeys[kColorProfileValueCount];

// Value `index` (field order) of the profile; false for an index outside 0..14.
bool SetColorProfileValue(ColorProfileValues& values, int index, std::uint16_t value);
bool GetColorProfileValue(const ColorProfileValues& values, int index, std::uint16_t* value);

constexpr int kGamutValueCount = 12;
constexpr int kExtraValueCount = 3;

// A source starts every record from zeros (ColorSpaceRecord{}) and fills what it has.
struct ColorSpaceRecord {
  float gamutValues[kGamutValueCount];
  // Read only by the NVIDIA engine.
  float extraValues[kExtraValueCount];
  std::int32_t Src;
  std::int32_t Out;
  GammaRamp ramp;
  ColorProfileValues profile;
};
static_assert(sizeof(ColorSpaceRecord) == 60 + 8 + 1536 + 30 + 2, "ColorSpaceRecord layout");

// Keys in byte-wise order, case-sensitive. Enter records with EnterFirstWins (color_space_maps.h).
using ColorSpaceMap = std::map<std::string, ColorSpaceRecord>;
