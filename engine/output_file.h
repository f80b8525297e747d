// A file the program writes: the trace, a screenshot. Every write is checked
// and goes out whole or not at all: a write that fails halfway cuts a regular
// file back to where it began, so a reader never meets half a line or half a
// picture. Opening never waits, so a FIFO that no one reads is refused at once.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // The file at `path`, made or emptied. False, with why in `problem`
  // ("Is a directory", "No such file or directory").
  bool open(const std::string& path, std::string& problem);
  // The standard output, which stays open when this file closes.
  void openStandardOutput();
  [[nodiscard]] bool isOpen() const { return fd_ >= 0; }
  // All of `bytes`; else false, with why in `problem` ("No space left on device").
  bool write(std::string_view bytes, std::string& problem);
  // False, with why, when the system reports a failure of the writes only now.
  bool close(std::string& problem);

 private:
  void start(int fd, bool owned);

  int fd_ = -1;
  bool owned_ = false;
  // Only a regular file can be cut back after a write that failed halfway.
  bool regular_ = false;
};

}  // namespace engine
