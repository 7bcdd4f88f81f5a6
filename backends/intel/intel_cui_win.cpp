/*
 * Turns failing CUI results into CuiComError and holds the single names seam that the back-end
 * shares.
 */
#include "backends/intel/intel_cui.h"

HRESULT CheckCui(HRESULT hresult, ICUIExternal8* cui) {
  if (FAILED(hresult)) throw CuiComError(hresult, cui, igfx::kIidCuiExternal8);
  return hresult;
}

Seam<IntelCuiNames>& IntelCuiNamesSeam() {
  static Seam<IntelCuiNames> seam;
  return seam;
}
