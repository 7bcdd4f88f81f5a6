// How the Intel back-end meets the driver's COM interface (the CUI): a failing CUI call
// (negative HRESULT) becomes a CuiComError at its call site, which the operation that made the
// call catches and logs; and the ProgID the back-end looks the class up by, behind a seam so
// that a test can name a class nobody registered.
#pragma once

#include <windows.h>

#include <exception>

#include "platform/igfx/igfx_interface.h"
#include "sdk/seam.h"

class CuiComError : public std::exception {
 public:
  CuiComError(HRESULT hresult, IUnknown* source, const GUID& iid)
      : hresult_(hresult), source_(source), iid_(iid) {}
  const char* what() const noexcept override { return "Intel CUI call failed"; }
  HRESULT hresult() const { return hresult_; }
  IUnknown* source() const { return source_; }
  const GUID& iid() const { return iid_; }

 private:
  HRESULT hresult_;
  IUnknown* source_;
  GUID iid_;
};

// Throws CuiComError for a negative `hresult` of a call on `cui`; returns the others.
HRESULT CheckCui(HRESULT hresult, ICUIExternal8* cui);

struct IntelCuiNames {
  const wchar_t* progId = igfx::kProgId;
};
Seam<IntelCuiNames>& IntelCuiNamesSeam();
