/*
 * Builds a colour space's record image and makes the in-place edits that come before a gamut or
 * ramp write; each path stamps both vendor words and sets the in-use bits of the two blocks.
 */
#include "backends/nvidia/color/nv_color_writes.h"

namespace {

void SetVendorWords(NvColorRecordImage* image) {
  image->vendorWord1 = kNvVendorWord;
  image->vendorWord2 = kNvVendorWord;
}

// A matrix read back with a real correction is left as it is; only all zeros become the identity.
void IdentityWhenZero(float (&matrix)[3][4]) {
  if (IsAllZero(matrix)) SetDiagonal(matrix, 1.0f);
}

}  // namespace

NvColorRecordImage ColorSpaceImage(const double (&correction)[9], const double (&fourth)[3]) {
  NvColorRecordImage image{};
  image.version = kNvColorRecordImageVersion;
  SetVendorWords(&image);
  image.block1Flags = kNvBlockInUse;
  for (int j = 0; j < 3; ++j) {
    for (int c = 0; c < 3; ++c) image.matrix1[j][c] = static_cast<float>(correction[3 * j + c]);
    image.matrix1[j][3] = static_cast<float>(fourth[j]);
  }
  image.block2Flags &= ~kNvBlockInUse;
  return image;
}

void PrepareGamutWrite(NvColorRecordImage* image) {
  IdentityWhenZero(image->matrix1);
  image->block1Flags |= kNvBlockInUse;
  image->block2Flags &= ~kNvBlockInUse;
  SetVendorWords(image);
}

void PrepareRampWrite(NvColorRecordImage* image) {
  IdentityWhenZero(image->matrix1);
  SetDiagonal(image->matrix2, 1.0f);
  image->block1Flags |= kNvBlockInUse;
  image->block2Flags |= kNvBlockInUse;
  SetVendorWords(image);
}
