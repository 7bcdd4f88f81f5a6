// What the NVIDIA display makes of a record before it sends it: the record of a colour space,
// and the edits of a gamut write and of a ramp write. Every write names vendor words 3 and 3.
#pragma once

#include "colorengine/vendor/records/nv_color_record_image.h"

constexpr uint32_t kNvVendorWord = 3;

// Version word, vendor words 3/3, block 1 in use with row j = (M[j][0], M[j][1], M[j][2],
// fourth[j]) of the row-major correction M, block 2 not in use, all else 0.
NvColorRecordImage ColorSpaceImage(const double (&correction)[9], const double (&fourth)[3]);
// A gamut write: an all-zero matrix 1 becomes the identity; block 1 in use, block 2 not.
void PrepareGamutWrite(NvColorRecordImage* image);
// A ramp write: an all-zero matrix 1 becomes the identity, matrix 2 gets a diagonal of 1 (its
// other entries kept); both blocks in use.
void PrepareRampWrite(NvColorRecordImage* image);
