// The patch sequence of a native measurement: 16 grey levels from black, then levels 17 to
// 255 of red, green and blue. Each step says which patch to show, where its reading goes in
// the native record, and whether the kept black line goes to "euc.dat" before its own line.
#pragma once

#include <cstdint>
#include <vector>

#include "app/calibrator/native_record.h"

constexpr int kPatchLevelCount = 16;
constexpr int kPatchSteps = 61;
constexpr int kEucLines = 64;

// 0, 17, 34, ..., 255.
extern const double kPatchLevels[kPatchLevelCount];

enum class PatchSeries { kGrey = 0, kRed = 1, kGreen = 2, kBlue = 3 };
constexpr int kPatchSeriesCount = 4;

struct Patch {
  double r = 0;
  double g = 0;
  double b = 0;
};

struct PatchStep {
  PatchSeries series = PatchSeries::kGrey;
  int index = 0;  // position in its series (the grey series starts with black)
  Patch patch;
  bool isBlack = false;         // the first grey patch: its line is kept for the colours
  bool blackLineFirst = false;  // the first patch of a colour series
};

// The patches of one series: 16 for grey, 15 for a colour.
std::vector<Patch> BuildPatchSeries(PatchSeries series);

// The 61 steps in measuring order.
std::vector<PatchStep> BuildPatchSteps();

// The COLORREF (r | g << 8 | b << 16) of a patch; each channel's level truncated.
uint32_t PatchColorRef(const Patch& patch);

// The record entry of a step's reading: black for the first grey step, otherwise the series'
// entry of its level; null for a step outside the sequence.
NativeXyY* NativeRecordEntry(NativeDataRecord& record, const PatchStep& step);
