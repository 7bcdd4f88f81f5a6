// CCapstring: the SDK's one capability-string object. It reads a monitor's MCCS capability
// string (over DDC/CI in segments, or from a back-end whose driver makes it), keeps it in the
// display's monitor-cache slot and parses it into the slot's capability fields and VCP lists.
// The display system creates it in its initialisation; every operation runs under its lock.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "sdk/cache/cache_layout.h"
#include "sdk/capstring/cap_code_zero.h"
#include "sdk/capstring/rules/cap_string_parse.h"
#include "sdk/waitable_object.h"

class CDisplay;

class CCapstring : public CWaitableObject {
 public:
  static constexpr int32_t kSegmentTryLimit = 5;
  // A slot without text is parsed (and its text asked for) at most this many times.
  static constexpr int32_t kParseAttemptLimit = 3;  // tries are numbered 1 to 4
  static constexpr int kTextBufferSize = 1024;

  CCapstring() = default;

  // Whether the monitor answers Get VCP 0xDF (after the manufacturer query fills the slot).
  bool IsDdcCiResponding(CDisplay* display);
  // Sends the Capabilities Request for `offset` when the slot answers DDC/CI and `flag` (the
  // slot's port key) is non-zero.
  bool RequestCapSegment(CDisplay* display, int32_t flag, uint16_t offset);
  // Reads one Capabilities Reply for `offset`. `segment` holds the probe bytes whose length is
  // the number of bytes to read; on a reply with the right header it becomes the data (empty
  // for the end reply) and true is returned, otherwise it stays as it was.
  bool ReadCapSegment(CDisplay* display, uint16_t offset, std::string* segment);
  // Reads the string (from the slot when it was read before) into `buffer` of `*size` bytes
  // and stores it in the slot.
  bool getCaps(CDisplay* display, char* buffer, int* size);
  // The stored length (text length plus 1), reading the string first when needed; 0 without.
  int32_t GetCapStringLength(CDisplay* display);
  // Stores a text obtained elsewhere (the registry) as the slot's string; 1.
  int setCapsToCache(CDisplay* display, const char* text, int length);

  // Reads the string when needed (at most three parse attempts on a slot without one) and
  // parses it into the slot's fields and VCP tables; sets the parsed mark. The slot's code-00
  // flag is written when the parse ends (0 when it failed), so until then it keeps the answer
  // of the parse before.
  bool ParseCapString(CDisplay* display);
  // Record `index` of the slot's tables; all zero when the cache is not valid or the index lies
  // outside the table.
  capstring::VcpRecord GetDiscreteVcpRecord(CDisplay* display, int index);
  capstring::VcpRecord GetContinuousVcpRecord(CDisplay* display, int index);
  int32_t getDiscreteArraySize(CDisplay* display);
  int32_t getContinuosArraySize(CDisplay* display);
  // The display's slot (null for no display or a slot outside the cache).
  static uint8_t* Slot(CDisplay* display);
  // The display's slot when the cache describes a finished enumeration; null otherwise.
  static uint8_t* ValidSlot(CDisplay* display);
  // Whether the last parse of slot `slot` met code 00 without a value list, whichever object
  // made it (the slot's flag in g_capCodeZeroSeen).
  bool CodeZeroSeen(int slot);

  bool IsCapStringParsed(CDisplay* display);
  bool ClearParsedFlag(CDisplay* display);
  bool SetCapStringReadFlag(CDisplay* display);
  bool SetReparseFlag(CDisplay* display);

  int32_t SegmentTryLimit() const { return segmentTryLimit_; }
  int32_t DiscreteCount() const { return discreteCount_; }
  int32_t ContinuousCount() const { return continuousCount_; }
  // Whether the last segment read had a wrong checksum; set until a segment was read.
  bool ChecksumMismatch() const { return checksumMismatch_ != 0; }

 private:
  enum class SegmentResult { kFailed, kAccepted };

  // Whether the display's back-end reaches the monitor only through its driver.
  static bool HighLevelOnly(CDisplay* display);

  bool ReadHighLevel(CDisplay* display, char* buffer, int size, std::string* text);
  bool ReadSegments(CDisplay* display, int32_t port, char* buffer, int* size, std::string* text);
  SegmentResult ReadAcceptedSegment(CDisplay* display, int32_t port, uint16_t offset,
                                    std::string* segment);
  bool FinishRead(uint8_t* slot, const std::string& text, uint32_t start);
  bool ReadForParse(CDisplay* display, uint8_t* slot);
  // Parses the slot's text into its fields and tables; whether the list named code 00.
  bool StoreParse(uint8_t* slot);

  int32_t segmentTryLimit_ = kSegmentTryLimit;
  int32_t discreteCount_ = 0;
  int32_t continuousCount_ = 0;
  int32_t checksumMismatch_ = 1;
};

// The process's one capability-string object, created by the display system's initialisation.
extern CCapstring* g_capstring;
