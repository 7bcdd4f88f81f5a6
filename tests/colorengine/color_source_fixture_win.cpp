/*
 * Implements the source-test fixture: an auto-reset event named like the display's loader event,
 * text files in the temporary folder, and a filter over the kept SDK log lines.
 */
#include "tests/colorengine/color_source_fixture_win.h"

#include <filesystem>
#include <fstream>

ColorSourceTest::ColorSourceTest()
    : event_(CreateEventA(nullptr, FALSE, FALSE, LoaderEventName(kDisplayIndex).c_str())) {}

ColorSourceTest::~ColorSourceTest() {
  if (event_ != nullptr) CloseHandle(event_);
}

void ColorSourceTest::WriteText(const std::string& name, const std::string& text) {
  const std::string path = folder_.File(name);
  // Makes the parent folders, so names such as "sub\\file.ini" can be written.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string ColorSourceTest::ReadText(const std::string& name) const {
  return ReadWholeFile(folder_.File(name));
}

bool ColorSourceTest::Signalled() const {
  return event_ != nullptr && WaitForSingleObject(event_, 0) == WAIT_OBJECT_0;
}

std::vector<std::string> ScopedSdkLog::Lines(const std::string& part) const {
  std::vector<std::string> lines;
  for (size_t i = 0; i < log_.LineCount(); ++i) {
    // A line is kept when `part` occurs anywhere in it, not only when the whole line matches.
    if (log_.Line(i).find(part) != std::string::npos) lines.push_back(log_.Line(i));
  }
  return lines;
}

std::vector<std::string> ColorSourceTest::LogLines(const std::string& part) const {
  return log_.Lines(part);
}
