// Our declaration of the driver's interface keeps the driver's table: each method is reached at
// its place, counting the three IUnknown methods from 0. A fake answers every call with the
// place its method was declared for, and each place of the table is called directly.
#include <gtest/gtest.h>

#include "platform/igfx/igfx_interface.h"

namespace {

// SlotAnswers overrides every method of ICUIExternal8 to return the number of its place, so a call
// made through a raw table index shows which override it reached. The order of these overrides
// does not set the table; the declaration order in the interface header does.
class SlotAnswers final : public ICUIExternal8 {
 public:
  // Places 0 to 2 belong to IUnknown. The 1 and 2 returned by AddRef and Release are only place
  // numbers, with no reference count behind them, so the object can live on the test's stack.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return 0; }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 2; }
  // The parameters are unnamed because no override reads them; only the returned place number is
  // checked.
  HRESULT STDMETHODCALLTYPE GetMonitorOfAdapter(BSTR, ULONG, ULONG*, ULONG*) override { return 3; }
  HRESULT STDMETHODCALLTYPE ReadBlockFirstForm(const GUID*, ULONG, void*, ULONG*) override {
    return 4;
  }
  // The PlaceholderN methods take no arguments and fill places 5 to 10, 19 to 25 and 27 to 42, so
  // the named methods after them keep the driver's numbers.
  HRESULT STDMETHODCALLTYPE Placeholder5() override { return 5; }
  HRESULT STDMETHODCALLTYPE Placeholder6() override { return 6; }
  HRESULT STDMETHODCALLTYPE Placeholder7() override { return 7; }
  HRESULT STDMETHODCALLTYPE Placeholder8() override { return 8; }
  HRESULT STDMETHODCALLTYPE Placeholder9() override { return 9; }
  HRESULT STDMETHODCALLTYPE Placeholder10() override { return 10; }
  HRESULT STDMETHODCALLTYPE WriteConfigurationBlock(const GUID*, ULONG, void*, ULONG*) override {
    return 11;
  }
  HRESULT STDMETHODCALLTYPE GetDeviceOfAdapter(BSTR, ULONG, ULONG*, ULONG*, ULONG*) override {
    return 12;
  }
  HRESULT STDMETHODCALLTYPE OpenMccs(ULONG, ULONG*, ULONG*) override { return 13; }
  HRESULT STDMETHODCALLTYPE CloseMccs(ULONG) override { return 14; }
  HRESULT STDMETHODCALLTYPE GetMccsMaximum(ULONG, ULONG, ULONG, ULONG*, ULONG*) override {
    return 15;
  }
  HRESULT STDMETHODCALLTYPE GetMccsType(ULONG, ULONG, ULONG, ULONG*, ULONG*) override { return 16; }
  HRESULT STDMETHODCALLTYPE GetMccsCurrent(ULONG, ULONG, ULONG, ULONG*, ULONG*) override {
    return 17;
  }
  HRESULT STDMETHODCALLTYPE SetMccsValue(ULONG, ULONG, ULONG, ULONG, ULONG*) override { return 18; }
  HRESULT STDMETHODCALLTYPE Placeholder19() override { return 19; }
  HRESULT STDMETHODCALLTYPE Placeholder20() override { return 20; }
  HRESULT STDMETHODCALLTYPE Placeholder21() override { return 21; }
  HRESULT STDMETHODCALLTYPE Placeholder22() override { return 22; }
  HRESULT STDMETHODCALLTYPE Placeholder23() override { return 23; }
  HRESULT STDMETHODCALLTYPE Placeholder24() override { return 24; }
  HRESULT STDMETHODCALLTYPE Placeholder25() override { return 25; }
  HRESULT STDMETHODCALLTYPE SetGammaRamp(ULONG, ULONG, void*, ULONG*) override { return 26; }
  HRESULT STDMETHODCALLTYPE Placeholder27() override { return 27; }
  HRESULT STDMETHODCALLTYPE Placeholder28() override { return 28; }
  HRESULT STDMETHODCALLTYPE Placeholder29() override { return 29; }
  HRESULT STDMETHODCALLTYPE Placeholder30() override { return 30; }
  HRESULT STDMETHODCALLTYPE Placeholder31() override { return 31; }
  HRESULT STDMETHODCALLTYPE Placeholder32() override { return 32; }
  HRESULT STDMETHODCALLTYPE Placeholder33() override { return 33; }
  HRESULT STDMETHODCALLTYPE Placeholder34() override { return 34; }
  HRESULT STDMETHODCALLTYPE Placeholder35() override { return 35; }
  HRESULT STDMETHODCALLTYPE Placeholder36() override { return 36; }
  HRESULT STDMETHODCALLTYPE Placeholder37() override { return 37; }
  HRESULT STDMETHODCALLTYPE Placeholder38() override { return 38; }
  HRESULT STDMETHODCALLTYPE Placeholder39() override { return 39; }
  HRESULT STDMETHODCALLTYPE Placeholder40() override { return 40; }
  HRESULT STDMETHODCALLTYPE Placeholder41() override { return 41; }
  HRESULT STDMETHODCALLTYPE Placeholder42() override { return 42; }
  // ReadBlock and WriteBlock, at 43 and 44, have the same shape as places 4 and 11, which lets one
  // Block loop call all four.
  HRESULT STDMETHODCALLTYPE ReadBlock(const GUID*, ULONG, void*, ULONG*) override { return 43; }
  HRESULT STDMETHODCALLTYPE WriteBlock(const GUID*, ULONG, void*, ULONG*) override { return 44; }
  // The sized variants take a second length and buffer, so they need their own SizedBlock function
  // type.
  HRESULT STDMETHODCALLTYPE ReadSizedBlock(const GUID*, ULONG, void*, ULONG, void*,
                                           ULONG*) override {
    return 45;
  }
  HRESULT STDMETHODCALLTYPE WriteSizedBlock(const GUID*, ULONG, void*, ULONG, void*,
                                            ULONG*) override {
    return 46;
  }
};

// Calls place `slot` of the object's table as a method of type F (this first).
template <class F, class... Args>
HRESULT CallSlot(ICUIExternal8* object, int slot, Args... args) {
  // The first word of a COM object points at its method table; reading it as void*** yields that
  // table, indexed by place without any use of method names.
  void** table = *reinterpret_cast<void***>(object);
  // The object goes in as the explicit first argument, where a STDMETHODCALLTYPE member call
  // expects this. F must match the signature declared for that place, because the arguments are
  // passed the way F describes.
  return reinterpret_cast<F>(table[slot])(object, args...);
}

using Block = HRESULT(STDMETHODCALLTYPE*)(ICUIExternal8*, const GUID*, ULONG, void*, ULONG*);
using SizedBlock = HRESULT(STDMETHODCALLTYPE*)(ICUIExternal8*, const GUID*, ULONG, void*, ULONG,
                                               void*, ULONG*);
using Mccs = HRESULT(STDMETHODCALLTYPE*)(ICUIExternal8*, ULONG, ULONG, ULONG, ULONG*, ULONG*);
using Placeholder = HRESULT(STDMETHODCALLTYPE*)(ICUIExternal8*);

// Each call's expected result is the slot number it was given, so a method declared one place too
// early or too late fails with a neighbouring number.
TEST(IntelCuiSlots, EveryMethodStandsAtItsPlaceInTheTable) {
  SlotAnswers fake;
  ICUIExternal8* cui = &fake;
  // a, b, c and record only provide valid out-pointers and buffers; no override of SlotAnswers
  // writes through them.
  ULONG a = 0, b = 0, c = 0;
  uint8_t record[16] = {};
  using Monitor = HRESULT(STDMETHODCALLTYPE*)(ICUIExternal8*, BSTR, ULONG, ULONG*, ULONG*);
  using Device = HRESULT(STDMETHODCALLTYPE*)(ICUIExternal8*, BSTR, ULONG, ULONG*, ULONG*, ULONG*);
  using Open = HRESULT(STDMETHODCALLTYPE*)(ICUIExternal8*, ULONG, ULONG*, ULONG*);
  using Close = HRESULT(STDMETHODCALLTYPE*)(ICUIExternal8*, ULONG);
  using Set = HRESULT(STDMETHODCALLTYPE*)(ICUIExternal8*, ULONG, ULONG, ULONG, ULONG, ULONG*);
  using Ramp = HRESULT(STDMETHODCALLTYPE*)(ICUIExternal8*, ULONG, ULONG, void*, ULONG*);
  // Place 3 is the first method after the three IUnknown places.
  EXPECT_EQ(CallSlot<Monitor>(cui, 3, BSTR{nullptr}, 0ul, &a, &b), 3);
  for (int slot : {4, 11, 43, 44}) {
    EXPECT_EQ(CallSlot<Block>(cui, slot, &igfx::kEdidBlockGuid, ULONG{16},
                              static_cast<void*>(record), &a),
              slot);
  }
  EXPECT_EQ(CallSlot<Device>(cui, 12, BSTR{nullptr}, 0ul, &a, &b, &c), 12);
  EXPECT_EQ(CallSlot<Open>(cui, 13, 1ul, &a, &b), 13);
  EXPECT_EQ(CallSlot<Close>(cui, 14, 1ul), 14);
  // Places 15 to 17 share one shape: three ULONG inputs and two ULONG outputs.
  for (int slot : {15, 16, 17})
    EXPECT_EQ(CallSlot<Mccs>(cui, slot, 1ul, 0x10ul, 2ul, &a, &b), slot);
  EXPECT_EQ(CallSlot<Set>(cui, 18, 1ul, 0x10ul, 2ul, 50ul, &a), 18);
  EXPECT_EQ(CallSlot<Ramp>(cui, 26, 1ul, 1536ul, static_cast<void*>(record), &a), 26);
  for (int slot : {45, 46}) {
    EXPECT_EQ(
        CallSlot<SizedBlock>(cui, slot, &igfx::kEdidBlockGuid, ULONG{16},
                             static_cast<void*>(record), ULONG{0}, static_cast<void*>(nullptr), &a),
        slot);
  }
  // Every place from 5 to 42 that was not already called with its real signature is called with no
  // arguments. Places 11 to 18 and 26 are skipped because they take arguments and were checked
  // above.
  for (int slot = 5; slot <= 42; ++slot) {
    if ((slot >= 11 && slot <= 18) || slot == 26) continue;
    EXPECT_EQ(CallSlot<Placeholder>(cui, slot), slot);
  }
}

}  // namespace
