/*
 * Checks the meter SDK's log and decrypt callbacks against a CAppLog built for each test.
 * ScopedAppLog writes a LogLevel threshold under a test registry key, builds a CAppLog from that
 * key and points g_appLog at it for one scope, so a test can count the lines a callback adds. The
 * level test shows that each message type passes exactly at its own threshold. The literal test
 * also sends print output to a file named by PRINTJX, and the decrypt test loads decrypt.dll from
 * beside the test executable.
 */
#include "app/meter_callbacks_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "app/app_log_win.h"
#include "app/app_registry_win.h"
#include "tests/support/temp_dir.h"

namespace {

const AppKeyName kTestKey{L"Software", L"Halvern Optics", L"JX-meter-callback-test"};

// An application log of its own threshold in place of g_appLog for one test.
class ScopedAppLog {
 public:
  explicit ScopedAppLog(DWORD threshold) : previous_(g_appLog) {
    HKEY key = nullptr;
    // The threshold reaches the log only through this registry value, so it is written before the
    // CAppLog is built.
    RegCreateKeyExW(HKEY_CURRENT_USER, kTestKey.Path().c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegSetValueExW(key, L"LogLevel", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&threshold), sizeof threshold);
    RegCloseKey(key);
    log_ = new CAppLog(kTestKey);
    g_appLog = log_;
  }
  // g_appLog is restored before the log is deleted, so the global never points at a freed log; the
  // key is then removed so the next scope writes its own threshold.
  ~ScopedAppLog() {
    g_appLog = previous_;
    delete log_;
    RegDeleteKeyW(HKEY_CURRENT_USER, kTestKey.Path().c_str());
  }
  CAppLog* log() const { return log_; }

 private:
  CAppLog* previous_;
  CAppLog* log_;
};

struct TypeCase {
  uint32_t type;
  int level;
};

TEST(MeterLogCallback, PrintsEachMessageTypeAtItsLevel) {
  const TypeCase cases[] = {{1, 0}, {16, 0}, {32, 0}, {64, 0}, {2, 3}, {4, 5}, {8, 5}, {0, 5}, {3, 5}, {128, 5}};
  for (const TypeCase& c : cases) {
    // Passes at a threshold equal to its level and is dropped one below it.
    for (int threshold : {c.level - 1, c.level}) {
      // A level-0 type has no threshold below it, and -1 would wrap to a huge DWORD, so it is
      // checked at 0 only.
      if (threshold < 0) continue;
      ScopedAppLog log(static_cast<DWORD>(threshold));
      // The callback returns 1 whether or not the line is kept; for example, type 2 leaves no line
      // at threshold 2 and one line at 3.
      EXPECT_EQ(MeterLogCallback("meter message", c.type), 1);
      EXPECT_EQ(log.log()->LineCount(), threshold == c.level ? 1u : 0u)
          << "type " << c.type << " at threshold " << threshold;
    }
  }
}

TEST(MeterLogCallback, WritesTheSdkTextLiterally) {
  TempDir dir;
  const std::string file = dir.File("printjx.log");
  SetEnvironmentVariableA("PRINTJX", file.c_str());
  // Reset after the variable is set, so print output goes to this file.
  AppPrintResetForTesting();
  {
    ScopedAppLog log(5);
    // The percent signs must come through unexpanded, so the text is not used as a format.
    EXPECT_EQ(MeterLogCallback("reading %d of %s at 100%\r\n", 2), 1);
    // A null message still returns 1 but adds no line, as the count of 1 below shows.
    EXPECT_EQ(MeterLogCallback(nullptr, 1), 1);
    ASSERT_EQ(log.log()->LineCount(), 1u);
    EXPECT_EQ(log.log()->Line(0), L"reading %d of %s at 100%\r\n");
  }
  // The variable is cleared and the print state reset before the file is read, so later tests do
  // not print into it.
  SetEnvironmentVariableA("PRINTJX", nullptr);
  AppPrintResetForTesting();
  const std::string written = ReadWholeFile(file);
  EXPECT_NE(written.find(" reading %d of %s at 100%\r\n"), std::string::npos) << written;
}

TEST(MeterDecryptCallback, DecryptsThroughTheLibraryBesideTheExecutable) {
  char input[] = "{F>@C2Ge";
  char output[sizeof input] = {};
  // Zeroed so the check below shows that the callback set the length.
  g_decryptLength = 0;
  EXPECT_EQ(MeterDecryptCallback(input, output), 1);
  // The interface is non-null after the call only if the library was found and loaded.
  ASSERT_NE(g_decryptInterface, nullptr) << "decrypt.dll was not found beside the test";
  EXPECT_STREQ(output, "Lumorav6");
  EXPECT_EQ(g_decryptLength, 8u);
}

}  // namespace
