// The raster arithmetic of a masked face: the background is XORed with the face, ANDed with
// the mask and XORed with the face again. Where the mask is black the face remains; where it
// is white the background shows through.
#pragma once

#include <cstdint>

// One pixel (any packing of the colour channels, the same for all three values).
constexpr uint32_t MaskBlend(uint32_t face, uint32_t mask, uint32_t background) {
  return ((background ^ face) & mask) ^ face;
}
