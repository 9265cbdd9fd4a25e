// Test helpers for file bytes and for running the orvan program.
#pragma once

#include <QByteArray>
#include <QStringList>
#include <cstdint>
#include <string>

namespace orv::test {

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

// A copy of the default program directory's files (pictures and library
// files) in a fresh temporary directory; returns it with a trailing "/".
std::string ProgramDirCopy();

// While it lives, no file can grow beyond `bytes`: a longer write fails as
// on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::uint64_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  std::uint64_t savedCur_, savedMax_;
  void (*savedHandler_)(int);
};

// A 20-byte diagram file tag: the text padded with NULs.
std::string Tag(const char* text);

// The bytes of a record as they lie in memory.
template <typename T>
std::string Bytes(const T& record) {
  return std::string(reinterpret_cast<const char*>(&record), sizeof(T));
}

// Runs the orvan program as a user would on a machine without a display
// (no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM) and collects its output.
// With `input`, those bytes are its standard input (otherwise it is empty).
struct Outcome {
  int status = -1;  // exit code, -1 when it crashed or did not finish
  QByteArray out, err;
};
Outcome RunOrvan(const QStringList& args, int timeoutMs = 120000, const QByteArray* input = nullptr);

}  // namespace orv::test
