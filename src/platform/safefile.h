// Files read and written safely. Saving never leaves a file half written:
// the bytes go to a temporary file in the target's directory, which replaces
// the target only after every byte was written and flushed to disk. On any
// failure the old file (if there was one) stays as it was and no temporary
// file is left. Reading opens only regular files, and never waits on a pipe
// or a device.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QIODevice;

namespace orv {

// Calls `writer` with the temporary file open for writing; the file replaces
// `path` when the writer returns true and all its writes succeeded (keeping
// the permission bits of the file it replaces; a link to a file is written
// through). Returns
// true on success. `error`, when given, receives a short reason on failure.
// Shows no message: callers report failures with their own message number.
bool WriteFileAtomically(const std::string& path, const std::function<bool(QIODevice&)>& writer,
                         std::string* error = nullptr);

// The same for a ready byte buffer.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// The same, but a link at `path` is not followed: the new file takes the
// link's place, and whatever the link named stays as it was (for files
// that others may have planted, such as an installation's manifest).
bool ReplaceFileNotFollowing(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// Opens a regular file for reading; nullptr for anything else (missing,
// a directory, a device, a named pipe). The file is opened without
// blocking, so a pipe with no writer cannot hold the caller.
std::FILE* OpenRegularFile(const std::string& path);

// The whole content of the regular file at `path`; nullopt when it cannot
// be opened or read, or holds more than `maxBytes` (then *tooLarge, when
// given, is set; such a file is refused before it is read).
std::optional<std::string> ReadRegularFile(const std::string& path, std::uint64_t maxBytes = UINT64_MAX,
                                           bool* tooLarge = nullptr);

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace orv
