// Reading the screen in a test. What a test reads is the X screen behind Wine, which shows a
// window's painting some time after the paint: Wine paints into a buffer of the process and
// copies it to the X server later, when a thread of the process waits for messages. A window
// of someone else may also lie over the test's own. So a test reads the screen only through
// these waits: each pumps this thread's messages and polls the screen, for a bounded time,
// until the point belongs to the test's window and shows what the test waits for.
#pragma once

#include <windows.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

// How long a wait polls before it gives up.
constexpr DWORD kScreenWaitMs = 5000;

// Dispatches every message waiting for this thread.
void PumpThreadMessages();

// Whether the window Windows shows at screen point `at` is `window` or one of its descendants.
// A disabled child does not count as shown there, so tests pass the top-level window.
bool WindowIsAt(HWND window, POINT at);

// The screen pixels of `rect` (screen coordinates), row by row.
std::vector<COLORREF> ScreenPixels(const RECT& rect);

// Success once `window` is the window at `at` and the screen shows `want` there; a failure
// that tells what was there instead when that does not happen within kScreenWaitMs.
::testing::AssertionResult ScreenShows(HWND window, POINT at, COLORREF want);

using ScreenCheck = std::function<bool(const std::vector<COLORREF>& pixels)>;

// Success once `window` is the window at the centre and the corners of `rect`, `done` holds
// for its pixels and a second read right after gives the same pixels, so no paint is still
// on its way; `pixels` holds the last read.
::testing::AssertionResult ScreenRectSettles(HWND window, const RECT& rect, const ScreenCheck& done,
                                             std::vector<COLORREF>* pixels);
