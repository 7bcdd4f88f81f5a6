// The COM face of the Intel driver stand-in: an in-process server (igfxext.dll) whose class,
// registered through its DllRegisterServer under the ProgID "IgfxExt.CUIExternal" with
// ThreadingModel "Both", answers ICUIExternal8 from the lab file (JX_LAB_FILE or JX_LAB), read
// again for every object created; each object traces its creation and its end. The object
// aggregates the free-threaded marshaler and answers IID_IMarshal through it, as the driver's
// does: the COM global interface table takes an in-process object only then. The build with
// JX_IGFX_NO_FTM leaves the marshaler out, to show what the back-end does with such an object.
#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

#include <atomic>
#include <string>

#include "platform/igfx/igfx_interface.h"
#include "platform/igfx/igfx_view_guids.h"
#include "sim/igfx/igfx_class_id.h"
#include "sim/igfx/sim_igfx.h"
#include "sim/lab/stand_in_env.h"

namespace {

// Set once at process attach so DllRegisterServer can register this DLL's own path.
HINSTANCE g_module = nullptr;
// Live CuiObject count; together with the LockServer count it decides DllCanUnloadNow.
std::atomic<long> g_objects{0};
std::atomic<long> g_locks{0};

// Maps a block GUID onto the simulator's block kinds; a null or unknown GUID becomes kOther, and
// the simulator decides what that means.
SimIgfx::Block BlockOf(const GUID* block) {
  if (block == nullptr) return SimIgfx::Block::kOther;
  if (IsEqualGUID(*block, igfx::kEdidBlockGuid)) return SimIgfx::Block::kEdid;
  if (IsEqualGUID(*block, igfx::kI2cTransferGuid)) return SimIgfx::Block::kI2c;
  if (IsEqualGUID(*block, igfx::kCscBlockGuid)) return SimIgfx::Block::kCsc;
  if (IsEqualGUID(*block, igfx::kMccsCapabilityGuid)) return SimIgfx::Block::kMccs;
  if (IsEqualGUID(*block, igfx::kCurrentViewGuid)) return SimIgfx::Block::kCurrentView;
  if (IsEqualGUID(*block, igfx::kViewConfigurationGuid)) return SimIgfx::Block::kViewConfiguration;
  if (IsEqualGUID(*block, igfx::kConfigurationListGuid)) return SimIgfx::Block::kConfigurationList;
  if (IsEqualGUID(*block, igfx::kDisplayActivationGuid)) return SimIgfx::Block::kActivation;
  if (IsEqualGUID(*block, igfx::kExtendedBlockGuid)) return SimIgfx::Block::kExtended;
  return SimIgfx::Block::kOther;
}

// Keeps the low byte of each UTF-16 unit and at most 256 of them, so an ASCII device name such as
// DISPLAY1 comes through intact while other characters lose their high byte; a null BSTR gives an
// empty name.
std::string Narrow(BSTR text) {
  std::string out;
  if (text == nullptr) return out;
  const UINT n = SysStringLen(text);
  for (UINT i = 0; i < n && i < 256; ++i) out.push_back(static_cast<char>(text[i] & 0xFF));
  return out;
}

// The simulator's codes are already HRESULT values; only the type changes.
HRESULT Result(int32_t hresult) { return static_cast<HRESULT>(hresult); }

// Each object owns its own SimIgfx, loaded from the lab when the object is built, and starts with
// one reference that belongs to its creator.
class CuiObject final : public ICUIExternal8 {
 public:
  CuiObject() : sim_(ComplainToStderr) {
    // Counted before the lab is loaded and counted down last in the destructor, so DllCanUnloadNow
    // never sees a live object as gone.
    ++g_objects;
    sim_.Load(StandInLabPath());
  }
  ~CuiObject() {
    // The simulator records the object's end before the marshaler is released.
    sim_.Destroyed();
    if (marshaler_ != nullptr) marshaler_->Release();
    --g_objects;
  }
  CuiObject(const CuiObject&) = delete;
  CuiObject& operator=(const CuiObject&) = delete;

  // The free-threaded marshaler, aggregated with this object as its outer one.
  HRESULT AggregateMarshaler() {
#if defined(JX_IGFX_NO_FTM)
    // Without the marshaler, marshaler_ stays null and QueryInterface refuses IID_IMarshal.
    return S_OK;
#else
    // This object is the outer unknown, so marshaler_ receives the marshaler's inner unknown,
    // which this object releases in its destructor.
    return CoCreateFreeThreadedMarshaler(static_cast<IUnknown*>(this), &marshaler_);
#endif
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    // Only IUnknown and ICUIExternal8 are this object itself; both come back as the same pointer.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, igfx::kIidCuiExternal8)) {
      *out = static_cast<ICUIExternal8*>(this);
      AddRef();
      return S_OK;
    }
    // IID_IMarshal is answered by the aggregated marshaler, which as the inner object keeps its
    // references on this outer one.
    if (IsEqualIID(iid, IID_IMarshal) && marshaler_ != nullptr)
      return marshaler_->QueryInterface(iid, out);
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references_); }
  // The object deletes itself when the last reference goes; the count is atomic since, with the
  // free-threaded marshaler, calls may arrive on any thread.
  ULONG STDMETHODCALLTYPE Release() override {
    const long left = --references_;
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // The simulator gets pointers to locals only where the caller gave one, and the locals are
  // copied back afterwards, so each given output is written even when the simulator leaves it at
  // 0. The other forwarding methods follow the same pattern.
  HRESULT STDMETHODCALLTYPE GetMonitorOfAdapter(BSTR deviceName, ULONG index, ULONG* monitorId,
                                                ULONG* deviceType) override {
    uint32_t id = 0, type = 0;
    const int32_t hr =
        sim_.MonitorOfAdapter(Narrow(deviceName), index, monitorId != nullptr ? &id : nullptr,
                              deviceType != nullptr ? &type : nullptr);
    if (monitorId != nullptr) *monitorId = id;
    if (deviceType != nullptr) *deviceType = type;
    return Result(hr);
  }
  HRESULT STDMETHODCALLTYPE ReadBlockFirstForm(const GUID* block, ULONG size, void* record,
                                               ULONG* error) override {
    uint32_t e = 0;
    const int32_t hr =
        sim_.ReadBlockFirstForm(BlockOf(block), size, record, error != nullptr ? &e : nullptr);
    if (error != nullptr) *error = e;
    return Result(hr);
  }
  HRESULT STDMETHODCALLTYPE Placeholder5() override { return Result(sim_.NotPlayed(5)); }
  HRESULT STDMETHODCALLTYPE Placeholder6() override { return Result(sim_.NotPlayed(6)); }
  HRESULT STDMETHODCALLTYPE Placeholder7() override { return Result(sim_.NotPlayed(7)); }
  HRESULT STDMETHODCALLTYPE Placeholder8() override { return Result(sim_.NotPlayed(8)); }
  HRESULT STDMETHODCALLTYPE Placeholder9() override { return Result(sim_.NotPlayed(9)); }
  HRESULT STDMETHODCALLTYPE Placeholder10() override { return Result(sim_.NotPlayed(10)); }
  HRESULT STDMETHODCALLTYPE WriteConfigurationBlock(const GUID* block, ULONG size, void* record,
                                                    ULONG* error) override {
    uint32_t e = 0;
    const int32_t hr =
        sim_.WriteConfigurationBlock(BlockOf(block), size, record, error != nullptr ? &e : nullptr);
    if (error != nullptr) *error = e;
    return Result(hr);
  }
  HRESULT STDMETHODCALLTYPE GetDeviceOfAdapter(BSTR deviceName, ULONG index, ULONG* id,
                                               ULONG* value, ULONG* third) override {
    uint32_t i = 0, v = 0, t = 0;
    const int32_t hr =
        sim_.DeviceOfAdapter(Narrow(deviceName), index, id != nullptr ? &i : nullptr,
                             value != nullptr ? &v : nullptr, third != nullptr ? &t : nullptr);
    if (id != nullptr) *id = i;
    if (value != nullptr) *value = v;
    if (third != nullptr) *third = t;
    return Result(hr);
  }
  HRESULT STDMETHODCALLTYPE OpenMccs(ULONG monitorId, ULONG* handle, ULONG* error) override {
    uint32_t h = 0, e = 0;
    const int32_t hr =
        sim_.OpenMccs(monitorId, handle != nullptr ? &h : nullptr, error != nullptr ? &e : nullptr);
    if (handle != nullptr) *handle = h;
    if (error != nullptr) *error = e;
    return Result(hr);
  }
  HRESULT STDMETHODCALLTYPE CloseMccs(ULONG handle) override {
    return Result(sim_.CloseMccs(handle));
  }
  // The three MCCS reads differ only in the method constant passed to GetMccs.
  HRESULT STDMETHODCALLTYPE GetMccsMaximum(ULONG handle, ULONG code, ULONG size, ULONG* value,
                                           ULONG* error) override {
    return GetMccs(igfx::method::kMccsMaximum, handle, code, size, value, error);
  }
  HRESULT STDMETHODCALLTYPE GetMccsType(ULONG handle, ULONG code, ULONG size, ULONG* value,
                                        ULONG* error) override {
    return GetMccs(igfx::method::kMccsType, handle, code, size, value, error);
  }
  HRESULT STDMETHODCALLTYPE GetMccsCurrent(ULONG handle, ULONG code, ULONG size, ULONG* value,
                                           ULONG* error) override {
    return GetMccs(igfx::method::kMccsCurrent, handle, code, size, value, error);
  }
  HRESULT STDMETHODCALLTYPE SetMccsValue(ULONG handle, ULONG code, ULONG size, ULONG value,
                                         ULONG* error) override {
    uint32_t e = 0;
    const int32_t hr = sim_.SetMccs(handle, code, size, value, error != nullptr ? &e : nullptr);
    if (error != nullptr) *error = e;
    return Result(hr);
  }
  HRESULT STDMETHODCALLTYPE Placeholder19() override { return Result(sim_.NotPlayed(19)); }
  HRESULT STDMETHODCALLTYPE Placeholder20() override { return Result(sim_.NotPlayed(20)); }
  HRESULT STDMETHODCALLTYPE Placeholder21() override { return Result(sim_.NotPlayed(21)); }
  HRESULT STDMETHODCALLTYPE Placeholder22() override { return Result(sim_.NotPlayed(22)); }
  HRESULT STDMETHODCALLTYPE Placeholder23() override { return Result(sim_.NotPlayed(23)); }
  HRESULT STDMETHODCALLTYPE Placeholder24() override { return Result(sim_.NotPlayed(24)); }
  HRESULT STDMETHODCALLTYPE Placeholder25() override { return Result(sim_.NotPlayed(25)); }
  HRESULT STDMETHODCALLTYPE SetGammaRamp(ULONG monitorId, ULONG size, void* ramp,
                                         ULONG* error) override {
    uint32_t e = 0;
    const int32_t hr = sim_.SetGammaRamp(monitorId, size, ramp, error != nullptr ? &e : nullptr);
    if (error != nullptr) *error = e;
    return Result(hr);
  }
  HRESULT STDMETHODCALLTYPE Placeholder27() override { return Result(sim_.NotPlayed(27)); }
  HRESULT STDMETHODCALLTYPE Placeholder28() override { return Result(sim_.NotPlayed(28)); }
  HRESULT STDMETHODCALLTYPE Placeholder29() override { return Result(sim_.NotPlayed(29)); }
  HRESULT STDMETHODCALLTYPE Placeholder30() override { return Result(sim_.NotPlayed(30)); }
  HRESULT STDMETHODCALLTYPE Placeholder31() override { return Result(sim_.NotPlayed(31)); }
  HRESULT STDMETHODCALLTYPE Placeholder32() override { return Result(sim_.NotPlayed(32)); }
  HRESULT STDMETHODCALLTYPE Placeholder33() override { return Result(sim_.NotPlayed(33)); }
  HRESULT STDMETHODCALLTYPE Placeholder34() override { return Result(sim_.NotPlayed(34)); }
  HRESULT STDMETHODCALLTYPE Placeholder35() override { return Result(sim_.NotPlayed(35)); }
  HRESULT STDMETHODCALLTYPE Placeholder36() override { return Result(sim_.NotPlayed(36)); }
  HRESULT STDMETHODCALLTYPE Placeholder37() override { return Result(sim_.NotPlayed(37)); }
  HRESULT STDMETHODCALLTYPE Placeholder38() override { return Result(sim_.NotPlayed(38)); }
  HRESULT STDMETHODCALLTYPE Placeholder39() override { return Result(sim_.NotPlayed(39)); }
  HRESULT STDMETHODCALLTYPE Placeholder40() override { return Result(sim_.NotPlayed(40)); }
  HRESULT STDMETHODCALLTYPE Placeholder41() override { return Result(sim_.NotPlayed(41)); }
  HRESULT STDMETHODCALLTYPE Placeholder42() override { return Result(sim_.NotPlayed(42)); }
  HRESULT STDMETHODCALLTYPE ReadBlock(const GUID* block, ULONG size, void* record,
                                      ULONG* error) override {
    uint32_t e = 0;
    const int32_t hr =
        sim_.ReadBlock(BlockOf(block), size, record, error != nullptr ? &e : nullptr);
    if (error != nullptr) *error = e;
    return Result(hr);
  }
  HRESULT STDMETHODCALLTYPE WriteBlock(const GUID* block, ULONG size, void* record,
                                       ULONG* error) override {
    uint32_t e = 0;
    const int32_t hr =
        sim_.WriteBlock(BlockOf(block), size, record, error != nullptr ? &e : nullptr);
    if (error != nullptr) *error = e;
    return Result(hr);
  }
  HRESULT STDMETHODCALLTYPE ReadSizedBlock(const GUID* block, ULONG headerSize, void* header,
                                           ULONG dataSize, void* data, ULONG* error) override {
    uint32_t e = 0;
    const int32_t hr = sim_.ReadSizedBlock(BlockOf(block), headerSize, header, dataSize, data,
                                           error != nullptr ? &e : nullptr);
    if (error != nullptr) *error = e;
    return Result(hr);
  }
  // Its arguments are ignored; the call is reported as not played under its method constant.
  HRESULT STDMETHODCALLTYPE WriteSizedBlock(const GUID*, ULONG, void*, ULONG, void*,
                                            ULONG*) override {
    return Result(sim_.NotPlayed(igfx::method::kWriteSizedBlock));
  }

 private:
  // Shared by the three MCCS reads: value and error, when given, are filled from locals that start
  // at 0.
  HRESULT GetMccs(int method, ULONG handle, ULONG code, ULONG size, ULONG* value, ULONG* error) {
    uint32_t v = 0, e = 0;
    const int32_t hr = sim_.GetMccs(method, handle, code, size, value != nullptr ? &v : nullptr,
                                    error != nullptr ? &e : nullptr);
    if (value != nullptr) *value = v;
    if (error != nullptr) *error = e;
    return Result(hr);
  }

  // Starts at 1 for the creator; CreateInstance gives that reference back once the caller's has
  // been taken.
  std::atomic<long> references_{1};
  IUnknown* marshaler_ = nullptr;
  SimIgfx sim_;
};

// The single factory is a static object: AddRef and Release return fixed counts and never delete
// it, so it lives as long as the DLL.
class ClassFactory final : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IClassFactory)) return E_NOINTERFACE;
    *out = static_cast<IClassFactory*>(this);
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    // This class cannot itself be aggregated; it only aggregates the marshaler.
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    auto* object = new (std::nothrow) CuiObject();
    if (object == nullptr) return E_OUTOFMEMORY;
    HRESULT hr = object->AggregateMarshaler();
    if (SUCCEEDED(hr)) hr = object->QueryInterface(iid, out);
    // Dropping the creator's reference deletes the object when the marshaler or the interface
    // request failed, so a failed create leaves nothing behind; otherwise the caller holds the
    // only reference. In the JX_IGFX_NO_FTM build a request for IID_IMarshal ends this way with
    // E_NOINTERFACE.
    object->Release();
    return hr;
  }
  // Locks are only counted, for DllCanUnloadNow; nothing else reads them.
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    if (lock) {
      ++g_locks;
    } else {
      --g_locks;
    }
    return S_OK;
  }
};

ClassFactory g_factory;

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_module = module;
    // Thread attach and detach notifications are turned off, as nothing here handles them.
    DisableThreadLibraryCalls(module);
  }
  return TRUE;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE
    DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (!IsEqualCLSID(clsid, sim_igfx::kClassId)) return CLASS_E_CLASSNOTAVAILABLE;
  return g_factory.QueryInterface(iid, out);
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllCanUnloadNow() {
  // Unloadable only when no object lives and no lock is held.
  return g_objects == 0 && g_locks == 0 ? S_OK : S_FALSE;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllRegisterServer() {
  char path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameA(g_module, path, MAX_PATH);
  // A length of MAX_PATH means the path was cut short, so registration is refused rather than
  // written with a truncated DLL path.
  if (n == 0 || n >= MAX_PATH) return E_FAIL;
  return sim_igfx::RegisterCuiClass(path) ? S_OK : E_FAIL;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllUnregisterServer() {
  // Succeeds also when nothing was registered, since UnregisterCuiClass treats missing keys as
  // success.
  return sim_igfx::UnregisterCuiClass() ? S_OK : E_FAIL;
}
