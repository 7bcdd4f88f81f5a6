// The Intel driver stand-in's set-up step: its in-process COM server, once copied into the
// system folder, is registered the way regsvr32 registers one: loaded, and its
// DllRegisterServer called.
#pragma once

#include <string>

// Loads `dllPath` into this process and calls its DllRegisterServer; false with `error` set
// when it cannot be loaded, has no such entry, or the entry reports a failure. The work is
// done here rather than by starting regsvr32, so the set-up does not depend on Wine starting
// another process (which it can refuse under load).
bool RegisterComServer(const std::string& dllPath, std::string* error);
