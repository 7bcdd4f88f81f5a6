// The GDI ramps written while a test runs, recorded through the GDI ramp seam: which display
// device's context each went to, the ramp itself and what the write answered.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "colormath/color_types.h"
#include "sdk/gdi_ramp_table.h"
#include "tests/support/scoped_replacement.h"

struct RecordedRampWrite {
  std::string device;  // the name the device context was made for
  GammaRamp ramp;
  int result;  // what the write answered
};

// While it lives, every ramp written through the GDI ramp seam is kept in Writes(), in order;
// the table that was in place before comes back when it goes. Recording (the default), a
// device context opens for every name and every ramp is taken (1) without reaching a device,
// and no ramp is read back (0). Passing through, each call goes on to the real GDI calls, and
// what they answer is recorded and handed back. The newest recorder alive records.
class ScopedGdiRampRecorder {
 public:
  enum Mode { kRecording, kPassingThrough };

  explicit ScopedGdiRampRecorder(Mode mode = kRecording);
  ScopedGdiRampRecorder(const ScopedGdiRampRecorder&) = delete;
  ScopedGdiRampRecorder& operator=(const ScopedGdiRampRecorder&) = delete;

  // The writes so far; a test may clear them.
  std::vector<RecordedRampWrite>& Writes() { return writes_; }
  const std::vector<RecordedRampWrite>& Writes() const { return writes_; }

 private:
  // The recorder whose table is in place.
  static ScopedGdiRampRecorder*& Current();
  static GdiRampTable Table();
  static void* CreateDc(const char* device);
  static void DeleteDc(void* dc);
  static int SetRamp(void* dc, const uint16_t* ramp);
  static int GetRamp(void* dc, uint16_t* ramp);

  const bool passThrough_;
  std::mutex mutex_;
  std::vector<RecordedRampWrite> writes_;
  ScopedReplacement<ScopedGdiRampRecorder*> current_{Current(), this};
  ScopedReplacement<GdiRampTable> gdi_{GdiRampSeam(), Table()};
};
