// ApplyDisplayPrimaries of the three GPU displays against their stand-ins, over one table of
// matrices: a matrix that a vendor record cannot carry (a NaN, an infinity, a value beyond the
// float range) gives 0, writes no colour record and is named in the display's own line, while a
// finite matrix sends its record and gives the write's result, taken or refused.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>

#include "backends/amd/amd_driver.h"
#include "backends/intel/intel_driver.h"
#include "backends/nvidia/nv_driver.h"
#include "platform/nvapi/nvapi_interface.h"
#include "tests/backends/amd_test_lab_win.h"
#include "tests/backends/intel_test_lab_win.h"
#include "tests/backends/nv_test_lab_win.h"
#include "tests/backends/one_space_source_win.h"
#include "tests/sdk/support/sdk_log_capture.h"

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct PrimariesCase {
  const char* what;
  double matrix[9];
  bool writeRefused;  // the stand-in refuses the display's colour write
  int result;
  size_t writes;  // colour records the call writes, refused ones included
  bool matrixNamed;
};

const PrimariesCase kCases[] = {
    {"a NaN", {0.9, 0.05, 0.02, 0.03, kNan, 0.01, 0.0, 0.04, 0.95}, false, 0, 0, true},
    {"an infinity", {0.9, 0.05, 0.02, 0.03, 0.92, 0.01, 0.0, 0.04, -kInfinity}, false, 0, 0, true},
    {"1e300, beyond the float range",
     {1e300, 0.05, 0.02, 0.03, 0.92, 0.01, 0.0, 0.04, 0.95},
     false,
     0,
     0,
     true},
    {"a finite matrix", {0.9, 0.05, 0.02, 0.03, 0.92, 0.01, 0.0, 0.04, 0.95}, false, 1, 1, false},
    {"a finite matrix whose write is refused",
     {0.9, 0.05, 0.02, 0.03, 0.92, 0.01, 0.0, 0.04, 0.95},
     true,
     0,
     1,
     false},
};

// The display's line for a matrix it refuses; `who` is its class.
std::string MatrixRefusal(const std::string& who) {
  return "[" + who +
         "::ApplyDisplayPrimaries] the matrix has a value that is not a finite float; nothing is "
         "sent\n";
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The table's side of a vendor fixture: its display made ready over its vendor lab and the colour
// records its stand-in traced. The SDK log's lines are the fixture's capture.
class PrimariesTable {
 protected:
  virtual ~PrimariesTable() = default;
  // The display under 0x00010001 with its colour engine started (mode 0), over the vendor lab
  // whose colour writes the stand-in takes or, with `writeRefused`, refuses; null when none.
  virtual HVOSDK::IDisplay* ReadyDisplay(bool writeRefused) = 0;
  virtual size_t ColourWrites() const = 0;

  static HVOSDK::IDisplay* Started(HVOSDK::IDisplay* display) {
    if (display == nullptr) return nullptr;
    EXPECT_EQ(display->InitColorMath(0), 1);
    return display;
  }

  // Every case of the table on the display of class `who`.
  void RunTable(const std::string& who) {
    for (const PrimariesCase& c : kCases) {
      SCOPED_TRACE(c.what);
      HVOSDK::IDisplay* display = ReadyDisplay(c.writeRefused);
      ASSERT_NE(display, nullptr);
      const size_t before = ColourWrites();
      ScopedSdkLogCapture::Clear();
      EXPECT_EQ(display->ApplyDisplayPrimaries(c.matrix, 0), c.result);
      EXPECT_EQ(ColourWrites() - before, c.writes);
      const std::string log = ScopedSdkLogCapture::Text();
      EXPECT_EQ(Count(log, MatrixRefusal(who)), c.matrixNamed ? 1u : 0u) << log;
      EXPECT_EQ(Count(log, "::ApplyDisplayPrimaries] "), c.matrixNamed ? 1u : 0u)
          << "the refusal names one cause, and a sent record none: " << log;
    }
  }

 private:
  // The colour data of every display while a test runs: one colour space.
  ScopedOneSpaceSource source_{
      {"Plain", ColorSpaceRecord{}, {0.64f, 0.33f, 0.30f, 0.60f, 0.15f, 0.06f, 0.3127f, 0.329f}}};
};

class NvPrimariesRefusalLabTest : public NvLabTest, public PrimariesTable {
 protected:
  HVOSDK::IDisplay* ReadyDisplay(bool writeRefused) override {
    if (writeRefused) {
      char failure[96];
      std::snprintf(failure, sizeof(failure),
                    "\"nvapi_failures\": [{\"id\": \"0x%08X\", \"status\": -101}]",
                    static_cast<unsigned>(nvapi::kIdSetColorRecord));
      UseLabWith("default.json", failure);
    } else {
      UseLab("default.json");
    }
    return Started(LoadFirstDisplay(&driver_));
  }
  size_t ColourWrites() const override { return Trace("SetColorRecord").size(); }

 private:
  CNVDriver driver_;
  ScopedSdkLogCapture log_;
};

class AmdPrimariesRefusalLabTest : public AmdLabTest, public PrimariesTable {
 protected:
  HVOSDK::IDisplay* ReadyDisplay(bool writeRefused) override {
    if (writeRefused) {
      UseLabFailing("amd.json", R"([{"entry": "ADL_Display_Gamut_Set"}])");
    } else {
      UseLab("amd.json");
    }
    EXPECT_EQ(driver_.LoadLib(), 1);
    return Started(Display(0x10001));
  }
  size_t ColourWrites() const override { return Trace("ADL_Display_Gamut_Set").size(); }

 private:
  CAMDDriver driver_;
};

class IntelPrimariesRefusalLabTest : public IntelLabTest, public PrimariesTable {
 protected:
  HVOSDK::IDisplay* ReadyDisplay(bool writeRefused) override {
    if (writeRefused) {
      UseLabFailing("intel.json", R"([{"method": 44, "record": "csc", "error": 7}])");
    } else {
      UseLab("intel.json");
    }
    EXPECT_EQ(driver_.LoadLib(), 1);
    return Started(Display(0x10001));
  }
  size_t ColourWrites() const override { return TraceWith("WriteBlock", "WriteBlock csc ").size(); }

 private:
  CIntelDriver driver_;
};

}  // namespace

TEST_F(NvPrimariesRefusalLabTest, AMatrixNoRecordCarriesIsRefusedAndAFiniteOneSent) {
  RunTable("CNVDisplay");
}

TEST_F(AmdPrimariesRefusalLabTest, AMatrixNoRecordCarriesIsRefusedAndAFiniteOneSent) {
  RunTable("CAMDDisplay");
}

TEST_F(IntelPrimariesRefusalLabTest, AMatrixNoRecordCarriesIsRefusedAndAFiniteOneSent) {
  RunTable("CIntelDisplay");
}
