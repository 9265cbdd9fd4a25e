// The block codec of diagram and template files: a sequence of 20-byte
// tags, each followed by the block it names (the PageDefinition, the
// DefaultDefinition, then object, connection and shape records).
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "diagram/records.h"

namespace orv {

// The five tags; a tag field is the text padded with NULs to 20 bytes and
// compared as a NUL-terminated text. The shape tag is spelled so in every
// file.
inline constexpr std::size_t kTagSize = 20;
inline constexpr char kTagPage[] = "Page Definition";
inline constexpr char kTagDefault[] = "Default Definition";
inline constexpr char kTagObject[] = "Object Definition";
inline constexpr char kTagConnection[] = "Connect Definition";
inline constexpr char kTagShape[] = "Rect Definiition";

// Reads the blocks of a diagram or template file. Every read returns how
// many bytes it got; the bytes a short read does not deliver are left as
// the destination held them.
class BlockReader {
 public:
  explicit BlockReader(std::FILE* file) : file_(file) {}
  // The next tag: false when no byte could be read. The text is what comes
  // before the first NUL (at most 20 characters).
  bool ReadTag(std::string& text);
  std::size_t Read(void* dest, std::size_t size);

 private:
  std::FILE* file_;
};

// Writing blocks: a tag padded with NULs to 20 bytes, a record as it lies
// in memory.
void AppendTag(std::string& out, const char* tag);
template <typename T>
void AppendRecord(std::string& out, const T& record) {
  out.append(reinterpret_cast<const char*>(&record), sizeof(T));
}

}  // namespace orv
