/*
 * Lays a NativeDataRecord out byte by byte in the 772-byte native.bin form and computes its
 * checksum. ByteWriter advances one position through a fixed byte array, writing every integer and
 * float low byte first, so the result depends on neither the machine's struct layout nor its byte
 * order.
 */
#include "app/calibrator/native_record.h"

#include <cstring>

namespace {

class ByteWriter {
 public:
  explicit ByteWriter(NativeRecordBytes& bytes) : m_bytes(bytes) {}

  void Uint32(uint32_t value) {
    // Low byte first: 0x01020304 is written as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8)
      m_bytes[m_pos++] = static_cast<uint8_t>(value >> shift);
  }
  void Float(float value) {
    uint32_t bits = 0;
    // Copies the float's bit pattern into an integer, which is then written like any count.
    std::memcpy(&bits, &value, sizeof bits);
    Uint32(bits);
  }
  void Triple(const NativeXyY& v) {
    Float(v.x);
    Float(v.y);
    Float(v.Y);
  }
  void Series(const NativeXyY (&series)[kNativeSeriesEntries]) {
    for (const NativeXyY& v : series) Triple(v);
  }
  void Bytes(const void* data, size_t size) {
    std::memcpy(m_bytes.data() + m_pos, data, size);
    m_pos += size;
  }
  size_t Position() const { return m_pos; }

 private:
  NativeRecordBytes& m_bytes;
  size_t m_pos = 0;
};

}  // namespace

NativeDataRecord ZeroNativeDataRecord() {
  NativeDataRecord record{};  // every field, array and text zero; the layout has no padding
  return record;
}

void CopyNativeRecordText(char* field, size_t fieldSize, const char* text, size_t textCapacity) {
  std::memset(field, 0, fieldSize);
  if (text == nullptr) return;
  for (size_t i = 0; i < fieldSize && i < textCapacity && text[i] != '\0'; ++i) field[i] = text[i];
}

NativeRecordBytes EncodeNativeDataRecord(const NativeDataRecord& record) {
  NativeRecordBytes bytes{};
  ByteWriter out(bytes);
  out.Series(record.red);
  out.Series(record.green);
  out.Series(record.blue);
  out.Series(record.grey);
  out.Triple(record.black);
  out.Bytes(record.serialNumber, sizeof record.serialNumber);
  out.Bytes(record.pnpId, sizeof record.pnpId);
  out.Uint32(static_cast<uint32_t>(record.entriesPerSeries));
  out.Bytes(&record.checksum, 1);
  out.Bytes(record.reserved, sizeof record.reserved);
  return bytes;
}

uint8_t NativeDataChecksum(const NativeDataRecord& record) {
  const NativeRecordBytes bytes = EncodeNativeDataRecord(record);
  unsigned sum = 0;
  for (size_t i = 0; i < kNativeChecksummedBytes; ++i) sum += bytes[i];
  // Example: checksummed bytes summing to 0x1234 give 0x100 - 0x34 = 0xCC, and 0x34 + 0xCC =
  // 0x100, zero modulo 256; a sum whose low byte is 00 gives 0x100, which the cast turns into 0.
  return static_cast<uint8_t>(0x100 - (sum & 0xFF));
}
