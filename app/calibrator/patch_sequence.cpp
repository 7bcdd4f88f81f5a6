/*
 * Builds the measuring order of the patches and maps each step to its colour value and its slot in
 * the native record. BuildPatchSteps walks the four series in enum order, grey first. Grey starts
 * from level 0 and each colour from level 17, which gives 16 + 3 × 15 = 61 steps.
 */
#include "app/calibrator/patch_sequence.h"

const double kPatchLevels[kPatchLevelCount] = {0,   17,  34,  51,  68,  85,  102, 119,
                                               136, 153, 170, 187, 204, 221, 238, 255};

namespace {

Patch PatchOf(PatchSeries series, double level) {
  switch (series) {
    case PatchSeries::kGrey:
      return {level, level, level};
    case PatchSeries::kRed:
      return {level, 0, 0};
    case PatchSeries::kGreen:
      return {0, level, 0};
    case PatchSeries::kBlue:
      return {0, 0, level};
  }
  return {};
}

// Truncates the level toward zero and keeps the low 8 bits, so 255.9 gives 255 and 256 gives 0.
uint32_t Channel(double level) { return static_cast<uint32_t>(static_cast<int>(level)) & 0xFF; }

}  // namespace

std::vector<Patch> BuildPatchSeries(PatchSeries series) {
  std::vector<Patch> patches;
  const int first = series == PatchSeries::kGrey ? 0 : 1;
  for (int i = first; i < kPatchLevelCount; ++i)
    patches.push_back(PatchOf(series, kPatchLevels[i]));
  return patches;
}

std::vector<PatchStep> BuildPatchSteps() {
  std::vector<PatchStep> steps;
  for (int s = 0; s < kPatchSeriesCount; ++s) {
    const PatchSeries series = static_cast<PatchSeries>(s);
    const std::vector<Patch> patches = BuildPatchSeries(series);
    for (size_t i = 0; i < patches.size(); ++i) {
      PatchStep step;
      step.series = series;
      step.index = static_cast<int>(i);
      step.patch = patches[i];
      step.isBlack = series == PatchSeries::kGrey && i == 0;
      step.blackLineFirst = series != PatchSeries::kGrey && i == 0;
      steps.push_back(step);
    }
  }
  return steps;
}

uint32_t PatchColorRef(const Patch& patch) {
  // Red goes in the low byte: patch (255, 17, 0) gives 0x0011FF.
  return Channel(patch.r) | Channel(patch.g) << 8 | Channel(patch.b) << 16;
}

NativeXyY* NativeRecordEntry(NativeDataRecord& record, const PatchStep& step) {
  const int i = step.index;
  if (step.series == PatchSeries::kGrey) {
    if (i == 0) return &record.black;
    // Grey index i holds level 17 i and is stored at grey[i - 1]; for example index 15 (level 255)
    // goes to grey[14].
    return i > 0 && i <= kNativeSeriesEntries ? &record.grey[i - 1] : nullptr;
  }
  if (i < 0 || i >= kNativeSeriesEntries) return nullptr;
  switch (step.series) {
    case PatchSeries::kRed:
      return &record.red[i];
    case PatchSeries::kGreen:
      return &record.green[i];
    case PatchSeries::kBlue:
      return &record.blue[i];
    default:
      return nullptr;
  }
}
