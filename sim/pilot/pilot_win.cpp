// pilot: drives a running jx.exe as a person would, one step after another.
//   pilot [--timeout MS] [--caption TEXT] [--box TEXT] STEP...
// Steps:
//   wait          wait for the top-level window captioned TEXT (default "Jaxora")
//   click ID      press the dialog's button with control id ID; prints the moment, in Unix
//                 milliseconds, as "pilot: clicked ID at MS"
//   answer        press OK in the message box captioned --box TEXT (default "ERROR MESSAGE")
//   pixel X Y     print the screen pixel at X, Y as "pixel X Y RRGGBB"
//   close         close the dialog and wait until it is gone
//   gone          wait until the dialog closed by itself
// Every step waits at most --timeout milliseconds (default 10000). Exit codes: 0 all steps done,
// 2 bad usage, 3 a step failed (the message names the step).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Options {
  DWORD timeoutMs = 10000;
  std::string caption = "Jaxora";
  std::string box = "ERROR MESSAGE";
};

struct FindRequest {
  const std::string* caption;
  bool dialogClassOnly;
  HWND found;
};

BOOL CALLBACK MatchWindow(HWND hwnd, LPARAM param) {
  FindRequest* request = reinterpret_cast<FindRequest*>(param);
  char text[256] = {};
  GetWindowTextA(hwnd, text, sizeof text);
  if (*request->caption != text || !IsWindowVisible(hwnd)) return TRUE;
  if (request->dialogClassOnly) {
    char cls[64] = {};
    GetClassNameA(hwnd, cls, sizeof cls);
    if (std::strcmp(cls, "#32770") != 0) return TRUE;
  }
  request->found = hwnd;
  return FALSE;
}

// The system clock in milliseconds since 1970, comparable with the Unix side's file times.
unsigned long long UnixMilliseconds() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  const ULONGLONG ticks = (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  constexpr ULONGLONG kEpochTicks = 116444736000000000ULL;  // 1601 to 1970, in 100 ns
  return (ticks - kEpochTicks) / 10000;
}

HWND FindTopLevel(const std::string& caption, bool dialogClassOnly) {
  FindRequest request{&caption, dialogClassOnly, nullptr};
  EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&request));
  return request.found;
}

// Polls `ready` every 50 ms until it answers true or the time-out passes.
template <typename F>
bool WaitFor(DWORD timeoutMs, F ready) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  for (;;) {
    if (ready()) return true;
    if (GetTickCount64() >= end) return false;
    Sleep(50);
  }
}

int Fail(size_t step, const char* name, const std::string& what) {
  std::fprintf(stderr, "pilot: step %u (%s): %s\n", static_cast<unsigned>(step), name,
               what.c_str());
  std::fflush(stderr);
  return 3;
}

bool ParseNumber(const char* text, long* out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0') return false;
  *out = v;
  return true;
}

class Pilot {
 public:
  explicit Pilot(const Options& options) : options_(options) {}

  // Runs the steps in args; returns the exit code.
  int Run(const std::vector<std::string>& args) {
    for (size_t i = 0, step = 1; i < args.size(); ++step) {
      const std::string& name = args[i++];
      int rc = 0;
      if (name == "wait")
        rc = Wait(step);
      else if (name == "click" && i < args.size())
        rc = Click(step, args[i++]);
      else if (name == "answer")
        rc = Answer(step);
      else if (name == "pixel" && i + 1 < args.size())
        rc = Pixel(step, args[i], args[i + 1]), i += 2;
      else if (name == "close")
        rc = Close(step, true);
      else if (name == "gone")
        rc = Close(step, false);
      else
        return Usage("unknown or incomplete step \"" + name + "\"");
      if (rc != 0) return rc;
    }
    return 0;
  }

  static int Usage(const std::string& what) {
    std::fprintf(stderr,
                 "pilot: %s\nusage: pilot [--timeout MS] [--caption TEXT] [--box TEXT] "
                 "wait|click ID|answer|pixel X Y|close|gone ...\n",
                 what.c_str());
    return 2;
  }

 private:
  int Wait(size_t step) {
    const bool ok = WaitFor(options_.timeoutMs, [this] {
      return (dialog_ = FindTopLevel(options_.caption, false)) != nullptr;
    });
    if (!ok)
      return Fail(step, "wait", "no window captioned \"" + options_.caption + "\" within " + Ms());
    std::printf("pilot: found \"%s\"\n", options_.caption.c_str());
    return 0;
  }

  int Click(size_t step, const std::string& idText) {
    long id = 0;
    if (!ParseNumber(idText.c_str(), &id) || id < 0 || id > 0xFFFF)
      return Usage("bad control id \"" + idText + "\"");
    if (dialog_ == nullptr && Wait(step) != 0) return 3;
    HWND button = nullptr;
    const bool ok = WaitFor(options_.timeoutMs, [&] {
      button = GetDlgItem(dialog_, static_cast<int>(id));
      return button != nullptr && IsWindowEnabled(button) && IsWindowVisible(button);
    });
    if (!ok)
      return Fail(
          step, "click",
          "no enabled control " + idText + " in \"" + options_.caption + "\" within " + Ms());
    // As the button would: BN_CLICKED to its parent. Posted, so a modal box it opens cannot block
    // us.
    PostMessageA(dialog_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    std::printf("pilot: clicked %ld at %llu\n", id, UnixMilliseconds());
    return 0;
  }

  int Answer(size_t step) {
    HWND box = nullptr;
    const bool ok = WaitFor(options_.timeoutMs,
                            [&] { return (box = FindTopLevel(options_.box, true)) != nullptr; });
    if (!ok)
      return Fail(step, "answer",
                  "no message box captioned \"" + options_.box + "\" within " + Ms());
    HWND okButton = GetDlgItem(box, IDOK);
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(okButton));
    const bool closed = WaitFor(options_.timeoutMs, [&] { return !IsWindow(box); });
    if (!closed) return Fail(step, "answer", "the message box did not close on OK within " + Ms());
    std::printf("pilot: answered \"%s\"\n", options_.box.c_str());
    return 0;
  }

  int Pixel(size_t step, const std::string& xText, const std::string& yText) {
    long x = 0, y = 0;
    if (!ParseNumber(xText.c_str(), &x) || !ParseNumber(yText.c_str(), &y))
      return Usage("bad pixel position");
    HDC screen = GetDC(nullptr);
    const COLORREF c = GetPixel(screen, static_cast<int>(x), static_cast<int>(y));
    ReleaseDC(nullptr, screen);
    if (c == CLR_INVALID)
      return Fail(step, "pixel", "cannot read the pixel at " + xText + ", " + yText);
    std::printf("pixel %ld %ld %02X%02X%02X\n", x, y, GetRValue(c), GetGValue(c), GetBValue(c));
    return 0;
  }

  int Close(size_t step, bool ask) {
    const char* name = ask ? "close" : "gone";
    if (dialog_ == nullptr) dialog_ = FindTopLevel(options_.caption, false);
    if (dialog_ == nullptr)
      return Fail(step, name, "no window captioned \"" + options_.caption + "\"");
    if (ask) PostMessageA(dialog_, WM_CLOSE, 0, 0);
    if (!WaitFor(options_.timeoutMs, [this] { return !IsWindow(dialog_); })) {
      return Fail(step, name, "\"" + options_.caption + "\" still open after " + Ms());
    }
    std::printf("pilot: \"%s\" closed\n", options_.caption.c_str());
    dialog_ = nullptr;
    return 0;
  }

  std::string Ms() const { return std::to_string(options_.timeoutMs) + " ms"; }

  Options options_;
  HWND dialog_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  setvbuf(stdout, nullptr, _IONBF, 0);
  Options options;
  std::vector<std::string> steps;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--timeout" || a == "--caption" || a == "--box") && i + 1 < argc) {
      const char* v = argv[++i];
      long ms = 0;
      if (a == "--timeout") {
        if (!ParseNumber(v, &ms) || ms < 0 || ms > 3600000) return Pilot::Usage("bad time-out");
        options.timeoutMs = static_cast<DWORD>(ms);
      } else if (a == "--caption") {
        options.caption = v;
      } else {
        options.box = v;
      }
    } else {
      steps.push_back(a);
    }
  }
  if (steps.empty()) return Pilot::Usage("no steps");
  return Pilot(options).Run(steps);
}
