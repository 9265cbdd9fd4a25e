// Saving a file without ever leaving it half written: the bytes go to a
// temporary file in the target's directory, which replaces the target only
// after every byte was written and flushed to disk. On any failure the old
// file (if there was one) stays as it was and no temporary file is left.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class QIODevice;

namespace orv {

// Calls `writer` with the temporary file open for writing; the file replaces
// `path` when the writer returns true and all its writes succeeded. Returns
// true on success. `error`, when given, receives a short reason on failure.
// Shows no message: callers report failures with their own message number.
bool WriteFileAtomically(const std::string& path, const std::function<bool(QIODevice&)>& writer,
                         std::string* error = nullptr);

// The same for a ready byte buffer.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);

}  // namespace orv
