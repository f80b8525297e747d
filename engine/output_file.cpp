/*
 * Writes to a file or to the standard output through one descriptor. Both ways of opening first
 * close what was open, then note in start() who owns the new descriptor and whether it can be cut
 * back. write() and close() act on those notes, and close() clears them, so one object can be
 * opened again.
 */
#include "engine/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

OutputFile::~OutputFile() {
  if (owned_) ::close(fd_);
}

void OutputFile::start(int fd, bool owned) {
  fd_ = fd;
  owned_ = owned;
  struct stat facts {};
  regular_ = ::fstat(fd, &facts) == 0 && S_ISREG(facts.st_mode);
}

bool OutputFile::open(const std::string& path, std::string& problem) {
  std::string ignored;
  close(ignored);
  // Opening a FIFO for writing waits for a reader unless it is asked not to.
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    problem = errno == ENXIO ? std::string("is a FIFO that nothing reads") : std::strerror(errno);
    return false;
  }
  // Once open, a write waits for room in a pipe rather than failing.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  start(fd, true);
  return true;
}

void OutputFile::openStandardOutput() {
  std::string ignored;
  close(ignored);
  start(STDOUT_FILENO, false);
}

bool OutputFile::write(std::string_view bytes, std::string& problem) {
  if (fd_ < 0) {
    problem = "is not open";
    return false;
  }
  const off_t begin = regular_ ? ::lseek(fd_, 0, SEEK_CUR) : -1;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      problem = put < 0 ? std::strerror(errno) : "takes no more bytes";
      // ftruncate leaves the file offset where it was, so it is moved back too; otherwise the next
      // write would leave a gap of zero bytes.
      if (done > 0 && begin >= 0 && ::ftruncate(fd_, begin) == 0) ::lseek(fd_, begin, SEEK_SET);
      return false;
    }
    done += static_cast<size_t>(put);
  }
  return true;
}

bool OutputFile::close(std::string& problem) {
  // The fields are cleared before the system call, so even a failed close leaves the object not
  // open and the destructor never closes the descriptor twice.
  const bool owned = owned_;
  const int fd = fd_;
  fd_ = -1;
  owned_ = false;
  regular_ = false;
  if (!owned || ::close(fd) == 0) return true;
  problem = std::strerror(errno);
  return false;
}

}  // namespace engine
