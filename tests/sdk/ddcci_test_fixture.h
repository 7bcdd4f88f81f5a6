// What the DDC/CI and display-information tests share: a cache that is the process's g_cache,
// a test display on slot 0 behind a test back-end that can fail reads and sends, recorded
// waits and the two SDK logs.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/cache/cache_fields.h"
#include "sdk/cache/cache_layout.h"
#include "sdk/cache/caching.h"
#include "sdk/driver_info.h"
#include "sdk/edid/edid_block.h"
#include "sdk/sdk_log.h"
#include "sdk/sdk_sleep.h"
#include "tests/sdk/support/test_display.h"
#include "tests/sdk/support/test_driver.h"
#include "tests/support/scoped_replacement.h"

namespace ddcci_test {

inline std::vector<uint32_t>& Waits() {
  static std::vector<uint32_t> waits;
  return waits;
}
inline void RecordWait(uint32_t milliseconds) { Waits().push_back(milliseconds); }

// The test back-end, with the first reads or sends failing on request, and a hook that runs
// at the start of every read, before the back-end's lock is taken (a test holds a read there).
class FlakyDriver : public CTestDriver {
 public:
  FlakyDriver() : CTestDriver("TEST API", driver_type::kNvidia, driver_caps::kNvidia) {}
  int GetData(CDisplay* display, std::string* data) override {
    if (beforeRead) beforeRead();
    if (failingReads > 0) {
      --failingReads;
      ++failedReads;
      return 0;
    }
    return CTestDriver::GetData(display, data);
  }
  int SendCommand(CDisplay* display, std::string* payload) override {
    if (failingSends > 0) {
      --failingSends;
      return 0;
    }
    return CTestDriver::SendCommand(display, payload);
  }
  int failingReads = 0;
  int failedReads = 0;
  int failingSends = 0;
  std::function<void()> beforeRead;
};

// A Get VCP reply as a monitor sends it, with its checksum (0x50 XOR every byte before it).
inline std::string Reply(int code, int maximum, int current, int result = 0, int type = 0) {
  uint8_t bytes[11] = {0x6E,
                       0x88,
                       0x02,
                       static_cast<uint8_t>(result),
                       static_cast<uint8_t>(code),
                       static_cast<uint8_t>(type),
                       static_cast<uint8_t>(maximum >> 8),
                       static_cast<uint8_t>(maximum),
                       static_cast<uint8_t>(current >> 8),
                       static_cast<uint8_t>(current),
                       0x50};
  for (int i = 0; i < 10; ++i) bytes[10] ^= bytes[i];
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// The same reply with its checksum spoiled.
inline std::string BadChecksum(std::string reply) {
  reply.back() = static_cast<char>(reply.back() ^ 0xFF);
  return reply;
}

inline std::string Bytes(std::initializer_list<uint8_t> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

class DdcciTest : public ::testing::Test {
 protected:
  DdcciTest() {
    Waits().clear();
    display_.SetDriver(&driver_);
    display_.SetCacheIndex(0);
  }

  uint8_t* Slot() { return CacheSlot(0); }
  void MarkSlot(bool ddcCi, bool enumerated = true, int32_t portNo = 0x21) {
    Slot()[cache_layout::kDdcCiFlag] = ddcCi ? 1 : 0;
    Slot()[cache_layout::kEnumeratedFlag] = enumerated ? 1 : 0;
    WriteCacheInt32(Slot(), cache_layout::kPortNo, portNo);
  }
  void SetEdid(const EdidBlock& edid) {
    std::memcpy(Slot() + cache_layout::kEdid, edid.data(), edid.size());
  }

  static bool Logged(const CSdkLog& log, const std::string& line) {
    for (size_t i = 0; i < log.LineCount(); ++i) {
      if (log.Line(i) == line) return true;
    }
    return false;
  }

  CCaching cache_;
  CSdkLog ddcLog_{5};
  CSdkLog sdkLog_{5};
  FlakyDriver driver_;
  CTestDisplay display_{0x21};

 private:
  ScopedReplacement<CCaching*> globalCache_{g_cache, &cache_};
  ScopedReplacement<CSdkLog*> globalDdcLog_{g_ddcLog, &ddcLog_};
  ScopedReplacement<CSdkLog*> globalSdkLog_{g_sdkLog, &sdkLog_};
  ScopedReplacement<SdkSleepFunction> sleep_{SdkSleepSeam(), &RecordWait};
};

}  // namespace ddcci_test
