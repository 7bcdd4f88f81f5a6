// The Intel driver stand-in's set-up step: its in-process COM server, once copied into the
// system folder, is registered the way the driver's installer registers it, with regsvr32.
#pragma once

#include <string>

// Runs "regsvr32 /s" on `dllPath` and waits (bounded) for it; false with `error` set when it
// could not run or reported a failure.
bool RegisterComServer(const std::string& dllPath, std::string* error);
