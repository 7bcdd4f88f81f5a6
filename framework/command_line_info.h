// The command-line object the application hands its arguments to, and the splitting of an
// argument list into ParseParam calls.
#pragma once

#include <string>
#include <vector>

class CCommandLineInfo {
 public:
  virtual ~CCommandLineInfo() = default;

  // Called once per argument after the program name, in order. An argument written with a
  // leading "-" or "/" arrives without that character and with `flag` set; the last argument
  // arrives with `last` set. The base keeps nothing: the tool has no document to open.
  virtual void ParseParam(const wchar_t* param, bool flag, bool last);

  // The argument being parsed exactly as it was written (with its "-" or "/"); empty outside
  // ParseParam.
  const std::wstring& RawParam() const { return raw_; }

 private:
  friend void ParseArguments(const std::vector<std::wstring>& args, CCommandLineInfo& info);
  std::wstring raw_;
};

// Feeds `args` (the arguments after the program name) to `info.ParseParam`.
void ParseArguments(const std::vector<std::wstring>& args, CCommandLineInfo& info);
