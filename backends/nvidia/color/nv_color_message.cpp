/*
 * Converts colour records between the byte message and the NVAPI record. The image travels as its
 * raw bytes, with the two tables appended when both have full size, and decoding accepts only the
 * two exact sizes. Conversion copies the fields both layouts share, then sets each side's own
 * version word and table pointers.
 */
#include "backends/nvidia/color/nv_color_message.h"

#include <cstring>

namespace {

// Copies only the fields the two layouts share by name; the version and table pointers are left to
// the caller.
template <class To, class From>
void CopyRecordFields(const From& from, To* to) {
  to->vendorWord1 = from.vendorWord1;
  to->vendorWord2 = from.vendorWord2;
  std::memcpy(to->reserved1, from.reserved1, sizeof(to->reserved1));
  to->block1Flags = from.block1Flags;
  std::memcpy(to->matrix1, from.matrix1, sizeof(to->matrix1));
  to->block2Flags = from.block2Flags;
  std::memcpy(to->matrix2, from.matrix2, sizeof(to->matrix2));
  std::memcpy(to->reserved2, from.reserved2, sizeof(to->reserved2));
}

// Appends the entries' raw bytes; the caller has already checked that the table has
// `kColorTableEntries` entries.
void AppendTable(const NvColorTable& table, std::string* bytes) {
  bytes->append(reinterpret_cast<const char*>(table.data()), kNvColorTableBytes);
}

// Reads exactly `kNvColorTableBytes` from `bytes`; the caller guarantees that they are present.
NvColorTable ReadTable(const char* bytes) {
  NvColorTable table(nvapi::kColorTableEntries);
  std::memcpy(table.data(), bytes, kNvColorTableBytes);
  return table;
}

}  // namespace

// These are raw object bytes, so the decoder must use the same `NvColorRecordImage` layout.
std::string EncodeColorMessage(const NvColorRecordImage& image) {
  return std::string(reinterpret_cast<const char*>(&image), sizeof(image));
}

std::string EncodeColorMessage(const NvColorRecordImage& image, const NvColorTable& decode,
                               const NvColorTable& ramp) {
  std::string bytes = EncodeColorMessage(image);
  // If either table has the wrong size, neither is appended and the message is the 140-byte image
  // alone.
  if (decode.size() != nvapi::kColorTableEntries || ramp.size() != nvapi::kColorTableEntries)
    return bytes;
  AppendTable(decode, &bytes);
  AppendTable(ramp, &bytes);
  return bytes;
}

bool DecodeColorMessage(const std::string& bytes, NvColorMessage* message) {
  // Only 140 bytes or 140 + 2 x 12288 = 24716 bytes are accepted; any other size leaves `message`
  // untouched.
  const bool withTables = bytes.size() == kNvColorMessageWithTables;
  if (bytes.size() != sizeof(NvColorRecordImage) && !withTables) return false;
  std::memcpy(&message->image, bytes.data(), sizeof(message->image));
  message->decode.clear();
  message->ramp.clear();
  if (withTables) {
    const char* tables = bytes.data() + sizeof(NvColorRecordImage);
    message->decode = ReadTable(tables);
    message->ramp = ReadTable(tables + kNvColorTableBytes);
  }
  return true;
}

// The table pointers point into `message`'s vectors and are null when a table is empty.
nvapi::ColorRecord ToNvapiRecord(const NvColorMessage& message) {
  nvapi::ColorRecord record{};
  CopyRecordFields(message.image, &record);
  record.version = nvapi::kColorRecordVersion;
  record.decodeTable = message.decode.empty() ? nullptr : message.decode.data();
  record.rampTable = message.ramp.empty() ? nullptr : message.ramp.data();
  return record;
}

// The value initialisation leaves the table pointers 0; only the shared fields and the version
// word are set.
NvColorRecordImage ToImage(const nvapi::ColorRecord& record) {
  NvColorRecordImage image{};
  CopyRecordFields(record, &image);
  image.version = kNvColorRecordImageVersion;
  return image;
}
