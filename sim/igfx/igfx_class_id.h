// The class of the Intel driver stand-in and its registration: the ProgID
// "IgfxExt.CUIExternal" names the class id below, whose InprocServer32 is the stand-in's DLL
// with ThreadingModel "Both".
#pragma once

#include <windows.h>

#include <string>

namespace sim_igfx {

// {5D0C2A7E-3B41-4C8F-9E26-71A4B3D95C10}
constexpr GUID kClassId = {
    0x5D0C2A7E, 0x3B41, 0x4C8F, {0x9E, 0x26, 0x71, 0xA4, 0xB3, 0xD9, 0x5C, 0x10}};
constexpr char kClassIdText[] = "{5D0C2A7E-3B41-4C8F-9E26-71A4B3D95C10}";
constexpr char kProgIdText[] = "IgfxExt.CUIExternal";

// Writes the ProgID and the class keys under HKEY_CLASSES_ROOT for the DLL at `dllPath`.
bool RegisterCuiClass(const std::string& dllPath);
// Removes what RegisterCuiClass wrote.
bool UnregisterCuiClass();

}  // namespace sim_igfx
