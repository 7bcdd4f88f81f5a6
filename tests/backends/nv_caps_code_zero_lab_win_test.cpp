// Display-information code 116 through the display system and the NVIDIA back-end, on a lab
// monitor whose capability string lists code 00: the query reads the string over the
// stand-in's I2C and parses the unparsed slot, and the display's support query then answers
// from that parse, code 00 included. Runs in a session of its own with that lab
// (backends_lab_caps_code_00).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/cache/cache_fields.h"
#include "sdk/cache/cache_layout.h"
#include "sdk/cache/caching.h"
#include "sdk/capstring/cap_slot.h"
#include "sdk/display_info_codes.h"
#include "tests/backends/nv_test_lab_win.h"
#include "tests/backends/system_lab_test_win.h"

namespace {

constexpr const char* kLab = "nvidia-caps-code-00.json";

using CapsCodeZeroLabTest = SystemLabTest<NvLabTest>;

int CapabilityRequests(const std::vector<std::string>& writes) {
  int n = 0;
  for (const std::string& write : writes) n += write.find("data=83 F3 ") != std::string::npos;
  return n;
}

TEST_F(CapsCodeZeroLabTest, Code116ParsesTheUnparsedSlotAndTheSupportQueryAnswersCodeZero) {
  if (!NeedsSessionLab(kLab))
    GTEST_SKIP() << "needs a session with --lab sim/labs/nvidia-caps-code-00.json";
  UseLab(kLab);
  const std::string caps = LabCapabilities(kLab, 0);
  ASSERT_NE(caps.find("vcp(00 "), std::string::npos) << "the lab's string lists 00";
  ASSERT_TRUE(sdk_->EnumerateDisplays(0));
  HVOSDK::IDisplay* display = sdk_->FindDisplay(0x10001);
  ASSERT_NE(display, nullptr);
  ASSERT_EQ(display->IsDdcCiSupported(), 1);
  const uint8_t* slot = CacheSlot(display->GetCacheIndex());
  ASSERT_NE(slot, nullptr);
  ASSERT_FALSE(cap_slot::IsRead(slot));
  ASSERT_FALSE(cap_slot::IsParsed(slot));

  char buffer[16] = {};
  int size = sizeof buffer;
  EXPECT_EQ(display->GetDisplayInfo(static_cast<int>(display_info::kCapabilities), buffer, &size),
            0)
      << "code 116 delivers no value";
  EXPECT_TRUE(cap_slot::IsParsed(slot));
  EXPECT_EQ(cap_slot::Text(slot), caps);
  // 32 bytes a segment, and the request at the string's end that the end reply answers.
  EXPECT_EQ(CapabilityRequests(Trace("I2CWrite")), static_cast<int>((caps.size() + 31) / 32 + 1));
  EXPECT_EQ(ReadCacheText(slot, cache_layout::kCapModel, cache_layout::kCapModelSize), "CS2420");
  EXPECT_EQ(ReadCacheText(slot, cache_layout::kCapMpuVer, cache_layout::kCapMpuVerSize), "1.05");

  const size_t writes = Trace("I2CWrite").size();
  EXPECT_EQ(display->CapsIsCapSupported(0x10), 1);
  EXPECT_EQ(display->CapsIsCapSupported(0x14), 1);
  EXPECT_EQ(display->CapsIsCapSupported(0), 1) << "the parse of code 116 met 00";
  EXPECT_EQ(display->CapsIsCapSupported(0x99), 0);
  EXPECT_EQ(Trace("I2CWrite").size(), writes) << "answered from the slot, not read again";
}

}  // namespace
