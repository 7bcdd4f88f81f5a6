/*
 * Checks the meter models against the SDK started for each lab. Opening creates the SDK meter and
 * sets its exposure, and an unknown serial leaves no handle. A reading of a painted patch matches
 * the lab's panel model, and an injected failure returns the SDK code without touching the output.
 * Meters come from FindSensors and are looked up with Found; their SDK calls are checked in the
 * lab trace, and clearing g_sensors gives the SDK meters back.
 */
#include "app/meters/sensor_win.h"

#include <gtest/gtest.h>

#include "app/meters/meter_sdk_win.h"
#include "app/meters/sensor_factory_win.h"
#include "app/meters/sensor_models_win.h"
#include "sim/lab/lab_file.h"
#include "sim/lab/panel_model.h"
#include "tests/app/meters/meter_lab_win.h"

namespace {

const char kTwoMeters[] = R"([{"type": 59, "serial": "111"}, {"type": 67, "serial": "333"}])";

// One monitor whose panel differs from the lab's defaults, so a reading shows which panel served.
const char kOneMonitor[] =
    R"([{"vendor": "nvidia", "name": "GPU", "outputs": [{"id": 0, "monitor": {
  "edid": {"pnp_id": "EIZ", "product_code": 9031},
  "panel": {"gamma": 1.8, "black_luminance": 0.5, "white_luminance": 120.0}}}]}])";

// Returns null when no meter is filed under key.
CXSensor* Found(const char* key) {
  auto it = g_sensors.find(key);
  return it != g_sensors.end() ? it->second.get() : nullptr;
}

struct OpenCase {
  int type;
  const char* key;
  bool crt;
  const char* exposure;
};

TEST(Sensor, OpenCreatesTheMeterAndSetsItsExposure) {
  // Type 59 files under SENSOR_KEY_I1, is never traced as a CRT and gets exposure 1; type 67 files
  // under SENSOR_KEY_R4, is traced once as a CRT and gets exposure 3.
  const OpenCase cases[] = {
      {59, SENSOR_KEY_I1, false, "exposure=1.000000"},
      {67, SENSOR_KEY_R4, true, "exposure=3.000000"},
  };
  for (const OpenCase& c : cases) {
    MeterLab lab(kTwoMeters);
    g_sensorFactory->FindSensors(c.type, kLmListUsbMeters, 0, 0);
    CXSensor* meter = Found(c.key);
    ASSERT_NE(meter, nullptr) << c.type;
    EXPECT_EQ(meter->Open(), 1);
    EXPECT_NE(meter->Handle(), 0u);
    EXPECT_EQ(meter->GetMeterType(), c.type);
    EXPECT_EQ(meter->GetState(), 0);
    EXPECT_EQ(lab.TraceWith("LM_SDK_Meter_IsCRT handle=" + std::to_string(meter->Handle()) +
                            " crt=1 -> 1")
                  .size(),
              c.crt ? 1u : 0u);
    EXPECT_EQ(lab.TraceWith(c.exposure).size(), 1u) << c.type;

    // Every model gives its SDK meter back, the R4 included.
    const std::string destroy =
        "LM_SDK_Meter_Destroy handle=" + std::to_string(meter->Handle()) + " -> 1";
    g_sensors.clear();
    EXPECT_EQ(lab.TraceWith(destroy).size(), 1u) << c.type;
  }
}

TEST(Sensor, OpenOfAnUnlistedSerialReturnsTheCreateResult) {
  MeterLab lab(kTwoMeters);
  {
    R7Sensor meter("999");
    // The create failed, so Open returns 0 and the handle stays 0.
    EXPECT_EQ(meter.Open(), 0);
    EXPECT_EQ(meter.Handle(), 0u);
    EXPECT_EQ(
        lab.TraceWith("LM_SDK_Meter_CreateWithSerialNumber type=59 serial=999 -> 0 error=5").size(),
        1u);
    // A second Open tries again and fails again, and the SDK's last error then comes from the
    // exposure call.
    EXPECT_EQ(meter.Open(), 0);
    EXPECT_EQ(MeterSdk().getError(), 20) << "the exposure call on the missing meter failed last";
  }
  // Checked after the block, once the meter has been destroyed.
  EXPECT_TRUE(lab.TraceWith("LM_SDK_Meter_Destroy").empty())
      << "a meter never created is not destroyed";
}

TEST(Sensor, ReadsThePanelModelOfThePaintedColour) {
  MeterLab lab(R"([{"type": 59, "serial": "111", "monitor": 0}])", kOneMonitor);
  LabFile parsed;
  std::string error;
  ASSERT_TRUE(LoadLabFile(lab.LabPath(), &parsed, &error)) << error;
  ASSERT_EQ(parsed.Monitors().size(), 1u);
  // The expected reading comes from the same lab file's panel, for the colour the patch will show.
  const Xyz expected = PanelModel(parsed.Monitors()[0]->panel).Measure(128, 64, 32);

  g_sensorFactory->FindSensors(59, kLmListUsbMeters, 0, 0);
  CXSensor* meter = Found(SENSOR_KEY_I1);
  ASSERT_NE(meter, nullptr);
  ASSERT_EQ(meter->Open(), 1);
  meter->SetMode(5);
  EXPECT_EQ(meter->Mode(), 5);
  EXPECT_EQ(
      lab.TraceWith("LM_SDK_Meter_Mode handle=" + std::to_string(meter->Handle()) + " mode=5 -> 1")
          .size(),
      1u);

  ColourPatch patch(128, 64, 32);
  ASSERT_TRUE(patch.Shown());
  // Seeded with -1, so a reading that never wrote anything cannot pass.
  double xyz[3] = {-1, -1, -1};
  ASSERT_EQ(meter->ReadXYZ(xyz), 0);
  EXPECT_NEAR(xyz[0], expected.x, 1e-5);
  EXPECT_NEAR(xyz[1], expected.y, 1e-5);
  EXPECT_NEAR(xyz[2], expected.z, 1e-5);
  EXPECT_EQ(meter->LastReading()[1], xyz[1]);
  // The SDK sampled the screen once and saw the patch's colour.
  EXPECT_EQ(lab.TraceWith("rgb=128,64,32").size(), 1u);
  EXPECT_EQ(
      lab.TraceWith("LM_SDK_Meter_ReadXYZ handle=" + std::to_string(meter->Handle()) + " options=0")
          .size(),
      1u);
}

TEST(Sensor, AnInjectedReadingFailureReturnsTheSdkCode) {
  // This lab meter fails its second reading with code 1003.
  MeterLab lab(R"([{"type": 67, "serial": "7", "fail_at_reading": 2, "error_code": 1003}])");
  g_sensorFactory->FindSensors(67, kLmListUsbMeters, 0, 0);
  CXSensor* meter = Found(SENSOR_KEY_R4);
  ASSERT_NE(meter, nullptr);
  ASSERT_EQ(meter->Open(), 1);
  // White, so the first reading has a luminance above zero.
  ColourPatch patch(255, 255, 255);
  ASSERT_TRUE(patch.Shown());
  double xyz[3] = {0, 0, 0};
  ASSERT_EQ(meter->ReadXYZ(xyz), 0);
  const double first[3] = {xyz[0], xyz[1], xyz[2]};
  EXPECT_GT(first[1], 0.0);

  double untouched[3] = {-7, -8, -9};
  // The failed reading returns the SDK code and leaves both the array and LastReading as they
  // were.
  EXPECT_EQ(meter->ReadXYZ(untouched), 1003);
  EXPECT_EQ(untouched[0], -7);
  EXPECT_EQ(untouched[1], -8);
  EXPECT_EQ(untouched[2], -9);
  EXPECT_EQ(meter->LastReading()[1], first[1]);

  EXPECT_EQ(meter->ReadXYZ(xyz), 0) << "only the named reading fails";
}

TEST(Sensor, TheBaseClassOnlyKeepsTheMode) {
  MeterLab lab(kTwoMeters);
  struct Bare : CXSensor {
    Bare() : CXSensor("1", 59) {}
    int Open() override { return 0; }
    int ReadXYZ(double*) override { return 0; }
    int NotSupported() override { return 0; }
  } bare;
  // The qualified call runs the base SetMode, which stores the mode without calling the SDK, so no
  // Mode call is traced.
  bare.CXSensor::SetMode(9);
  EXPECT_EQ(bare.Mode(), 9);
  EXPECT_TRUE(lab.TraceWith("LM_SDK_Meter_Mode").empty());
}

}  // namespace
