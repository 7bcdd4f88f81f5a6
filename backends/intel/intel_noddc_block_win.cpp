// CIntelNODDCDriver's extended colour block: the driver's two-call protocol over method 45, a
// size query without a buffer and then the data into a block of the reported size. What the
// driver reports is held to what was allocated and to the caller's area.
#include <cstring>

#include "backends/intel/intel_cui.h"
#include "backends/intel/intel_noddc_driver.h"
#include "backends/intel/view/intel_view_rules.h"
#include "platform/igfx/igfx_view_guids.h"
#include "sdk/sdk_log.h"

namespace {

constexpr char kUnknownError[] = "UNKNOWN ERROR";

}  // namespace

HRESULT CIntelNODDCDriver::ReadSized(ULONG size, void* data, ULONG* error) {
  return CheckCui(cui_->ReadSizedBlock(&igfx::kExtendedBlockGuid, sizeof(extendedHeader_),
                                       &extendedHeader_, size, data, error),
                  cui_);
}

int CIntelNODDCDriver::GetColorDataBlock(CDisplay*, uint8_t* out, size_t area) {
  if (cui_ == nullptr || out == nullptr) return 0;
  ULONG error = 0;
  try {
    extendedHeader_.one = 1;
    if (ReadSized(0, nullptr, &error) != S_OK) return 0;
    const uint32_t size = extendedHeader_.dataSize;
    if (!intel_view::ExtendedSizeAccepted(size, area)) {
      SdkPrint(
          "[IntelNODDCDriver::GetColorDataBlock] the driver reports a block of %u bytes; "
          "1 to %u are taken.\n",
          static_cast<unsigned>(size), static_cast<unsigned>(area));
      return 0;
    }
    extendedBlock_.assign(size, 0);
    extendedHeader_.readFlag = 1;
    if (ReadSized(size, extendedBlock_.data(), &error) != S_OK || error != 0) return 0;
    const size_t n =
        intel_view::ExtendedCopySize(extendedBlock_.size(), extendedHeader_.dataSize, area);
    if (n < extendedHeader_.dataSize) {
      SdkPrint(
          "[IntelNODDCDriver::GetColorDataBlock] the driver reports %u bytes of a block of %u; "
          "%u are copied.\n",
          static_cast<unsigned>(extendedHeader_.dataSize), static_cast<unsigned>(size),
          static_cast<unsigned>(n));
    }
    std::memcpy(out, extendedBlock_.data(), n);
    return 1;
  } catch (const CuiComError&) {
    lastErrorText_ = kUnknownError;
    return 0;
  }
}

int CIntelNODDCDriver::SetColorDataBlock(CDisplay*) { return 0; }
