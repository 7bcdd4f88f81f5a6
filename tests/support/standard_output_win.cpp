/*
 * Points stdout's file descriptor at a new temporary file for the call, then restores it and reads
 * the file back.
 */
#include "tests/support/standard_output_win.h"

#include <windows.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>

#include <cstdio>

std::string StandardOutputOf(const std::function<void()>& call) {
  // Otherwise output buffered before the call would land in the file.
  std::fflush(stdout);
  char folder[MAX_PATH] = {};
  char path[MAX_PATH] = {};
  GetTempPathA(sizeof folder, folder);
  GetTempFileNameA(folder, "jxo", 0, path);
  const int saved = _dup(_fileno(stdout));
  FILE* file = std::fopen(path, "w+b");
  if (saved < 0 || file == nullptr) {
    ADD_FAILURE() << "standard output cannot be redirected";
    call();
    return std::string();
  }
  _dup2(_fileno(file), _fileno(stdout));
  call();
  // Flushing before the restore sends the call's buffered output to the file, not the console.
  std::fflush(stdout);
  _dup2(saved, _fileno(stdout));
  _close(saved);
  std::string text;
  std::fseek(file, 0, SEEK_SET);
  char chunk[512];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) text.append(chunk, n);
  std::fclose(file);
  DeleteFileA(path);
  return text;
}
