/*
 * Builds the AMD back-end's display list through the AMD Display Library. LoadLib fills the shared
 * entry table and enumerates. Enumeration creates ADL's main control, reads up to kMaxAdapters
 * adapters and then each adapter's mapped displays. Each such display becomes a CAMDDisplay that
 * is first given its port record, so that GetEdid can address it. It is kept only when its EDID
 * reads and differs from every EDID already accepted. Each enumeration, under the back-end's lock,
 * rebuilds the port map, card list, accepted EDIDs and saved configurations from empty.
 */
#include <cstdio>
#include <cstring>
#include <memory>

#include "backends/amd/amd_display.h"
#include "backends/amd/amd_enum_driver.h"
#include "backends/amd/rules/amd_port_key.h"
#include "sdk/sdk_log.h"

namespace {

// Holds an array the library allocated through the callback until the scope ends.
class AdlArray {
 public:
  // Frees whatever the library allocated through AdlMalloc on every exit from the scope, including
  // the early return after a failed query.
  ~AdlArray() { AdlFree(&pointer_); }
  adl::DisplayInfo** Receive() { return reinterpret_cast<adl::DisplayInfo**>(&pointer_); }
  const adl::DisplayInfo* Get() const { return static_cast<const adl::DisplayInfo*>(pointer_); }

 private:
  void* pointer_ = nullptr;
};

void PrintLine(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}

}  // namespace

// Displays receive DisplayOwner() as their driver. Registering this object as owner means a
// combined back-end, which holds this base once through virtual inheritance, hands out one owner.
CAMDEnumDriver::CAMDEnumDriver() {
  SetTypeId(kTypeId);
  SetDisplayOwner(this);
}

CAMDEnumDriver::~CAMDEnumDriver() = default;

int CAMDEnumDriver::LoadLib() {
  if (!LoadADL(&g_adlTable)) return 0;
  if (g_adlTable.module != nullptr) EnumerateDisplays();
  return portMap_.empty() ? 0 : 1;
}

void CAMDEnumDriver::UnloadLib() {
  auto destroy = Adl<adl::MainControlDestroyFunction>(adl::kMainControlDestroy);
  if (destroy != nullptr) destroy();
  if (g_adlTable.module != nullptr) FreeLibrary(g_adlTable.module);
  // Resetting the table makes every later Adl<> lookup return null, so operations after unloading
  // return 0 instead of calling into the freed library.
  g_adlTable = AdlTable{};
}

void CAMDEnumDriver::ClearLists() {
  portMap_.clear();
  cards_.clear();
  acceptedEdids_.clear();
  savedClone_ = AmdDisplayConfig{};
  savedOther_ = AmdDisplayConfig{};
  adapterCount_ = 0;
}

bool CAMDEnumDriver::ReadAdapters(std::vector<adl::AdapterInfo>* adapters) {
  auto create = Adl<adl::MainControlCreateFunction>(adl::kMainControlCreate);
  if (create == nullptr || create(&AdlMalloc, 1) != adl::kOk) {
    PrintLine("[CAti3Driver::EnumerateDisplays] ADL Initialization Error!\n");
    return false;
  }
  auto number = Adl<adl::NumberOfAdaptersGetFunction>(adl::kAdapterNumberOfAdaptersGet);
  int32_t count = 0;
  if (number == nullptr || number(&count) != adl::kOk) {
    PrintLine("[CAti3Driver::EnumerateDisplays] Cannot get the number of adapters!\n");
    return false;
  }
  // More adapters than kMaxAdapters are cut to the first kMaxAdapters; for example, 70 reported
  // gives 64 used.
  if (count > kMaxAdapters) {
    SdkPrint("[CAti3Driver::EnumerateDisplays] ADL reported %d adapters; the first %d are used\n",
             static_cast<int>(count), static_cast<int>(kMaxAdapters));
    count = kMaxAdapters;
  }
  adapterCount_ = count;
  if (count <= 0) return true;
  adapters->assign(static_cast<size_t>(count), adl::AdapterInfo{});
  auto infos = Adl<adl::AdapterInfoGetFunction>(adl::kAdapterAdapterInfoGet);
  // Without AdapterInfo_Get the records stay value-initialised, and they are still walked.
  if (infos != nullptr)
    infos(adapters->data(), static_cast<int32_t>(adapters->size() * sizeof(adl::AdapterInfo)));
  return true;
}

int CAMDEnumDriver::EnumerateDisplays() {
  CScopedLock lock(this);
  if (g_adlTable.module == nullptr) return 0;
  ClearLists();
  ClearDisplays();
  std::vector<adl::AdapterInfo> adapters;
  if (!ReadAdapters(&adapters)) return 0;
  int adapterNumber = 1;
  int number = 0;
  int result = 0;
  for (const adl::AdapterInfo& adapter : adapters) {
    // The adapter number advances only when that adapter's display query succeeded. With three
    // adapters where the second fails, the numbers used are 1 and 2, and CardCount ends at 2.
    if (EnumerateAdapter(adapter.adapterIndex, adapterNumber, &number, &result)) ++adapterNumber;
  }
  // Cards are recorded only when some display was accepted; otherwise GetCardInfo reports zero
  // cards.
  if (!portMap_.empty()) {
    CardInfo card{};
    card.PciID = driver_pci::kAmd;
    card.ChipID = driver_pci::kChipId;
    card.CardCount = adapterNumber - 1;
    cards_.assign(static_cast<size_t>(adapterNumber - 1), card);
  }
  return result;
}

bool CAMDEnumDriver::EnumerateAdapter(int32_t adapterIndex, int adapterNumber, int* number,
                                      int* result) {
  auto query = Adl<adl::DisplayInfoGetFunction>(adl::kDisplayDisplayInfoGet);
  AdlArray array;
  int32_t count = 0;
  if (query == nullptr || query(adapterIndex, &count, array.Receive(), 0) != adl::kOk) return false;
  count = AdlBoundedCount("CAMDEnumDriver::EnumerateDisplays", count, array.Get(),
                          sizeof(adl::DisplayInfo));
  for (int32_t i = 0; i < count; ++i) {
    const adl::DisplayInfo& info = array.Get()[i];
    // Only displays with the mapped bit set, and reported under this same adapter index, are
    // added.
    if ((info.infoValue & adl::kDisplayMapped) == 0) continue;
    if (info.logicalAdapterIndex != adapterIndex) continue;
    AddDisplay(info, adapterIndex, adapterNumber, number, result);
  }
  return true;
}

void CAMDEnumDriver::AddDisplay(const adl::DisplayInfo& info, int32_t adapterIndex,
                                int adapterNumber, int* number, int* result) {
  AMDPortInfo port{};
  port.adapterIndex = adapterIndex;
  port.displayIndex = info.logicalIndex;
  port.displayType = info.displayType;
  port.readSpeed = kSpeed;
  port.writeSpeed = kSpeed;
  port.portNo = amd_ddc::PortKey(info.logicalIndex, adapterNumber);
  auto display = std::make_shared<CAMDDisplay>();
  display->SetDriver(DisplayOwner());
  PortInfoHolder holder{&port};
  // The port record is set before the EDID read because GetEdid finds the adapter and display
  // index through it.
  display->SetPortInfo(&holder);

  uint8_t edid[kEnumerationEdidSize] = {};
  int length = kEnumerationEdidSize;
  // A display whose EDID cannot be read, or whose read bytes equal an already accepted EDID, is
  // dropped here and never gets a number.
  if (!GetEdid(display.get(), edid, &length)) return;
  std::vector<uint8_t> bytes(edid, edid + length);
  for (const std::vector<uint8_t>& earlier : acceptedEdids_) {
    if (earlier == bytes) return;
  }
  acceptedEdids_.push_back(bytes);
  std::memcpy(port.edid, edid, sizeof(port.edid));
  // The second SetPortInfo stores the EDID copy that identity queries answer from.
  display->SetPortInfo(&holder);
  portMap_[port.portNo] = port;
  ++*number;
  display->SetDisplayNumber(*number);
  CDriver::AddDisplay(port.portNo, display);
  *result = 1;
}

bool CAMDEnumDriver::ReadEdidBlock(const AMDPortInfo& port, int32_t index, uint8_t* out) {
  auto read = Adl<adl::EdidDataGetFunction>(adl::kDisplayEdidDataGet);
  if (read == nullptr) return false;
  adl::EdidRequest request{};
  request.size = sizeof(request);
  request.blockIndex = index;
  if (read(port.adapterIndex, port.displayIndex, &request) != adl::kOk) return false;
  std::memcpy(out, request.edidData, kEdidBlockSize);
  return true;
}

int CAMDEnumDriver::GetEdid(CDisplay* display, uint8_t* buffer, int* length) {
  CScopedLock lock(this);
  AMDPortInfo port;
  if (!ReadPortInfo(display, &port, "CAti3Driver::GetEdid")) return 0;
  if (buffer == nullptr || length == nullptr || *length < 0) return 0;
  uint8_t block[kEdidBlockSize];
  if (!ReadEdidBlock(port, 0, block)) {
    *length = 0;
    return 0;
  }
  const int wanted = *length;
  int n = wanted < kEdidBlockSize ? wanted : kEdidBlockSize;
  std::memcpy(buffer, block, static_cast<size_t>(n));
  // Byte 126 of the base block is EDID's extension-block count. At most kMaxExtensionBlocks are
  // read, and only while a whole block still fits. For example, *length 256 with a count of 2
  // reads block 1 and stops at 256 bytes.
  const auto extensions = static_cast<uint8_t>(block[126]);
  const int blocks = extensions >= kMaxExtensionBlocks ? kMaxExtensionBlocks : extensions;
  // An extension block that cannot be read ends the EDID there: what follows is not known.
  for (int i = 1; i <= blocks && n + kEdidBlockSize <= wanted; ++i) {
    if (!ReadEdidBlock(port, i, buffer + n)) break;
    n += kEdidBlockSize;
  }
  *length = n;
  return 1;
}

int CAMDEnumDriver::GetCardInfo(int cardIndex, CardInfo* info) {
  if (info == nullptr) return 0;
  info->CardCount = static_cast<int32_t>(cards_.size());
  // Card indices are 1-based, and 0 or less maps to the first card. CardCount is written even when
  // the index is out of range.
  const int i = cardIndex >= 1 ? cardIndex - 1 : 0;
  if (i >= static_cast<int>(cards_.size())) {
    SdkPrint("[CAMDDriver::GetCardInfo] Invalid Card Index(%s): %X\n",
             "invalid vector<T> subscript", static_cast<unsigned>(i));
    return 0;
  }
  info->PciID = cards_[static_cast<size_t>(i)].PciID;
  info->ChipID = cards_[static_cast<size_t>(i)].ChipID;
  return 1;
}

bool CAMDEnumDriver::ReadPortInfo(CDisplay* display, AMDPortInfo* port, const char* where) {
  auto* amd = dynamic_cast<CAMDDisplay*>(display);
  if (amd == nullptr) {
    SdkPrint("[%s] not an AMD display\n", where);
    return false;
  }
  PortInfoHolder holder{port};
  // The port is returned by copy through the holder; GetPortInfo's own result is not checked.
  amd->GetPortInfo(&holder);
  return true;
}

void CAMDEnumDriver::LogRefusal(const char* where, const AMDPortInfo& port, adl::Status status) {
  SdkPrint("[%s] DrvID= %d, DispIndex= %d, result= %d.\n", where,
           static_cast<int>(port.adapterIndex), static_cast<int>(port.displayIndex),
           static_cast<int>(status));
}
