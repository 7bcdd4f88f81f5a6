/*
 * Checks the meter SDK's log and decrypt callbacks, and each test swaps globals only for its own
 * scope through ScopedReplacement. ScopedAppLog writes a LogLevel threshold under a test registry
 * key, builds a CAppLog from it and points g_appLog at it. The level test counts the lines each
 * message type leaves at two thresholds. The literal test also reads back the file named by
 * PRINTJX, and the decrypt test loads decrypt.dll from beside the test executable.
 */
#include "app/meters/meter_callbacks_win.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <memory>

#include "app/app_log_win.h"
#include "app/app_registry_win.h"
#include "tests/support/scoped_environment_win.h"
#include "tests/support/scoped_replacement.h"
#include "tests/support/temp_dir.h"

namespace {

const AppKeyName kTestKey{L"Software", L"Halvern Optics", L"JX-meter-callback-test"};

// An application log of its own threshold in place of g_appLog for one test.
class ScopedAppLog {
 public:
  explicit ScopedAppLog(DWORD threshold) : log_(MakeLog(threshold)) {}
  // The body runs before the members are destroyed: the key goes first, then global_ restores
  // g_appLog, and only after that does log_ free the log.
  ~ScopedAppLog() { RegDeleteKeyW(HKEY_CURRENT_USER, kTestKey.Path().c_str()); }
  CAppLog* log() const { return log_.get(); }

 private:
  // Static, so it can run in the member initializer and write the threshold to the registry before
  // the CAppLog that reads the key is built.
  static std::unique_ptr<CAppLog> MakeLog(DWORD threshold) {
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, kTestKey.Path().c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                    nullptr, &key, nullptr);
    RegSetValueExW(key, L"LogLevel", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&threshold),
                   sizeof threshold);
    RegCloseKey(key);
    return std::make_unique<CAppLog>(kTestKey);
  }

  std::unique_ptr<CAppLog> log_;
  // Declared after log_, so it is built from the finished log; it is destroyed first, so g_appLog
  // is put back before the log is freed.
  ScopedReplacement<CAppLog*> global_{g_appLog, log_.get()};
};

struct TypeCase {
  uint32_t type;
  int level;
};

TEST(MeterLogCallback, PrintsEachMessageTypeAtItsLevel) {
  const TypeCase cases[] = {{1, 0}, {16, 0}, {32, 0}, {64, 0}, {2, 3},
                            {4, 5}, {8, 5},  {0, 5},  {3, 5},  {128, 5}};
  for (const TypeCase& c : cases) {
    // Passes at a threshold equal to its level and is dropped one below it.
    for (int threshold : {c.level - 1, c.level}) {
      // -1 would wrap in the DWORD cast, so a level-0 type is checked at 0 only.
      if (threshold < 0) continue;
      ScopedAppLog log(static_cast<DWORD>(threshold));
      // Returns 1 either way; for example, type 2 leaves no line at threshold 2 and one line at 3.
      EXPECT_EQ(MeterLogCallback("meter message", c.type), 1);
      EXPECT_EQ(log.log()->LineCount(), threshold == c.level ? 1u : 0u)
          << "type " << c.type << " at threshold " << threshold;
    }
  }
}

TEST(MeterLogCallback, WritesTheSdkTextLiterally) {
  TempDir dir;
  const std::string file = dir.File("printjx.log");
  {
    // Set before the sink is replaced, so the fresh sink sees it; it is destroyed last in this
    // block, after the log and the sink are gone.
    ScopedEnvironmentVariable printJx("PRINTJX", file.c_str());
    // A fresh sink reads the variable; the file is what this test looks at.
    ScopedReplacement<AppLogSink> sink(AppLogSinkSeam(), L"PRINTJX", [](const wchar_t*) {});
    ScopedAppLog log(5);
    // The percent signs must arrive unexpanded, both in the log line and in the file.
    EXPECT_EQ(MeterLogCallback("reading %d of %s at 100%\r\n", 2), 1);
    // A null message returns 1 and adds no line.
    EXPECT_EQ(MeterLogCallback(nullptr, 1), 1);
    ASSERT_EQ(log.log()->LineCount(), 1u);
    EXPECT_EQ(log.log()->Line(0), L"reading %d of %s at 100%\r\n");
  }
  // Read only after the block has ended, when the log, the sink and the variable have all been
  // taken down.
  const std::string written = ReadWholeFile(file);
  EXPECT_NE(written.find(" reading %d of %s at 100%\r\n"), std::string::npos) << written;
}

TEST(MeterDecryptCallback, DecryptsThroughTheLibraryBesideTheExecutable) {
  char input[] = "{F>@C2Ge";
  char output[sizeof input] = {};
  // Starting from null makes the callback load the library itself; the previous interface comes
  // back at the end of the scope.
  ScopedReplacement<HVODecryptInterface*> instance(g_decryptInterface, nullptr);
  ScopedReplacement<unsigned long> length(g_decryptLength, 0);
  EXPECT_EQ(MeterDecryptCallback(input, output), 1);
  ASSERT_NE(g_decryptInterface, nullptr) << "decrypt.dll was not found beside the test";
  EXPECT_STREQ(output, "Lumorav6");
  EXPECT_EQ(g_decryptLength, 8u);
}

}  // namespace
