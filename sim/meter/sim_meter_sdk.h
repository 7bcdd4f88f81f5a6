// The meter SDK as the lab plays it: the meters the lab attaches, listed as "serial type" pairs,
// created by serial number, each reading the screen it is aimed at through that monitor's panel
// model, with the lab's injected failures and integration delay. Every call is traced. The
// exported entries of "Lumorav6.dll" forward here; this part knows no Windows header.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/meter_sdk.h"
#include "sim/lab/lab_file.h"
#include "sim/lab/trace.h"

// What the meters look at. The Windows part samples the real screen.
class MeterScreen {
 public:
  virtual ~MeterScreen() = default;
  // The RGB levels at the point the meter aimed at lab monitor `monitor` sees.
  virtual bool Sample(uint32_t monitor, uint8_t rgb[3], std::string* where) = 0;
  virtual void Wait(uint32_t ms) = 0;
};

// Error codes this SDK reports (the maker's numbering).
enum SimMeterError : int32_t {
  kSimMeterNotFound = 5,
  kSimMeterReadError = 6,
  kSimMeterMissingArgument = 15,
  kSimMeterNullObject = 20,
  kSimMeterAlreadyOpen = 53,
  kSimMeterLoaderError = 78,
};

class SimMeterSdk {
 public:
  explicit SimMeterSdk(MeterScreen* screen);

  // Reads the loader file and the lab named by the environment ("JX_LAB_FILE", else "JX_LAB"),
  // and checks the loader's key through `decrypt`. A second call starts afresh.
  int Initialize(const char* loaderPath, LmLogCallback log, LmDecryptCallback decrypt);
  int ListSerialPort(char* buffer, int32_t* size, int32_t zero, int32_t flags, int32_t reserved);
  int CreateWithSerialNumber(LmMeterHandle* meter, int32_t type, int32_t serial);
  int IsCRT(LmMeterHandle* meter, int32_t* crt);
  int SetHighExposure(LmMeterHandle meter, double exposure);
  int Mode(LmMeterHandle meter, int32_t mode);
  int ReadXYZ(LmMeterHandle meter, int32_t options);
  // axis 0, 1, 2: X, Y, Z of the last reading.
  int GetValue(LmMeterHandle meter, int axis, double* value);
  int GetError();
  int Destroy(LmMeterHandle* meter);

 private:
  struct Meter {
    LabMeter lab;
    bool open = false;
    uint32_t readings = 0;
    double xyz[3] = {0, 0, 0};
  };

  bool LoadLab(std::string* error);
  bool CheckLoader(const char* loaderPath, LmDecryptCallback decrypt, std::string* error);
  // The meter behind an open handle, or null (the error is then set).
  Meter* OpenMeter(LmMeterHandle handle);
  int Fail(int32_t code);
  void Log(uint32_t type, const std::string& text);
  void Trace(const std::string& what);

  std::mutex mutex_;
  MeterScreen* screen_;
  bool initialized_ = false;
  int32_t lastError_ = 0;
  LmLogCallback log_ = nullptr;
  LabFile lab_;
  std::unique_ptr<TraceWriter> trace_;
  std::vector<Meter> meters_;
};
