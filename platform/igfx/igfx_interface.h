// Our declaration of the Intel graphics driver's COM interface ICUIExternal8, reached through
// the class registered under the ProgID "IgfxExt.CUIExternal", and of the GUIDs that name its
// data blocks. The 47 slots stand in the driver's order: the three IUnknown methods, then one
// slot per method. The slots the SDK never calls are declared as placeholders that keep their
// places. Every method returns an HRESULT; `error` is the driver's own error code.
#pragma once

#include <windows.h>
#include <oaidl.h>
#include <unknwn.h>

#include "platform/igfx/igfx_records.h"

namespace igfx {

constexpr wchar_t kProgId[] = L"IgfxExt.CUIExternal";

// {F932C038-6484-45CA-8FA1-7C8C279F7AEE}
constexpr GUID kIidCuiExternal8 = {
    0xF932C038, 0x6484, 0x45CA, {0x8F, 0xA1, 0x7C, 0x8C, 0x27, 0x9F, 0x7A, 0xEE}};

// Data blocks of methods 4, 11 and 43 to 46.
// {897843AE-998A-4EEC-A21E-EA642B4490EC}
constexpr GUID kEdidBlockGuid = {
    0x897843AE, 0x998A, 0x4EEC, {0xA2, 0x1E, 0xEA, 0x64, 0x2B, 0x44, 0x90, 0xEC}};
// {AD295110-93E4-4776-8710-93A72C92DA5A}
constexpr GUID kI2cTransferGuid = {
    0xAD295110, 0x93E4, 0x4776, {0x87, 0x10, 0x93, 0xA7, 0x2C, 0x92, 0xDA, 0x5A}};
// {6AB2DFDE-DC65-449C-9714-AA43E3C66158}
constexpr GUID kMccsCapabilityGuid = {
    0x6AB2DFDE, 0xDC65, 0x449C, {0x97, 0x14, 0xAA, 0x43, 0xE3, 0xC6, 0x61, 0x58}};
// {F64A0177-1CBC-46D8-9982-85FD1D59B9B1}
constexpr GUID kCscBlockGuid = {
    0xF64A0177, 0x1CBC, 0x46D8, {0x99, 0x82, 0x85, 0xFD, 0x1D, 0x59, 0xB9, 0xB1}};

// The COM global interface table: its class and interface.
// {00000323-0000-0000-C000-000000000046}
constexpr GUID kClsidGlobalInterfaceTable = {
    0x00000323, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {00000146-0000-0000-C000-000000000046}
constexpr GUID kIidGlobalInterfaceTable = {
    0x00000146, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

}  // namespace igfx

// The interface. Placeholders take no arguments: nothing calls them.
struct ICUIExternal8 : public IUnknown {
  // 3: monitor `index` of the adapter `deviceName`.
  virtual HRESULT STDMETHODCALLTYPE GetMonitorOfAdapter(BSTR deviceName, ULONG index,
                                                        ULONG* monitorId, ULONG* deviceType) = 0;
  // 4: a data block, first form.
  virtual HRESULT STDMETHODCALLTYPE ReadBlockFirstForm(const GUID* block, ULONG size, void* record,
                                                       ULONG* error) = 0;
  virtual HRESULT STDMETHODCALLTYPE Placeholder5() = 0;
  virtual HRESULT STDMETHODCALLTYPE Placeholder6() = 0;
  virtual HRESULT STDMETHODCALLTYPE Placeholder7() = 0;
  virtual HRESULT STDMETHODCALLTYPE Placeholder8() = 0;
  virtual HRESULT STDMETHODCALLTYPE Placeholder9() = 0;
  virtual HRESULT STDMETHODCALLTYPE Placeholder10() = 0;
  // 11: a configuration block.
  virtual HRESULT STDMETHODCALLTYPE WriteConfigurationBlock(const GUID* block, ULONG size,
                                                            void* record, ULONG* error) = 0;
  // 12: device `index` of the adapter `deviceName`.
  virtual HRESULT STDMETHODCALLTYPE GetDeviceOfAdapter(BSTR deviceName, ULONG index, ULONG* id,
                                                       ULONG* value, ULONG* third) = 0;
  // 13, 14: an MCCS handle of a monitor.
  virtual HRESULT STDMETHODCALLTYPE OpenMccs(ULONG monitorId, ULONG* handle, ULONG* error) = 0;
  virtual HRESULT STDMETHODCALLTYPE CloseMccs(ULONG handle) = 0;
  // 15 to 17: the maximum, type and current value of a VCP code; 18 sets it.
  virtual HRESULT STDMETHODCALLTYPE GetMccsMaximum(ULONG handle, ULONG code, ULONG valueSize,
                                                   ULONG* value, ULONG* error) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetMccsType(ULONG handle, ULONG code, ULONG valueSize,
                                                ULONG* value, ULONG* error) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetMccsCurrent(ULONG handle, ULONG code, ULONG valueSize,
                                                   ULONG* value, ULONG* error) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetMccsValue(ULONG handle, ULONG code, ULONG valueSize,
                                                 ULONG value, ULONG* error) = 0;
  virtual HRESULT STDMETHODCALLTYPE Placeholder19() = 0;
  virtual HRESULT STDMETHODCALLTYPE Placeholder20() = 0;
  virtual HRESULT STDMETHODCALLTYPE Placeholder21() = 0;
  virtual HRESULT STDMETHODCALLTYPE Placeholder22() = 0;
  virtual HRESULT STDMETHODCALLTYPE Placeholder23() = 0;
  virtual HRESULT STDMETHODCALLTYPE Placeholder24() = 0;
  virtual HRESULT STDMETHODCALLTYPE Placeholder25() = 0;
  // 26: a gamma ramp of 1536 bytes.
  virtual HRESULT STDMETHODCALLTYPE SetGammaRamp(ULONG monitorId, ULONG size, void* ramp,
                                                 ULONG* error) = 0;
  virtual HRESULT STDMETHODCALLTYPE Placeholder27() = 0;
  virtual HRESULT STDMETHODCALLTYPE Placeholder28() = 0;
  virtual HRESULT STDMETHODCALLTYPE Placeholder29() = 0;
  virtual HRESULT STDMETHODCALLTYPE Placeholder30() = 0;
  virtual HRESULT STDMETHODCALLTYPE Placeholder31() = 0;
  virtual HRESULT STDMETHODCALLTYPE Placeholder32() = 0;
  virtual HRESULT STDMETHODCALLTYPE Placeholder33() = 0;
  virtual HRESULT STDMETHODCALLTYPE Placeholder34() = 0;
  virtual HRESULT STDMETHODCALLTYPE Placeholder35() = 0;
  virtual HRESULT STDMETHODCALLTYPE Placeholder36() = 0;
  virtual HRESULT STDMETHODCALLTYPE Placeholder37() = 0;
  virtual HRESULT STDMETHODCALLTYPE Placeholder38() = 0;
  virtual HRESULT STDMETHODCALLTYPE Placeholder39() = 0;
  virtual HRESULT STDMETHODCALLTYPE Placeholder40() = 0;
  virtual HRESULT STDMETHODCALLTYPE Placeholder41() = 0;
  virtual HRESULT STDMETHODCALLTYPE Placeholder42() = 0;
  // 43, 44: read and write a data block.
  virtual HRESULT STDMETHODCALLTYPE ReadBlock(const GUID* block, ULONG size, void* record,
                                              ULONG* error) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteBlock(const GUID* block, ULONG size, void* record,
                                               ULONG* error) = 0;
  // 45, 46: read and write a sized data block (a header and a data buffer).
  virtual HRESULT STDMETHODCALLTYPE ReadSizedBlock(const GUID* block, ULONG headerSize,
                                                   void* header, ULONG dataSize, void* data,
                                                   ULONG* error) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteSizedBlock(const GUID* block, ULONG headerSize,
                                                    void* header, ULONG dataSize, void* data,
                                                    ULONG* error) = 0;
};
