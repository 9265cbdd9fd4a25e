// Any bytes as object.dat: every whole 51-byte record is an entry, a short
// last one is kept with zeros, from the bytes as from the file.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "editor/editor.h"
#include "objects/library.h"
#include "support/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<orv::LibraryEntry> entries = orv::ParseLibraryBytes(bytes);
  const std::size_t record = sizeof(orv::LibraryEntry);
  if (entries.size() != (size + record - 1) / record) std::abort();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::size_t n = std::min(record, size - i * record);
    if (std::memcmp(&entries[i], data + i * record, n) != 0) std::abort();
    for (std::size_t k = n; k < record; ++k)
      if (orv::RecordBytes(entries[i])[k] != 0) std::abort();
  }
  orv::Editor& ed = orv::fuzz::FreshEditor(true);
  orv::fuzz::WriteScratchFile("object.dat", data, size);
  std::vector<orv::LibraryEntry> fromFile;
  if (!orv::ReadLibraryFile(ed, "OBJECT.DAT", &fromFile) || fromFile.size() != entries.size())
    std::abort();
  if (!fromFile.empty() &&
      std::memcmp(fromFile.data(), entries.data(), entries.size() * record) != 0)
    std::abort();
  return 0;
}
