/*
 * Windows implementations of the GDI ramp table: each adapts the opaque device-context pointer to
 * an HDC and the Windows BOOL to 1 or 0, and GdiRampSeam builds the table once, on its first call.
 */
#include <windows.h>

#include "sdk/gdi_ramp_table.h"

namespace {

void* WinCreateDc(const char* deviceName) {
  return CreateDCA(nullptr, deviceName, nullptr, nullptr);
}

void WinDeleteDc(void* dc) { DeleteDC(static_cast<HDC>(dc)); }

int WinSetDeviceGammaRamp(void* dc, const uint16_t* ramp) {
  return SetDeviceGammaRamp(static_cast<HDC>(dc), const_cast<uint16_t*>(ramp)) ? 1 : 0;
}

int WinGetDeviceGammaRamp(void* dc, uint16_t* ramp) {
  return GetDeviceGammaRamp(static_cast<HDC>(dc), ramp) ? 1 : 0;
}

}  // namespace

Seam<GdiRampTable>& GdiRampSeam() {
  static Seam<GdiRampTable> seam(
      GdiRampTable{WinCreateDc, WinDeleteDc, WinSetDeviceGammaRamp, WinGetDeviceGammaRamp});
  return seam;
}
