// Opening a file that comes from outside the program (the store, a script,
// an asset): only a regular file is read, it is opened without blocking, so a
// FIFO or a device under the name never stalls the game, and it is judged on
// the opened file itself, so nothing swapped in after a check is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// An open file descriptor, closed when it goes.
class OpenFile {
 public:
  OpenFile() = default;
  explicit OpenFile(int fd, uint64_t size = 0) : fd_(fd), size_(size) {}
  ~OpenFile();
  OpenFile(OpenFile&& other) noexcept;
  OpenFile& operator=(OpenFile&& other) noexcept;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  [[nodiscard]] int fd() const { return fd_; }
  [[nodiscard]] bool isOpen() const { return fd_ >= 0; }
  // Its size in bytes when it was opened and checked.
  [[nodiscard]] uint64_t size() const { return size_; }
  // Hands the descriptor over (to a stream that closes it); -1 afterwards.
  int release();

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
};

// The regular file at `path`, opened for reading, when it holds at most
// `most` bytes. Else nothing, and `problem` says why in a few words ("does
// not exist", "is a FIFO, not a regular file", "holds 3000000 bytes, more
// than 1048576").
[[nodiscard]] std::optional<OpenFile> openRegularFile(const std::string& path, size_t most,
                                                      std::string& problem);

// The whole of such a file. A file that grows past `most` while it is read
// is refused too.
[[nodiscard]] std::optional<std::string> readRegularFile(const std::string& path, size_t most,
                                                         std::string& problem);

// Whether `path` names nothing at all (not even a dangling link).
[[nodiscard]] bool nothingAt(const std::string& path);

// Whether two names lead to one file that exists.
[[nodiscard]] bool sameFile(const std::string& a, const std::string& b);

}  // namespace engine
