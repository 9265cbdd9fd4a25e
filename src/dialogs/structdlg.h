// The STRUCT dialog ("Template") of Edit > Template: the templates of the
// program directory with a preview; saving the selected area as a new
// template, deleting one, and inserting one into the selected area.
#pragma once

#include <QImage>
#include <string>
#include <vector>

#include "diagram/records.h"
#include "platform/dialog.h"

namespace orv {

struct Resources;

// The controls of the STRUCT dialog.
namespace struct_dialog {
enum : int {
  kIdName = 1600,
  kIdList = 1610,
  kIdPreview = 802,
  kIdAdd = 702,
  kIdDelete = 203,
};
}  // namespace struct_dialog

const DialogTemplate& StructTemplate();

// The preview area's size in pixels.
constexpr int kPreviewWidth = 216;
constexpr int kPreviewHeight = 168;

// The names of the template files (".stp", any letter case) in the program
// directory and the user folder (editor/programfiles.h), sorted.
std::vector<std::string> TemplateNames(const Resources& res);

// Preview of the template file `name` of the program directory (the user's
// copy first): `image` is
// filled white and the template drawn into it at 50 %, its top-left corner
// 500 twips from the image's corner. The diagram, the zoom and the file
// name stay as they are; the template is drawn with the diagram's
// `defaults` and `page`. A file that cannot be read shows 5296 and leaves
// the image white (returns false).
bool DrawTemplatePreview(Resources& res, const DefaultDefinition& defaults, const PageDefinition& page,
                         const std::string& name, QImage& image);

// The dialog's procedure. What it ends with: 1 after OK (the template
// chosen, in chosenFile(); the caller reads it into the edit block), 702
// after Add (a valid file name typed, in addedFile(); the caller writes
// the area under it), 2 after Cancel. Delete removes the user's copy of a
// template file at once.
class StructProc : public DialogProc {
 public:
  StructProc(Resources& res, const DefaultDefinition& defaults, const PageDefinition& page);
  void Init() override;
  void Command(int id, int notification) override;
  // The picture the preview area shows.
  const QImage& preview() const { return preview_; }
  const std::string& addedFile() const { return addedFile_; }
  const std::string& chosenFile() const { return chosenFile_; }

 private:
  void Choose();
  void Ok();
  void Add();
  void Delete();
  void ShowPreview(const std::string& name);

  Resources& res_;
  DefaultDefinition defaults_;
  PageDefinition page_;
  QImage preview_;
  std::string addedFile_, chosenFile_;
};

}  // namespace orv
