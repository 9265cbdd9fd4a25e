// Reading the library files: object.dat / objdef.dat (51-byte entries),
// connect.dat (59-byte entries) and ency.dat (290-byte objects), record by
// record to the end, a short last record kept with its missing bytes zero,
// and the message of a missing file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "connections/connectorlib.h"
#include "objects/library.h"
#include "objects/referlist.h"
#include "platform/dialog.h"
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
  t.ed.res.szProgramDir = dir + "/";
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

// A library holds at most as many entries as a list can show: a file with
// more is refused at once, with the message of a library that cannot be
// read, and gives no entries; one entry less is read whole.
TEST(LibraryFiles, AFileWithMoreEntriesThanAListCanShowIsRefused) {
  namespace fs = std::filesystem;
  struct Kind {
    const char* file;
    std::size_t size;
    const char* message;
    std::function<int(Editor&)> read;  // entries read, -1 when refused
  } kinds[] = {
      {"object.dat", sizeof(LibraryEntry), "Unable to read OBJECT.DAT: it holds more than 32767 entries",
       [](Editor& ed) {
         std::vector<LibraryEntry> e;
         return ReadLibraryFile(ed, "object.dat", &e) ? static_cast<int>(e.size()) : -1;
       }},
      {"objdef.dat", sizeof(LibraryEntry), "Unable to read OBJDEF.DAT: it holds more than 32767 entries",
       [](Editor& ed) {
         std::vector<LibraryEntry> e;
         return ReadLibraryFile(ed, "objdef.dat", &e) ? static_cast<int>(e.size()) : -1;
       }},
      {"connect.dat", sizeof(ConnectorEntry), "Unable to read CONNECT.DAT: it holds more than 32767 entries",
       [](Editor& ed) {
         std::vector<ConnectorEntry> e;
         return ReadConnectorLibrary(ed, &e) ? static_cast<int>(e.size()) : -1;
       }},
      {"ency.dat", sizeof(ObjectRecord), "Unable to load ENCY.DAT",
       [](Editor& ed) {
         std::vector<ObjectRecord> e;
         return ReadReferList(ed, &e) ? static_cast<int>(e.size()) : -1;
       }},
  };
  const std::uintmax_t full = kMaxListItems;
  for (const Kind& k : kinds) {
    const std::uintmax_t sizes[] = {full * k.size, full * k.size + 1, (full + 1) * k.size,
                                    std::uintmax_t(100) << 20};
    const int expected[] = {kMaxListItems, -1, -1, -1};
    for (int i = 0; i < 4; ++i) {
      test::TestEditor t;
      const std::string dir = test::TempDir();
      t.ed.res.szProgramDir = dir + "/";
      { std::ofstream(dir + "/" + k.file, std::ios::binary); }
      fs::resize_file(dir + "/" + k.file, sizes[i]);
      EXPECT_EQ(k.read(t.ed), expected[i]) << k.file << " of " << sizes[i] << " bytes";
      if (expected[i] < 0) {
        ASSERT_EQ(t.boxes->Texts(), std::vector<std::string>{k.message}) << k.file;
      } else {
        EXPECT_TRUE(t.boxes->shown.empty()) << k.file;
      }
    }
  }
}

}  // namespace
}  // namespace orv
