/*
 * Reads tagged blocks from an open stream and builds padded tag fields in memory; ReadTag fetches
 * its field through Read, so tags and records meet the end of the input alike.
 */
#include "diagram/blocks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace orv {

std::size_t BlockReader::Read(void* dest, std::size_t size) {
  std::uint8_t buffer[sizeof(DefaultDefinition)];
  std::size_t total = 0;
  auto* out = static_cast<std::uint8_t*>(dest);
  while (total < size) {
    std::size_t want = std::min(size - total, sizeof buffer);
    std::size_t got = std::fread(buffer, 1, want, file_);
    std::memcpy(out + total, buffer, got);
    total += got;
    // A short fread means end of file or an error.
    if (got < want) break;
  }
  return total;
}

bool BlockReader::ReadTag(std::string& text) {
  char tag[kTagSize] = {};
  std::size_t got = Read(tag, kTagSize);
  if (got == 0) return false;
  text = FieldText(tag);
  return true;
}

void AppendTag(std::string& out, const char* tag) {
  char field[kTagSize] = {};
  std::memcpy(field, tag, std::min(std::strlen(tag), kTagSize));
  out.append(field, kTagSize);
}

}  // namespace orv
