/*
 * Parses the capability string cached in a display's slot and serves the results. ParseCapString
 * first makes sure the slot holds text (ReadForParse, through getCaps). StoreParse then parses a
 * copy of that text and writes the fields and both VCP tables back into the slot, with the code-00
 * flag going to the process table. The queries copy out of the slot under this object's lock.
 */
#include <cstring>
#include <memory>
#include <string>

#include "sdk/cache/cache_fields.h"
#include "sdk/cache/cache_layout.h"
#include "sdk/cache/caching.h"
#include "sdk/capstring/cap_slot.h"
#include "sdk/capstring/capstring.h"
#include "sdk/display.h"
#include "sdk/sdk_log.h"

namespace {

namespace layout = cache_layout;
using capstring::VcpRecord;

// Each parse attempt calls getCaps up to three times. A stored text makes the first call succeed
// at once.
constexpr int kReadAttempts = 3;

void StoreOptional(uint8_t* slot, size_t offset, size_t size, const std::optional<std::string>& v) {
  // An absent optional field leaves the slot's earlier value in place; the three version fields
  // below are always rewritten.
  if (v.has_value()) WriteCacheText(slot, offset, size, v->c_str());
}

void StoreFields(uint8_t* slot, const capstring::CapFields& fields) {
  StoreOptional(slot, layout::kCapProt, layout::kCapProtSize, fields.protocol);
  StoreOptional(slot, layout::kCapModel, layout::kCapModelSize, fields.model);
  StoreOptional(slot, layout::kCapType, layout::kCapTypeSize, fields.type);
  StoreOptional(slot, layout::kCapMswhql, layout::kCapMswhqlSize, fields.mswhql);
  WriteCacheText(slot, layout::kCapMccsVer, layout::kCapMccsVerSize, fields.mccsVersion.c_str());
  WriteCacheText(slot, layout::kCapMpuVer, layout::kCapMpuVerSize, fields.mpuVersion.c_str());
  WriteCacheText(slot, layout::kCapAssetEep, layout::kCapAssetEepSize, fields.assetEep.c_str());
}

// The whole table is zeroed before the records of this parse go in.
void StoreTable(uint8_t* slot, size_t offset, size_t capacity, const VcpRecord* records,
                int32_t count) {
  std::memset(slot + offset, 0, capacity * sizeof(VcpRecord));
  // A negative count copies nothing, and a count above capacity is cut to it. With a count of -1
  // the table stays all zero.
  const size_t n = count < 0 ? 0 : static_cast<size_t>(count) < capacity ? count : capacity;
  std::memcpy(slot + offset, records, n * sizeof(VcpRecord));
}

VcpRecord RecordAt(const uint8_t* slot, size_t offset, size_t capacity, int index) {
  VcpRecord record{};
  if (slot == nullptr || index < 0 || static_cast<size_t>(index) >= capacity) return record;
  std::memcpy(&record, slot + offset + static_cast<size_t>(index) * sizeof(VcpRecord),
              sizeof(VcpRecord));
  return record;
}

// A copy of one of the slot's tables (the slot may lie at any alignment in shared memory).
std::unique_ptr<VcpRecord[]> Table(const uint8_t* slot, size_t offset, size_t capacity) {
  std::unique_ptr<VcpRecord[]> table(new VcpRecord[capacity]());
  if (slot != nullptr) std::memcpy(table.get(), slot + offset, capacity * sizeof(VcpRecord));
  return table;
}

}  // namespace

bool CCapstring::ReadForParse(CDisplay* display, uint8_t* slot) {
  if (!cap_slot::IsRead(slot)) {
    const int32_t attempts = cap_slot::ParseAttempts(slot);
    // Attempts are counted only while the slot has no text. Counts 0, 1 and 2 pass, so after the
    // third attempt every call answers false until the slot's counter changes.
    if (attempts >= kParseAttemptLimit) return false;
    cap_slot::SetParseAttempts(slot, attempts + 1);
  }
  char buffer[kTextBufferSize] = {};
  for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
    int size = kTextBufferSize;
    if (getCaps(display, buffer, &size)) return true;
  }
  return false;
}

bool CCapstring::StoreParse(uint8_t* slot) {
  const std::string text = cap_slot::Text(slot);
  std::unique_ptr<capstring::CapParse> parse(new capstring::CapParse());
  // The parser gets a copy of the text rather than the shared field, so a process writing the slot
  // cannot change it mid-parse.
  capstring::ParseCapString(text.data(), text.size(), parse.get());
  if (parse->missingOpenBraces)
    SDK_LOG(0, "In the capability string there are one or more missing open braces\n");
  StoreFields(slot, parse->fields);
  StoreTable(slot, layout::kDiscreteVcp, layout::kDiscreteVcpCount, parse->discrete,
             parse->discreteCount);
  StoreTable(slot, layout::kContinuousVcp, layout::kContinuousVcpCount, parse->continuous,
             parse->continuousCount);
  // These hold the parser's counts, which may exceed the capacity the tables were cut to.
  discreteCount_ = parse->discreteCount;
  continuousCount_ = parse->continuousCount;
  return parse->codeZero;
}

// The slot's code-00 flag is written once, when the parse ends: a reader meanwhile (another
// object's support query) still gets the answer of the parse before.
bool CCapstring::ParseCapString(CDisplay* display) {
  CScopedLock lock(this);
  // The counts are reset first, so a failed parse leaves them at 0.
  discreteCount_ = 0;
  continuousCount_ = 0;
  if (display == nullptr) return false;
  const int index = display->GetCacheIndex();
  uint8_t* slot = CacheSlot(index);
  if (slot == nullptr) return false;
  if (!ReadForParse(display, slot)) {
    // A failed read clears the flag, so a slot without text never reports code 00 from an earlier
    // parse.
    WriteCapCodeZero(index, 0);
    return false;
  }
  WriteCapCodeZero(index, StoreParse(slot) ? 1 : 0);
  cap_slot::SetParsed(slot, true);
  return true;
}

VcpRecord CCapstring::GetDiscreteVcpRecord(CDisplay* display, int index) {
  CScopedLock lock(this);
  // Records need a finished enumeration (ValidSlot), while the two size queries below use Slot and
  // answer without that check.
  return RecordAt(ValidSlot(display), layout::kDiscreteVcp, layout::kDiscreteVcpCount, index);
}

VcpRecord CCapstring::GetContinuousVcpRecord(CDisplay* display, int index) {
  CScopedLock lock(this);
  return RecordAt(ValidSlot(display), layout::kContinuousVcp, layout::kContinuousVcpCount, index);
}

int32_t CCapstring::getDiscreteArraySize(CDisplay* display) {
  CScopedLock lock(this);
  const uint8_t* slot = Slot(display);
  if (slot == nullptr) return 0;
  // The size comes from a copy of the slot's table, which any process may have written, not from
  // discreteCount_.
  const auto table = Table(slot, layout::kDiscreteVcp, layout::kDiscreteVcpCount);
  return capstring::DiscreteArraySize(table.get(), layout::kDiscreteVcpCount);
}

int32_t CCapstring::getContinuosArraySize(CDisplay* display) {
  CScopedLock lock(this);
  const uint8_t* slot = Slot(display);
  if (slot == nullptr) return 0;
  const auto table = Table(slot, layout::kContinuousVcp, layout::kContinuousVcpCount);
  return capstring::ContinuousArraySize(table.get(), layout::kContinuousVcpCount);
}

bool CCapstring::CodeZeroSeen(int slot) {
  CScopedLock lock(this);
  return ReadCapCodeZero(slot) != 0;
}
