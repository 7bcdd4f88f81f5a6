// Window classes registered by the class layer for plain windows of the application.
#pragma once

#include <windows.h>

#include <string>

// Registers (or finds registered) a class with the window procedure DefWindowProcW and these
// attributes, and returns its name; empty when the class cannot be registered. The same
// attributes give the same class.
std::wstring RegisterFrameworkWindowClass(UINT style, HCURSOR cursor, HBRUSH background,
                                          HICON icon);
