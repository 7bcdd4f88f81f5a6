/*
 * Turns an argument list into ParseParam calls and exposes each argument as written through raw_
 * for the length of its call.
 */
#include "framework/command_line_info.h"

void CCommandLineInfo::ParseParam(const wchar_t*, bool, bool) {}

void ParseArguments(const std::vector<std::wstring>& args, CCommandLineInfo& info) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::wstring& arg = args[i];
    // An empty argument is never a flag.
    const bool flag = !arg.empty() && (arg[0] == L'-' || arg[0] == L'/');
    const bool last = i + 1 == args.size();
    info.raw_ = arg;
    info.ParseParam(arg.c_str() + (flag ? 1 : 0), flag, last);
  }
  // Clearing raw_ keeps RawParam empty outside ParseParam.
  info.raw_.clear();
}
