// Loads the AMD and NVIDIA libraries as their back-ends do and prints where each came from, one
// line each: "adl: <path>" and "nvapi: <path>", or "not loaded". The loader tests run a copy
// of it from a folder of their own, beside copies of the libraries that must not be taken.
#include <windows.h>

#include <cstdio>
#include <string>

#include "backends/amd/adl_loader.h"
#include "backends/nvidia/nvapi_library.h"

namespace {

std::string ModulePath(HMODULE module) {
  if (module == nullptr) return "not loaded";
  char path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameA(module, path, MAX_PATH);
  return n > 0 && n < MAX_PATH ? std::string(path, n) : "no path";
}

}  // namespace

int main() {
  AdlTable table;
  std::printf("adl: %s\n", ModulePath(LoadADL(&table) ? table.module : nullptr).c_str());
  CNvapiLibrary nvapi;
  const HMODULE nv = nvapi.Open() ? GetModuleHandleA(nvapi::kDllName) : nullptr;
  std::printf("nvapi: %s\n", ModulePath(nv).c_str());
  std::fflush(stdout);
  return 0;
}
