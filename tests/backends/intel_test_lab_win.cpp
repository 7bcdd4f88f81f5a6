#include "tests/backends/intel_test_lab_win.h"

void IntelLabTest::SetUp() {
  BackendLabTest::SetUp();
  if (IsSkipped() || HasFatalFailure()) return;
  Forget();
  UseLab("intel.json");
}

CIntelDisplay* IntelLabTest::Display(int portNo) const {
  const auto it = system_.Displays().find(portNo);
  // Null both when the key is absent and when the entry is not a CIntelDisplay, since dynamic_cast
  // on a pointer yields null on a mismatch.
  return it == system_.Displays().end() ? nullptr : dynamic_cast<CIntelDisplay*>(it->second.get());
}

CIntelDisplay* IntelLabTest::LoadedFailing(CIntelEnumDriver* driver, const std::string& failures) {
  UseLabFailing("intel.json", failures);
  Forget();
  EXPECT_EQ(driver->LoadLib(), 1);
  CIntelDisplay* display = Display(0x10001);
  EXPECT_NE(display, nullptr) << "no display under 0x00010001";
  return display;
}

std::vector<int> IntelLabTest::Keys() const {
  std::vector<int> keys;
  for (const auto& entry : system_.Displays()) keys.push_back(entry.first);
  return keys;
}

IntelPortInfo IntelLabTest::PortOf(CIntelDisplay* display) {
  IntelPortInfo port{};
  PortInfoHolder holder{&port};
  display->GetPortInfo(&holder);
  return port;
}

std::vector<std::string> IntelLabTest::TraceWith(const std::string& method,
                                                 const std::string& part) const {
  std::vector<std::string> lines;
  for (const std::string& line : Trace(method)) {
    if (line.find(part) != std::string::npos) lines.push_back(line);
  }
  return lines;
}

std::string IntelLabWithMonitors(int count) {
  std::string outputs;
  for (int i = 0; i < count; ++i) {
    if (i > 0) outputs += ",";
    outputs += R"({"id": )" + std::to_string(i) +
               R"(, "clone_group": 1, "monitor": {"edid": {"pnp_id": "EIZ", "product_code": )" +
               std::to_string(1000 + i) + "}}}";
  }
  return R"({"name": "intel-monitors", "gpus": [{"vendor": "intel", "name": "Intel(R) UHD",
             "outputs": [)" +
         outputs + "]}]}";
}
