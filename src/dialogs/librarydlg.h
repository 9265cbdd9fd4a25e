// What the object and connector library dialogs share. Configure Object
// (COBJLST) and Configure Connector (CONNECTOR) are one list dialog over
// their library's entries; Configure Object Definition (COBJDEF) and
// Configure Connector Definition (CCTRDEF) are one definition dialog on an
// entry. Both procedures are written once for either kind of entry
// (LibraryEntry, ConnectorEntry); each dialog adds what is its own.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/records.h"
#include "editor/dialogcontext.h"
#include "platform/dialog.h"

namespace orv {

struct Resources;


// The controls of the library list dialogs.
namespace library_list {
enum : int {
  kIdDelete = 203,
  kIdEdit = 440,
  kIdAdd = 702,
  kIdEntries = 801,
  kIdFiles = 1300,
  kIdFilePreview = 1310,
  kIdEntryPreview = 1320,
};
constexpr int kPreviewSize = 90;
}  // namespace library_list

// The controls of the entry definition dialogs.
namespace entry_definition {
enum : int {
  kIdName = 1400,
  kIdWidth = 1410,
  kIdHeight = 1420,
  kIdBitmap = 1430,
  kIdCategory = 1990,
};
}  // namespace entry_definition

// The list dialog's controls: the pictures, the entries (headed
// `listLabel`), their previews and buttons, then `extra` below Delete.
DialogTemplate LibraryListTemplate(std::string name, std::string caption, std::string_view listLabel,
                                   std::vector<ControlDef> extra = {});

// The entry of the selected item of list `listId`, whose item data is its
// index in `entries`; nullptr when nothing is selected.
const LibraryEntry* SelectedLibraryEntry(const DialogProc& proc, int listId,
                                         const std::vector<LibraryEntry>& entries);

// The library list dialog: the program directory's pictures, the library's
// entries (sorted by name), a preview of each. Add makes an entry for the
// chosen picture and opens its definition dialog; Edit (or a double click)
// opens it on the chosen entry, which is then listed again under its name;
// Delete takes the entry off the list. OK writes the list in list order and
// ends the dialog, unless the write fails. A library file that is there but
// could not be read (its entries were never shown) is not overwritten: OK
// says so and writes nothing, unless Reset put a whole list in its place.
template <typename Entry>
class LibraryListProc : public DialogProc {
 public:
  explicit LibraryListProc(DialogContext ui) : ui_(ui) {}

  void Init() override;
  void Command(int id, int code) override;

 protected:
  // The library file's entries (none when it cannot be read); false when
  // the file is there but could not be read.
  virtual bool ReadEntries(std::vector<Entry>* entries) = 0;
  // The library file's name, for messages ("object.dat").
  virtual const char* FileName() const = 0;
  // Replaces the library file with `entries`; false when that failed.
  virtual bool WriteEntries(const std::vector<Entry>& entries) = 0;
  // The entry Add makes for a picture of `width` x `height` pixels.
  virtual Entry NewEntry(std::string_view bitmap, int width, int height) = 0;
  // The definition dialog on `entry`, in place.
  virtual void EditEntry(Entry& entry) = 0;

  // Lists `entries` in place of the list's items.
  void FillEntries(const std::vector<Entry>& entries);
  // The list now stands for the whole file (Reset): OK may write it.
  void ListReplaced() { unread_ = false; }

  DialogContext ui_;

 private:
  bool unread_ = false;  // the file is there but was not read
  int AddEntry(const Entry& e);
  Entry* EntryAt(int index);
  void FileSelected();
  void EntrySelected();
  void Add();
  void Edit();
  void Delete();
  void Ok();

  // Each list item owns a private copy of its entry (item data: its index
  // in blocks_; blocks are never removed while the dialog runs).
  std::vector<std::unique_ptr<Entry>> blocks_;
};

extern template class LibraryListProc<LibraryEntry>;
extern template class LibraryListProc<ConnectorEntry>;

// The entry definition dialog: the entry's name, picture file, category and
// size, the focus on the name. OK stores the name (at most `nameChars`
// characters) and the category (at most 19) at once, then the sizes when
// the dialog's own check accepts them, and ends the dialog; otherwise the
// dialog stays. Cancel ends it.
template <typename Entry>
class EntryDefinitionProc : public DialogProc {
 public:
  // `sizeChars`: the digits a size field takes.
  EntryDefinitionProc(Resources& res, Entry& entry, int nameChars, int sizeChars)
      : res_(res), entry_(entry), nameChars_(nameChars), sizeChars_(sizeChars) {}

  void Init() override;
  void Command(int id, int code) override;

 protected:
  // Checks the size fields and stores them in the entry; false, after the
  // message of the first field refused and with the focus on it, leaves the
  // entry's sizes as they were.
  virtual bool StoreSizes() = 0;

  // The text of a size field, as far as it takes digits.
  std::string SizeText(int id) const { return ItemText(id, sizeChars_); }
  // Puts the focus on a refused field; false.
  bool Refuse(int id) {
    Focus(id);
    return false;
  }

  Resources& res_;
  Entry& entry_;

 private:
  void Ok();

  int nameChars_, sizeChars_;
};

extern template class EntryDefinitionProc<LibraryEntry>;
extern template class EntryDefinitionProc<ConnectorEntry>;

}  // namespace orv
