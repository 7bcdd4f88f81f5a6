// POSIX: O_APPEND makes every write land at the end of the file, atomically.
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include "sim/lab/trace.h"

bool AppendTraceLine(const std::string& path, const std::string& line) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const ssize_t written = write(fd, line.data(), line.size());
  close(fd);
  return written == static_cast<ssize_t>(line.size());
}
#endif
