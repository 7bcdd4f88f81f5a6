/*
 * Plays the meter SDK for one lab. Initialize loads the lab named by the environment, checks the
 * loader key through the caller's decrypt callback, and copies the lab's meters into meters_.
 * Until it succeeds, listing and creating report 78, and the handle calls report 20 through
 * OpenMeter. A meter is opened by type and serial as handle index+1; each ReadXYZ samples its
 * monitor's pixel, maps it through that monitor's panel model, and keeps X, Y and Z for GetValue.
 * Every entry holds mutex_ and traces the call and its result, and each failure returns 0 with
 * lastError_ set.
 */
#include "sim/meter/sim_meter_sdk.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "sim/lab/panel_model.h"
#include "sim/meter/loader_file.h"

namespace {

std::string Describe(const char* text) {
  return text != nullptr ? std::string("\"") + text + "\"" : "null";
}

std::string Number(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  return buf;
}

// The serial number the SDK's create call compares against: the lab's serial read as atoi does.
int32_t SerialNumber(const std::string& serial) {
  // atoi stops at the first non-digit and gives 0 when there is no leading number. So "0042"
  // matches 42, and "A12" matches 0.
  return static_cast<int32_t>(std::atoi(serial.c_str()));
}

}  // namespace

SimMeterSdk::SimMeterSdk(MeterScreen* screen) : screen_(screen) {}

// Stores the code for GetError and returns 0, the SDK's failure value, so callers can write return
// Fail(...).
int SimMeterSdk::Fail(int32_t code) {
  lastError_ = code;
  return 0;
}

void SimMeterSdk::Log(uint32_t type, const std::string& text) {
  // Errors also go to stderr, so they stay visible when the program passed no log callback.
  if (type == LM_LOG_ERROR || type == LM_LOG_LOADER_ERROR)
    std::fprintf(stderr, "Lumorav6 stand-in: %s\n", text.c_str());
  if (log_ != nullptr) log_(text.c_str(), type);
}

void SimMeterSdk::Trace(const std::string& what) {
  if (trace_ != nullptr) trace_->Write("Lumorav6", what);
}

bool SimMeterSdk::LoadLab(std::string* error) {
  // The lab is cleared first, so an absent or rejected lab keeps no meters from an earlier
  // Initialize.
  lab_ = LabFile();
  const char* path = std::getenv("JX_LAB_FILE");
  if (path == nullptr || *path == '\0') path = std::getenv("JX_LAB");
  if (path == nullptr || *path == '\0') {
    const char* trace = std::getenv("JX_TRACE");
    // Without a lab, the trace path comes from JX_TRACE. With a lab, it comes from whatever
    // LoadLabFile left in lab_.trace, even when parsing failed.
    trace_.reset(new TraceWriter(trace != nullptr ? trace : ""));
    return true;  // no lab: no meter is attached
  }
  const bool ok = LoadLabFile(path, &lab_, error);
  trace_.reset(new TraceWriter(lab_.trace));
  return ok;
}

bool SimMeterSdk::CheckLoader(const char* loaderPath, LmDecryptCallback decrypt,
                              std::string* error) {
  std::ifstream in(loaderPath, std::ios::binary);
  if (!in) {
    *error = std::string("loader file not found: ") + loaderPath;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  LoaderFile loader;
  if (!ParseLoaderFile(text.str(), &loader, error)) {
    *error = std::string(loaderPath) + ": " + *error;
    return false;
  }
  if (decrypt == nullptr) {
    *error = "no decryption callback: the loader profile cannot be read";
    return false;
  }
  // The key is passed null-terminated. output is two bytes longer than the key, and its last byte
  // is reset to null after the callback, so the comparison below reads a terminated string.
  std::vector<char> input(loader.key.begin(), loader.key.end());
  input.push_back('\0');
  std::vector<char> output(input.size() + 1, '\0');
  decrypt(input.data(), output.data());
  output.back() = '\0';
  // Only an exact match with kLoaderProfileName counts as success.
  if (std::string(output.data()) != kLoaderProfileName) {
    *error = "the loader profile key did not decrypt";
    return false;
  }
  return true;
}

int SimMeterSdk::Initialize(const char* loaderPath, LmLogCallback log, LmDecryptCallback decrypt) {
  std::lock_guard<std::mutex> lock(mutex_);
  // State is reset before anything can fail. A failed second call therefore leaves the SDK
  // uninitialised, with no meters and with every earlier handle invalid.
  initialized_ = false;
  meters_.clear();
  log_ = log;
  std::string error;
  const bool labOk = LoadLab(&error);
  // The trace comes only after LoadLab, because trace_ is created there.
  Trace("LM_SDK_Initialize loader=" + Describe(loaderPath));
  if (!labOk) {
    Log(LM_LOG_ERROR, "lab file rejected: " + error);
    Trace("LM_SDK_Initialize -> 0 error=78");
    return Fail(kSimMeterLoaderError);
  }
  Log(LM_LOG_TRACE,
      std::string("Lumorav6 starting, loader ") + (loaderPath != nullptr ? loaderPath : "(none)"));
  if (loaderPath == nullptr || !CheckLoader(loaderPath, decrypt, &error)) {
    Log(LM_LOG_LOADER_ERROR, loaderPath == nullptr ? "no loader path given" : error);
    Trace("LM_SDK_Initialize -> 0 error=78");
    return Fail(kSimMeterLoaderError);
  }
  // Each lab meter becomes one closed Meter, and its index here fixes its handle.
  for (const LabMeter& m : lab_.meters) meters_.push_back(Meter{m});
  Log(LM_LOG_METER,
      "lab \"" + lab_.name + "\": " + std::to_string(meters_.size()) + " meter(s) attached");
  initialized_ = true;
  Trace("LM_SDK_Initialize -> 1");
  return 1;
}

int SimMeterSdk::ListSerialPort(char* buffer, int32_t* size, int32_t zero, int32_t flags,
                                int32_t reserved) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::ostringstream call;
  call << "LM_SDK_Meter_ListSerialPort size=" << (size != nullptr ? std::to_string(*size) : "null")
       << " zero=" << zero << " flags=0x" << std::hex << flags << std::dec
       << " reserved=" << reserved;
  if (!initialized_) {
    Trace(call.str() + " -> 0 error=78 (not initialised)");
    return Fail(kSimMeterLoaderError);
  }
  // On the way in, *size is the buffer's capacity. When that is too small, *size returns the
  // length needed, terminator included.
  if (buffer == nullptr || size == nullptr || *size <= 0) {
    Trace(call.str() + " -> 0 error=15");
    return Fail(kSimMeterMissingArgument);
  }
  std::string list;
  for (const Meter& m : meters_) {
    // Pairs of "serial type" are joined by single spaces. Meters 12 of type 3 and 7 of type 1 give
    // "12 3 7 1", which needs a size of at least 9.
    if (!list.empty()) list += ' ';
    list += m.lab.serial + ' ' + std::to_string(m.lab.type);
  }
  if (list.size() + 1 > static_cast<size_t>(*size)) {
    *size = static_cast<int32_t>(list.size() + 1);
    Trace(call.str() + " -> 0 error=15 (buffer too small)");
    return Fail(kSimMeterMissingArgument);
  }
  list.copy(buffer, list.size());
  buffer[list.size()] = '\0';
  Trace(call.str() + " list=\"" + list + "\" -> 1");
  return 1;
}

int SimMeterSdk::CreateWithSerialNumber(LmMeterHandle* meter, int32_t type, int32_t serial) {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::string call = "LM_SDK_Meter_CreateWithSerialNumber type=" + std::to_string(type) +
                           " serial=" + std::to_string(serial);
  if (!initialized_) {
    Trace(call + " -> 0 error=78 (not initialised)");
    return Fail(kSimMeterLoaderError);
  }
  if (meter == nullptr) {
    Trace(call + " -> 0 error=15");
    return Fail(kSimMeterMissingArgument);
  }
  for (size_t i = 0; i < meters_.size(); ++i) {
    Meter& m = meters_[i];
    // The first meter whose type and atoi'd serial both match is taken. If it is already open, the
    // call fails without looking further.
    if (static_cast<int32_t>(m.lab.type) != type || SerialNumber(m.lab.serial) != serial) continue;
    if (m.open) {
      Trace(call + " -> 0 error=53 (already open)");
      return Fail(kSimMeterAlreadyOpen);
    }
    m.open = true;
    // Opening resets the reading count, so failAtReading counts from this open. The last xyz is
    // not cleared.
    m.readings = 0;
    *meter = static_cast<LmMeterHandle>(i + 1);
    Trace(call + " handle=" + std::to_string(*meter) + " -> 1");
    return 1;
  }
  Trace(call + " -> 0 error=5");
  return Fail(kSimMeterNotFound);
}

SimMeterSdk::Meter* SimMeterSdk::OpenMeter(LmMeterHandle handle) {
  // Handle 0, a handle past the meters, a closed meter, or an uninitialised SDK all give error 20.
  // Every caller already holds mutex_.
  if (!initialized_ || handle == 0 || handle > meters_.size() || !meters_[handle - 1].open) {
    Fail(kSimMeterNullObject);
    return nullptr;
  }
  return &meters_[handle - 1];
}

int SimMeterSdk::IsCRT(LmMeterHandle* meter, int32_t* crt) {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::string call =
      "LM_SDK_Meter_IsCRT handle=" + (meter != nullptr ? std::to_string(*meter) : "null") +
      " crt=" + (crt != nullptr ? std::to_string(*crt) : "null");
  if (meter == nullptr || crt == nullptr) {
    Trace(call + " -> 0 error=15");
    return Fail(kSimMeterMissingArgument);
  }
  const bool ok = OpenMeter(*meter) != nullptr;
  Trace(call + (ok ? " -> 1" : " -> 0 error=20"));
  return ok ? 1 : 0;
}

int SimMeterSdk::SetHighExposure(LmMeterHandle meter, double exposure) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Exposure here, like the mode below, is only traced; any open handle succeeds.
  const bool ok = OpenMeter(meter) != nullptr;
  Trace("LM_SDK_Meter_SetHighExposure handle=" + std::to_string(meter) +
        " exposure=" + Number(exposure) + (ok ? " -> 1" : " -> 0 error=20"));
  return ok ? 1 : 0;
}

int SimMeterSdk::Mode(LmMeterHandle meter, int32_t mode) {
  std::lock_guard<std::mutex> lock(mutex_);
  const bool ok = OpenMeter(meter) != nullptr;
  Trace("LM_SDK_Meter_Mode handle=" + std::to_string(meter) + " mode=" + std::to_string(mode) +
        (ok ? " -> 1" : " -> 0 error=20"));
  return ok ? 1 : 0;
}

int SimMeterSdk::ReadXYZ(LmMeterHandle meter, int32_t options) {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::string call = "LM_SDK_Meter_ReadXYZ handle=" + std::to_string(meter) +
                           " options=" + std::to_string(options);
  Meter* m = OpenMeter(meter);
  if (m == nullptr) {
    Trace(call + " -> 0 error=20");
    return 0;
  }
  // Every call on an open meter counts, failures included. With failAtReading 3, the third ReadXYZ
  // since the open fails with the lab's errorCode, and the fourth reads normally.
  ++m->readings;
  if (m->lab.failAtReading != 0 && m->readings == m->lab.failAtReading) {
    Trace(call + " reading=" + std::to_string(m->readings) +
          " -> 0 error=" + std::to_string(m->lab.errorCode) + " (injected)");
    return Fail(m->lab.errorCode);
  }
  if (m->lab.integrationMs != 0) screen_->Wait(m->lab.integrationMs);
  uint8_t rgb[3] = {0, 0, 0};
  std::string where;
  if (!screen_->Sample(m->lab.monitor, rgb, &where)) {
    Log(LM_LOG_ERROR, "cannot read the screen at " + where);
    Trace(call + " at " + where + " -> 0 error=6 (screen not readable)");
    return Fail(kSimMeterReadError);
  }
  const std::vector<const LabMonitor*> monitors = lab_.Monitors();
  // A meter aimed past the lab's monitors still reads the screen if Windows shows that monitor,
  // but through a default LabPanel.
  const LabPanel panel =
      m->lab.monitor < monitors.size() ? monitors[m->lab.monitor]->panel : LabPanel();
  const Xyz xyz = PanelModel(panel).Measure(rgb[0], rgb[1], rgb[2]);
  m->xyz[0] = xyz.x;
  m->xyz[1] = xyz.y;
  m->xyz[2] = xyz.z;
  Trace(call + " reading=" + std::to_string(m->readings) + " at " + where + " rgb=" +
        std::to_string(rgb[0]) + "," + std::to_string(rgb[1]) + "," + std::to_string(rgb[2]) +
        " xyz=" + Number(xyz.x) + "," + Number(xyz.y) + "," + Number(xyz.z) + " -> 1");
  return 1;
}

int SimMeterSdk::GetValue(LmMeterHandle meter, int axis, double* value) {
  std::lock_guard<std::mutex> lock(mutex_);
  static const char* const kNames[3] = {"LM_SDK_Meter_GetX", "LM_SDK_Meter_GetY",
                                        "LM_SDK_Meter_GetZ"};
  const std::string call = std::string(kNames[axis]) + " handle=" + std::to_string(meter);
  if (value == nullptr) {
    Trace(call + " -> 0 error=15");
    return Fail(kSimMeterMissingArgument);
  }
  const Meter* m = OpenMeter(meter);
  if (m == nullptr) {
    Trace(call + " -> 0 error=20");
    return 0;
  }
  *value = m->xyz[axis];
  Trace(call + " value=" + Number(*value) + " -> 1");
  return 1;
}

int SimMeterSdk::GetError() {
  std::lock_guard<std::mutex> lock(mutex_);
  Trace("LM_SDK_GetError -> " + std::to_string(lastError_));
  return lastError_;
}

int SimMeterSdk::Destroy(LmMeterHandle* meter) {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::string call =
      "LM_SDK_Meter_Destroy handle=" + (meter != nullptr ? std::to_string(*meter) : "null");
  if (meter == nullptr) {
    Trace(call + " -> 0 error=15");
    return Fail(kSimMeterMissingArgument);
  }
  Meter* m = OpenMeter(*meter);
  if (m == nullptr) {
    Trace(call + " -> 0 error=20");
    return 0;
  }
  // The slot stays in meters_, so the same meter can be created again and gets the same handle
  // number.
  m->open = false;
  *meter = 0;
  Trace(call + " -> 1");
  return 1;
}
