// What the display classes of the GPU back-ends do alike: DDC/CI transfers and the view-clone
// operations, which hand the caller's bytes to the back-end as a string, the copy of the vendor's
// port record, and the start of the vendor's colour engine.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "colorengine/color_math_display.h"
#include "sdk/display.h"
#include "sdk/driver.h"
#include "sdk/port_records.h"

// The back-end's `operation` (a DDC/CI send) with the caller's `*length` bytes; its result, or 0
// without a back-end or a usable buffer.
inline int ForwardBytes(CDisplay* display, int (CDriver::*operation)(CDisplay*, std::string*),
                        uint8_t* buffer, int* length) {
  CDriver* driver = display->GetDriver();
  if (buffer == nullptr || length == nullptr || *length < 0 || driver == nullptr) return 0;
  std::string bytes(reinterpret_cast<const char*>(buffer), static_cast<size_t>(*length));
  return (driver->*operation)(display, &bytes);
}

// A reply can be longer than asked for; the caller's buffer of `length` bytes takes only what
// fits. The count copied.
inline size_t CopyReplyBack(const std::string& reply, uint8_t* buffer, int length) {
  const size_t n = std::min(reply.size(), static_cast<size_t>(length < 0 ? 0 : length));
  std::memcpy(buffer, reply.data(), n);
  return n;
}

// The vendor's port record from or into the holder; 0 without one.
template <class Record>
int CopyPortRecordIn(const PortInfoHolder* holder, Record* port) {
  if (holder == nullptr || holder->record == nullptr) return 0;
  std::memcpy(port, holder->record, sizeof(*port));
  return 1;
}

template <class Record>
int CopyPortRecordOut(const Record& port, PortInfoHolder* holder) {
  if (holder == nullptr || holder->record == nullptr) return 0;
  std::memcpy(holder->record, &port, sizeof(port));
  return 1;
}

// The back-end's SetViewClone with the caller's bytes; 1 when it gave a non-zero result.
inline int ForwardSetViewClone(CDisplay* display, uint8_t* buffer, int length) {
  CDriver* driver = display->GetDriver();
  if (driver == nullptr || length < 0 || (buffer == nullptr && length > 0)) return 0;
  std::string bytes(reinterpret_cast<const char*>(buffer), static_cast<size_t>(length));
  return driver->SetViewClone(display, &bytes) != 0 ? 1 : 0;
}

// The back-end's GetViewClone with the caller's bytes, which are copied back; 1 when it gave a
// non-zero result.
inline int ForwardGetViewClone(CDisplay* display, uint8_t* buffer, int length) {
  CDriver* driver = display->GetDriver();
  if (driver == nullptr || length < 0 || (buffer == nullptr && length > 0)) return 0;
  std::string bytes(reinterpret_cast<const char*>(buffer), static_cast<size_t>(length));
  const int result = driver->GetViewClone(display, &bytes);
  if (length > 0) {
    std::memcpy(buffer, bytes.data(), std::min(bytes.size(), static_cast<size_t>(length)));
  }
  return result != 0 ? 1 : 0;
}

// InitColorMath of a GPU display: a new engine of type Engine for the display and its PnP id
// into `slot` (in place of any earlier one), started in `colorMode`; the colour-ready flag
// follows its result, and the engine gets the display's Windows device name. Its result.
template <class Engine>
int StartColorEngine(CDisplay* display, std::shared_ptr<ColorMathDisplay>* slot, int colorMode,
                     const std::string& deviceName) {
  char pnpId[100] = {};
  display->GetPnPID(pnpId);
  auto engine = std::make_shared<Engine>(display, std::string(pnpId));
  *slot = engine;
  display->SetColorEngine(engine);
  const int result = engine->Initialize(colorMode);
  display->SetColorMathReady(result != 0 ? 1 : 0);
  engine->SetDeviceName(deviceName);
  return result;
}
