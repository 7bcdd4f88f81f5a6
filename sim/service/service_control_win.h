// The service control manager's side of the display service stand-in: registering
// hvo_service.exe as "HvoService" with its lab and trace on the command line, starting and
// stopping it with bounded waits. labctl uses it to set up a lab session, the tests to run the
// service with a lab of their own.
#pragma once

#include <windows.h>

#include <string>

namespace sim_service {

constexpr DWORD kStateWaitMs = 15000;

// The image path the service is registered with: "EXE" "LAB" ["TRACE"].
std::string ImagePath(const std::string& exe, const std::string& lab, const std::string& trace);
// Creates the service (demand start) or, when it exists, gives it this image path.
bool Install(const std::string& imagePath, std::string* error);
// The registered image path; empty when the service is not registered.
std::string RegisteredImagePath();
bool Registered();
// Starts it and waits until it runs. True when it already ran.
bool Start(std::string* error);
// Stops it and waits until it has stopped. True when it was not registered or not running.
bool Stop(std::string* error);
// The running service's process id; 0 when it does not run.
DWORD ProcessId();

}  // namespace sim_service
