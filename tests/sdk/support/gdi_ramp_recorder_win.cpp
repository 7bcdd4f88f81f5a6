/*
 * Implements the GDI ramp table that a ScopedGdiRampRecorder installs. Each static entry finds the
 * live recorder through Current() and, in pass-through mode, forwards to the seam's real table.
 * CreateDc hands out a heap RecordedDc that DeleteDc frees. SetRamp copies every ramp, with its
 * device name and result, into the recorder's list under its mutex.
 */
#include <cstring>

#include "tests/sdk/support/gdi_ramp_recorder.h"

namespace {

// The device context the recorder hands out: the device's name, and the real context when the
// calls pass through.
struct RecordedDc {
  std::string device;
  void* real;
};

}  // namespace

ScopedGdiRampRecorder::ScopedGdiRampRecorder(Mode mode) : passThrough_(mode == kPassingThrough) {}

ScopedGdiRampRecorder*& ScopedGdiRampRecorder::Current() {
  static ScopedGdiRampRecorder* current = nullptr;
  return current;
}

GdiRampTable ScopedGdiRampRecorder::Table() {
  return GdiRampTable{&CreateDc, &DeleteDc, &SetRamp, &GetRamp};
}

void* ScopedGdiRampRecorder::CreateDc(const char* device) {
  const ScopedGdiRampRecorder* self = Current();
  void* real = nullptr;
  if (self->passThrough_) {
    real = GdiRampSeam().Real().createDc(device);
    if (real == nullptr) return nullptr;
  }
  // In pass-through a failed real context gives null and no RecordedDc; a null name is kept as an
  // empty string.
  return new RecordedDc{device != nullptr ? device : "", real};
}

void ScopedGdiRampRecorder::DeleteDc(void* dc) {
  RecordedDc* recorded = static_cast<RecordedDc*>(dc);
  if (recorded->real != nullptr) GdiRampSeam().Real().deleteDc(recorded->real);
  delete recorded;
}

int ScopedGdiRampRecorder::SetRamp(void* dc, const uint16_t* ramp) {
  ScopedGdiRampRecorder* self = Current();
  const RecordedDc* recorded = static_cast<const RecordedDc*>(dc);
  const int result =
      self->passThrough_ ? GdiRampSeam().Real().setDeviceGammaRamp(recorded->real, ramp) : 1;
  RecordedRampWrite write{recorded->device, {}, result};
  // The whole GammaRamp is copied from the caller's array, sizeof(GammaRamp) bytes.
  std::memcpy(&write.ramp, ramp, sizeof write.ramp);
  std::lock_guard<std::mutex> lock(self->mutex_);
  self->writes_.push_back(write);
  return result;
}

int ScopedGdiRampRecorder::GetRamp(void* dc, uint16_t* ramp) {
  const ScopedGdiRampRecorder* self = Current();
  const RecordedDc* recorded = static_cast<const RecordedDc*>(dc);
  // When recording, nothing is read back and the answer is 0.
  return self->passThrough_ ? GdiRampSeam().Real().getDeviceGammaRamp(recorded->real, ramp) : 0;
}
