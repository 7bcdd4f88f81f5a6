/*
 * Answers one display-information code for a display from its slot in the shared cache.
 * GetCachedDisplayInfo holds the cache lock for the whole call, resolves the slot, copies the
 * slot's EDID bytes into a Query and passes it to Answer, which dispatches on the code. Stored
 * text fields are delivered as kept. Manufacturer and MCCS texts are written into the slot the
 * first time they are asked for. EDID texts are decoded from the copied block on every call. Most
 * texts are delivered whole or not at all; the monitor name, a descriptor serial, a freshly parsed
 * manufacturer and the PnP ID may be cut to fit.
 */
#include <cstring>
#include <string>

#include "sdk/cache/cache_fields.h"
#include "sdk/cache/cache_layout.h"
#include "sdk/cache/caching.h"
#include "sdk/cache/edid_revisions.h"
#include "sdk/capstring/cap_slot.h"
#include "sdk/capstring/capstring.h"
#include "sdk/display.h"
#include "sdk/display_info.h"
#include "sdk/display_info_codes.h"
#include "sdk/display_info_delivery.h"
#include "sdk/edid/display_info_mccs.h"
#include "sdk/edid/edid_decode.h"
#include "sdk/edid/edid_serial.h"
#include "sdk/sdk_log.h"

namespace {

using namespace display_info;
namespace layout = cache_layout;

// VCP codes that MccsField asks the monitor for: the MCCS version, controller and firmware texts.
constexpr int kVcpMccsVersion = 0xDF;
constexpr int kVcpController = 0xC8;
constexpr int kVcpFirmware = 0xC9;

// The cache lock, when there is a cache.
class CacheLock {
 public:
  // Keeps the pointer it read at construction, so the destructor unlocks the same object it
  // locked; with no cache, both steps do nothing.
  CacheLock() : cache_(g_cache) {
    if (cache_ != nullptr) cache_->Lock();
  }
  ~CacheLock() {
    if (cache_ != nullptr) cache_->Unlock();
  }
  CacheLock(const CacheLock&) = delete;
  CacheLock& operator=(const CacheLock&) = delete;

 private:
  CCaching* cache_;
};

// slot points into the cache block for index, edid is a copy of that slot's EDID bytes, and size
// may be null.
struct Query {
  CDisplay* display;
  int index;
  uint8_t* slot;
  EdidBlock edid;
  char* buffer;
  int* size;
};

// A null size counts as a zero-byte buffer, so DeliverText always answers kBufferTooSmall for it.
int BufferSize(const Query& q) { return q.size != nullptr ? *q.size : 0; }

int32_t Deliver(const Query& q, const std::string& text) {
  return DeliverText(text, q.buffer, BufferSize(q));
}

int32_t DeliverField(const Query& q, size_t offset, size_t fieldSize) {
  return Deliver(q, ReadCacheText(q.slot, offset, fieldSize));
}

// Delivers a text that may be cut to the buffer, and reports its length through `size`.
int32_t DeliverSized(const Query& q, const std::string& text) {
  const int32_t result = DeliverTextWithin(text, q.buffer, BufferSize(q));
  // The length reported is the text's length without its terminator, and it is written only on
  // kOk.
  if (result == kOk) *q.size = static_cast<int>(text.size());
  return result;
}

int32_t Manufacturer(const Query& q) {
  const std::string kept =
      ReadCacheText(q.slot, layout::kManufacturerName, layout::kManufacturerNameSize);
  // A name already kept in the slot wins; otherwise it is parsed from the EDID and written back,
  // so the next call takes this branch. An empty parse leaves the field empty, and the parse then
  // runs again on every call.
  if (!kept.empty()) return Deliver(q, kept);
  char name[CCaching::kParsedTextSize] = {};
  CCaching::parseManufactureFromEDID(q.index, name);
  WriteCacheText(q.slot, layout::kManufacturerName, layout::kManufacturerNameSize, name);
  return DeliverSized(q, name);
}

// An MCCS text kept in the slot, asked from the monitor until it answered: GetVCP's 0 (no
// answer) is delivered as its text but not kept.
int32_t MccsField(const Query& q, size_t offset, size_t fieldSize, int vcpCode,
                  std::string (*format)(uint32_t)) {
  // An empty field means the monitor has not been asked yet or gave no answer. If GetVCP returns
  // 0, format(0) is delivered and the slot stays empty, so the next call asks again. A nonzero
  // answer is stored first and then delivered as read back from the slot.
  if (ReadCacheText(q.slot, offset, fieldSize).empty()) {
    const uint32_t packed = static_cast<uint32_t>(q.display->GetVCP(vcpCode));
    if (packed == 0) return Deliver(q, format(packed));
    WriteCacheText(q.slot, offset, fieldSize, format(packed).c_str());
  }
  return DeliverField(q, offset, fieldSize);
}

int32_t MonitorName(const Query& q) {
  std::string name;
  // kUnknownCode when EdidMonitorName finds no name in the block.
  if (!EdidMonitorName(q.edid, &name)) return kUnknownCode;
  return DeliverTextWithin(name, q.buffer, BufferSize(q));
}

int32_t PnpId(const Query& q) {
  char id[CCaching::kParsedTextSize] = {};
  CCaching::parsePnPIDFromEDID(q.index, id);
  return DeliverSized(q, id);
}

int32_t Serial(const Query& q) {
  const EdidSerial serial = EdidSerialNumber(q.edid);
  // A serial taken from a descriptor may be cut to the buffer; the other form is delivered whole
  // or not at all.
  if (serial.fromDescriptor) return DeliverTextWithin(serial.text, q.buffer, BufferSize(q));
  return Deliver(q, serial.text);
}

int32_t Chromaticity(const Query& q, EdidColour colour) {
  return Deliver(q, EdidChromaticityText(q.edid, colour));
}

// Code 116 delivers nothing: it parses a slot whose string is not parsed yet, with a
// capability-string object of its own (what the parse finds of code 00 is the slot's).
int32_t ParseUnparsed(const Query& q) {
  // Returns kNoValue whether or not a parse ran.
  if (!cap_slot::IsParsed(q.slot)) {
    CCapstring reader;
    reader.ParseCapString(q.display);
  }
  return kNoValue;
}

int32_t Answer(const Query& q, uint32_t code) {
  switch (code) {
    case kManufacturer:
      return Manufacturer(q);
    case kReservedText:
      return DeliverField(q, layout::kReservedText, layout::kReservedTextSize);
    case kAdapterDeviceName:
      return DeliverField(q, layout::kAdapterDeviceName, layout::kAdapterDeviceNameSize);
    case kReservedText2:
      return DeliverField(q, layout::kReservedText2, layout::kReservedText2Size);
    case kMccsVersion:
      return MccsField(q, layout::kMccsVersion, layout::kMccsVersionSize, kVcpMccsVersion,
                       &MccsVersionText);
    case kController:
      return MccsField(q, layout::kController, layout::kControllerSize, kVcpController,
                       &DisplayControllerText);
    case kFirmware:
      return MccsField(q, layout::kFirmware, layout::kFirmwareSize, kVcpFirmware,
                       &FirmwareVersionText);
    case kMonitorName:
      return MonitorName(q);
    case kPnpId:
      return PnpId(q);
    case kSerialNumber:
      return Serial(q);
    case kManufactureDate:
      return Deliver(q, EdidManufactureDate(q.edid));
    case kEdidVersion:
      return Deliver(q, EdidVersionText(q.edid, EdidRevisionOf(q.index)));
    case kVideoInput:
      return Deliver(q, EdidVideoInput(q.edid));
    case kPreferredMode:
      // The preferred mode takes the revision that EdidRevision derives from the block and the
      // slot's recorded revision.
      return Deliver(q, EdidPreferredMode(q.edid, EdidRevision(q.edid, EdidRevisionOf(q.index))));
    case kScreenSize:
      return Deliver(q, EdidScreenSize(q.edid));
    case kGamma:
      return Deliver(q, EdidGamma(q.edid));
    case kRedChromaticity:
      return Chromaticity(q, EdidColour::kRed);
    case kGreenChromaticity:
      return Chromaticity(q, EdidColour::kGreen);
    case kBlueChromaticity:
      return Chromaticity(q, EdidColour::kBlue);
    case kWhitePoint:
      return Chromaticity(q, EdidColour::kWhite);
    case kDdcCiBlock:
    case kReservedByte:
    case kEnumerated:
    case kPresentNotEnumerated:
    case kAdapterDescription:
    case kAdapterDeviceId:
    case kMonitorDeviceName:
    case kMonitorDescription:
    case kRawEdid:
      // These codes are recognised but carry no text here: kNoValue, unlike kUnknownCode for codes
      // outside the switch.
      return kNoValue;
    case kCapabilities:
      return ParseUnparsed(q);
    default:
      return kUnknownCode;
  }
}

}  // namespace

// The unnamed int parameter is ignored.
int32_t GetCachedDisplayInfo(CDisplay* display, uint32_t code, int, void* buffer, int* size) {
  CacheLock lock;
  // The lock is taken before any check, so the slot lookup and the EDID copy below run under it.
  if (display == nullptr) return kBadIndex;
  // Only the low 16 bits select the slot, for example 0x00010003 gives slot 3. The mask also keeps
  // the index non-negative, so only the upper bound needs checking.
  const int index = display->GetCacheIndex() & 0xFFFF;
  if (index > layout::kLastSlot) return kBadIndex;
  Query q{display, index, CacheSlot(index), {}, static_cast<char*>(buffer), size};
  if (q.slot == nullptr) {
    SDK_LOG(0, "GetCachedDisplayInfo: no cache slot %d\n", index);
    return kBadIndex;
  }
  // The whole EDID area is copied once, so every decoder in this call works on the same bytes.
  std::memcpy(q.edid.data(), q.slot + layout::kEdid, layout::kEdidSize);
  return Answer(q, code);
}
