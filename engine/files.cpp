/*
 * Opens a path, checks what the descriptor really refers to, and reads it whole under a byte
 * limit. openRegularFile does the opening and checking; readRegularFile builds on it and counts
 * the bytes that arrive. A failure comes back as an empty optional with a phrase in `problem` that
 * reads on from a file name. OpenFile owns the descriptor, so each early return closes it.
 */
#include "engine/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {

namespace {

const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a file";
}

}  // namespace

OpenFile::~OpenFile() {
  if (fd_ >= 0) ::close(fd_);
}

// The source is left at -1, so its destructor closes nothing.
OpenFile::OpenFile(OpenFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(std::exchange(other.size_, 0)) {}

OpenFile& OpenFile::operator=(OpenFile&& other) noexcept {
  // Assigning an object to itself would otherwise close the descriptor and then keep its number.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

int OpenFile::release() { return std::exchange(fd_, -1); }

std::optional<OpenFile> openRegularFile(const std::string& path, size_t most,
                                        std::string& problem) {
  if (path.empty()) {
    problem = "is an empty name";
    return std::nullopt;
  }
  // Opening a FIFO for reading waits for a writer unless it is asked not to.
  OpenFile file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file.isOpen()) {
    problem = errno == ENOENT ? std::string("does not exist") : std::strerror(errno);
    return std::nullopt;
  }
  struct stat facts {};
  if (::fstat(file.fd(), &facts) != 0) {
    problem = std::strerror(errno);
    return std::nullopt;
  }
  if (!S_ISREG(facts.st_mode)) {
    problem = std::string("is ") + kindOf(facts.st_mode) + ", not a regular file";
    return std::nullopt;
  }
  // A file of exactly `most` bytes passes.
  if (facts.st_size < 0 || static_cast<unsigned long long>(facts.st_size) > most) {
    problem =
        "holds " + std::to_string(facts.st_size) + " bytes, more than " + std::to_string(most);
    return std::nullopt;
  }
  // A regular file never blocks; readers further on may expect the usual mode.
  const int flags = ::fcntl(file.fd(), F_GETFL);
  if (flags >= 0) ::fcntl(file.fd(), F_SETFL, flags & ~O_NONBLOCK);
  // release() leaves `file` at -1, so its destructor does not close the descriptor that the result
  // now owns.
  return OpenFile(file.release(), static_cast<uint64_t>(facts.st_size));
}

std::optional<std::string> readRegularFile(const std::string& path, size_t most,
                                           std::string& problem) {
  std::optional<OpenFile> file = openRegularFile(path, most, problem);
  if (!file) return std::nullopt;
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(file->fd(), buffer, sizeof buffer);
    // A signal can interrupt the read before a byte arrives; that is no failure, so it tries
    // again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      problem = std::strerror(errno);
      return std::nullopt;
    }
    if (got == 0) break;
    // Tested before appending, so `text` never exceeds `most`. With a limit of 100000, a first
    // read of 65536 fits and a second of 40000 would make 105536, which is refused.
    if (text.size() + static_cast<size_t>(got) > most) {
      problem = "grew past " + std::to_string(most) + " bytes while it was read";
      return std::nullopt;
    }
    text.append(buffer, static_cast<size_t>(got));
  }
  return text;
}

bool nothingAt(const std::string& path) {
  struct stat facts {};
  // Other failures, such as a folder that may not be searched, give false: the name is not known
  // to be free.
  return ::lstat(path.c_str(), &facts) != 0 && errno == ENOENT;
}

bool sameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  // Device and inode together identify a file, and stat follows links, so a link matches its
  // target.
  return !a.empty() && !b.empty() && ::stat(a.c_str(), &first) == 0 &&
         ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

}  // namespace engine
