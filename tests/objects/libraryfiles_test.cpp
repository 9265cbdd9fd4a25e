// Reading the library files: object.dat / objdef.dat (51-byte entries),
// connect.dat (59-byte entries) and ency.dat (290-byte objects), record by
// record to the end, a short last record kept with its missing bytes zero,
// and the message of a missing file.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "connections/connectorlib.h"
#include "objects/library.h"
#include "objects/referlist.h"
#include "support/testing.h"

namespace orv {
namespace {

// The records a reader gives, as raw bytes each.
using Reader = std::function<std::vector<std::string>(std::string_view)>;

template <typename T>
std::vector<std::string> AsBytes(const std::vector<T>& records) {
  std::vector<std::string> out;
  for (const T& r : records)
    out.emplace_back(reinterpret_cast<const char*>(RecordBytes(r)), sizeof(T));
  return out;
}

TEST(LibraryFiles, WholeRecordsToTheEndAndAShortLastOneZeroFilled) {
  struct Kind {
    const char* file;
    std::size_t size;
    Reader read;
  } kinds[] = {
      {"object.dat", sizeof(LibraryEntry),
       [](std::string_view b) { return AsBytes(ParseLibraryBytes(b)); }},
      {"connect.dat", sizeof(ConnectorEntry),
       [](std::string_view b) { return AsBytes(ParseConnectorBytes(b)); }},
      {"ency.dat", sizeof(ObjectRecord),
       [](std::string_view b) { return AsBytes(ParseReferBytes(b)); }},
  };
  for (const Kind& k : kinds) {
    std::string first(k.size, 'a'), second(k.size, 'b');
    EXPECT_TRUE(k.read("").empty()) << k.file;
    EXPECT_EQ(k.read(first + second), (std::vector<std::string>{first, second})) << k.file;
    // Ten bytes of a third record: the rest of it is zero, not the bytes of
    // the record before.
    std::string third = std::string(10, 'c') + std::string(k.size - 10, '\0');
    EXPECT_EQ(k.read(first + second + std::string(10, 'c')),
              (std::vector<std::string>{first, second, third}))
        << k.file;
  }
}

TEST(LibraryFiles, ReadFromTheProgramDirectoryOrTheirMessage) {
  test::TestEditor t;
  const std::string dir = test::TempDir();
  t.ed.doc.szProgramDir = dir + "/";
  std::vector<LibraryEntry> objects;
  std::vector<ConnectorEntry> connectors;
  std::vector<ObjectRecord> refer;
  EXPECT_FALSE(ReadLibraryFile(t.ed, "object.dat", &objects));
  EXPECT_FALSE(ReadConnectorLibrary(t.ed, &connectors));
  EXPECT_FALSE(ReadReferList(t.ed, &refer));
  ASSERT_EQ(t.boxes->shown.size(), 3u);
  EXPECT_EQ(t.boxes->shown[0].text, "OBJECT.DAT not found");
  EXPECT_EQ(t.boxes->shown[1].text, "CONNECT.DAT not Found");
  EXPECT_EQ(t.boxes->shown[2].text, "Unable to load ENCY.DAT");

  LibraryEntry e = ZeroRecord<LibraryEntry>();
  SetFieldText(e.entryName, "Disk");
  SetFieldText(e.entryBitmap, "disk.bmp");
  e.entryWidth = 32;
  // Names are found whatever their letter case on disk.
  std::ofstream(dir + "/OBJDEF.DAT", std::ios::binary)
      .write(reinterpret_cast<const char*>(&e), sizeof e);
  ASSERT_TRUE(ReadLibraryFile(t.ed, "objdef.dat", &objects));
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(FieldText(objects[0].entryBitmap), "disk.bmp");
  EXPECT_EQ(objects[0].entryWidth, 32);
}

}  // namespace
}  // namespace orv
