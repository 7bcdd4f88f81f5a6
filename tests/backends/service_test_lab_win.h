// The service back-end's lab fixture: the NVIDIA lab of NvLabTest (the NVAPI stand-in plays the
// GPU whose displays the service back-end matches) and the display service stand-in, which the
// session registered and which each test runs again with a lab of its own, edited from a lab
// file of sim/labs, and a trace file of its own.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "backends/service/smsc_driver.h"
#include "tests/backends/nv_test_lab_win.h"

class ServiceLabTest : public NvLabTest {
 protected:
  using Edits = std::vector<std::pair<std::string, std::string>>;

  explicit ServiceLabTest(std::string lab = "service-qxr.json") : lab_(std::move(lab)) {}
  void SetUp() override;
  void TearDown() override;

  // (Re)starts the service on the fixture's lab with each `from` text replaced by its `to`.
  void RunService(const Edits& edits = {});
  void StopService();
  // The service's trace lines since the last RunService, "service " cut off, those starting
  // with `prefix`.
  std::vector<std::string> ServiceTrace(const std::string& prefix = "") const;
  // A display that the service back-end reaches on `port`, as if a match had given it.
  static void GiveServicePort(CDisplay* display, int port);

  std::string lab_;

 private:
  TempDir serviceDir_;
  std::string serviceTrace_;
  std::string sessionImagePath_;
  int runs_ = 0;
};
