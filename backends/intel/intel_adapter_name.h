// The names of the adapters Windows lists, as the Intel back-end hands them to the driver: the
// narrow device name cut at its field's end, and the same name in UTF-16.
#pragma once

#include <windows.h>

#include <string>

// A DISPLAY_DEVICEA ready for EnumDisplayDevicesA.
DISPLAY_DEVICEA EmptyDisplayDevice();

// The adapter's device name, never read past its field.
std::string AdapterDeviceName(const DISPLAY_DEVICEA& adapter);

// The device name in UTF-16 (thread code page); false when it cannot be converted.
bool WideAdapterName(const DISPLAY_DEVICEA& adapter, std::u16string* wide);
