#include "dialogs/opendlg.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <system_error>

#include "editor/drawcontext.h"
#include "editor/messages.h"
#include "editor/resources.h"
#include "platform/ascii.h"

namespace orv {

namespace fs = std::filesystem;

namespace {

bool IsDirectory(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

// A typed name as the absolute, tidied path it stands for.
std::string ResolvedPath(const FileDialogState& files, const std::string& name) {
  return fs::path(FullPathOf(files, name)).lexically_normal().string();
}

// The OPEN template's procedure in its Open and Save (the chosen path
// handed to `act`) and Link To forms, or with `write` given, in its Export
// form: caption "Export", its own "*.bmp" list pattern, ".bmp" added to a
// name without a dot, and the chosen file handed to `write`.
class OpenProc : public DialogProc {
 public:
  using WriteFn = std::function<bool(const std::string&, int)>;
  using ActFn = std::function<bool(const std::string&)>;
  OpenProc(Resources& res, FileDialogState& files, FileDialogMode mode, const WriteFn* write = nullptr,
           const ActFn* act = nullptr, const std::string& current = {})
      : res_(res), files_(files), mode_(mode), write_(write), act_(act),
        pattern_(write ? exportPattern_ : files.pattern), current_(current) {}
  bool done = false;
  std::string chosen;  // the Link To name, the Open or Save path

  void Init() override {
    remembered_ = current_.empty() ? std::string() : ResolvedPath(files_, current_);
    LimitText(kOpenName, 127);
    Fill();
    SetItemText(kOpenName, pattern_);
    SelectAllText(kOpenName);
    Focus(kOpenName);
    if (write_) {
      LimitText(kExportResolution, 4);
      SetItemText(kExportResolution, std::to_string(files_.exportDpi));
    }
    SetCaption(write_                               ? "Export"
               : mode_ == FileDialogMode::Open ? "Open"
               : mode_ == FileDialogMode::Save ? "Save"
                                               : "Link To");
  }

  void Command(int id, int code) override {
    if (id == kOpenList && code == LBN_SELCHANGE) {
      Selected();
    } else if ((id == kOpenList && code == LBN_DBLCLK) || (id == kIdOk && code == BN_CLICKED)) {
      Accept();
    } else if (id == kIdCancel && code == BN_CLICKED) {
      End(2);
    }
  }

 private:
  void Fill() {
    const std::string dir = CurrentDirectory(files_);
    ListClear(kOpenList);
    for (const std::string& entry : DirectoryListing(dir, pattern_)) {
      bool isDir = entry.size() >= 2 && entry.front() == '[' && entry.back() == ']';
      ListAdd(kOpenList, entry, isDir ? 1 : 0);
    }
    SetItemText(kOpenDirectory, dir);
  }

  void Selected() {
    int i = ListSel(kOpenList);
    if (i < 0) return;
    std::string text = ListText(kOpenList, i);
    if (ListData(kOpenList, i) == 1)
      SetItemText(kOpenName, text.substr(1, text.size() - 2) + "/" + pattern_);
    else
      SetItemText(kOpenName, text);
    SelectAllText(kOpenName);
  }

  void Accept() {
    std::string text = ItemText(kOpenName, 127);
    if (text.find_first_of("*?") != std::string::npos) {
      ChangePattern(text);
      return;
    }
    if (text.empty()) {
      ShowMessage(res_, 5110);
      Focus(kOpenName);
      return;
    }
    if (write_) {
      Export(text);
      return;
    }
    std::size_t slash = text.rfind('/');
    std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    if (text.find('.', base) == std::string::npos) text += ".ov1";

    if (mode_ == FileDialogMode::Save) {
      const std::string path = ResolvedPath(files_, text);
      if (path != remembered_ && Exists(path) && Ask(res_, 5297) != IDYES) return;
      if (act_ && *act_ && !(*act_)(path)) {
        // Nothing was written: the user may choose another name or cancel.
        Focus(kOpenName);
        return;
      }
      chosen = path;
      done = true;
    } else if (mode_ == FileDialogMode::Open) {
      // The diagram opens while the dialog is still up: a password or a
      // refusal is asked or said over it.
      chosen = ResolvedPath(files_, text);
      done = act_ && *act_ ? (*act_)(chosen) : true;
    } else {
      chosen = text;
      done = true;
    }
    End(1);
  }

  // Export: a name with no dot anywhere gets ".bmp"; an existing file is
  // replaced only after the question; the dialog closes once the writer
  // has run (it reports its own failure).
  void Export(std::string text) {
    // The resolution first: a wrong one keeps the dialog open on it.
    const std::string dpiText = ItemText(kExportResolution, 4);
    if (!CheckFormat(res_, dpiText, 1)) {
      Focus(kExportResolution);
      return;
    }
    const int dpi = ToNumber(dpiText);
    if (!CheckRange(res_, dpi, kMinExportDpi, kMaxExportDpi)) {
      Focus(kExportResolution);
      return;
    }
    files_.exportDpi = dpi;
    if (text.find('.') == std::string::npos) text += ".bmp";
    const std::string path = ResolvedPath(files_, text);
    if (Exists(path) && Ask(res_, 5297) != IDYES) return;
    done = (*write_)(path, dpi);
    End(1);
  }

  // A text with a wildcard: its directory part (up to the last "/") moves
  // the list, the rest becomes the pattern; the dialog stays open.
  void ChangePattern(const std::string& text) {
    std::size_t slash = text.rfind('/');
    std::string dirPart = slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
    std::string pattern = slash == std::string::npos ? text : text.substr(slash + 1);
    if (!dirPart.empty()) {
      fs::path dir = fs::path(dirPart).is_absolute() ? fs::path(dirPart) : fs::path(CurrentDirectory(files_)) / dirPart;
      std::error_code ec;
      fs::path canonical = fs::canonical(dir, ec);
      if (ec || !IsDirectory(canonical)) {
        ShowMessage(res_, 5296);
        SelectAllText(kOpenName);
        Focus(kOpenName);
        return;
      }
      files_.currentDir = canonical.string();
    }
    pattern_ = pattern;
    Fill();
    SetItemText(kOpenName, pattern);
    SelectAllText(kOpenName);
    Focus(kOpenName);
  }

  Resources& res_;
  FileDialogState& files_;
  FileDialogMode mode_;
  const WriteFn* write_;
  const ActFn* act_;
  std::string exportPattern_ = "*.bmp";
  std::string& pattern_;  // the list pattern: the Export form keeps its own
  std::string current_;
  std::string remembered_;
};

}  // namespace

const DialogTemplate& OpenTemplate() {
  static const DialogTemplate tpl{
      "OPEN",
      "Open",
      340,
      290,
      {
          {kOpenSpecLabel, ControlKind::Static, "File Specification", 12, 10, 200, 20},
          {kOpenName, ControlKind::Edit, "", 12, 32, 316, 24, kPathText},
          {kOpenDirectory, ControlKind::Static, "", 12, 62, 316, 20, kPathText},
          {kOpenFileLabel, ControlKind::Static, "File", 12, 86, 200, 20},
          {kOpenList, ControlKind::ListBox, "", 12, 108, 220, 170, kPathText},
          {kIdOk, ControlKind::DefButton, "&Open", 244, 108, 84, 28},
          {kIdCancel, ControlKind::Button, "Cancel", 244, 144, 84, 28},
      }};
  return tpl;
}

const DialogTemplate& ExportTemplate() {
  static const DialogTemplate tpl = [] {
    DialogTemplate t = OpenTemplate();
    t.controls.push_back({kExportResolutionLabel, ControlKind::Static, "&Resolution", 244, 190, 84, 20});
    t.controls.push_back({kExportResolution, ControlKind::Edit, "", 244, 212, 48, 24});
    t.controls.push_back({-1, ControlKind::Static, "dpi", 298, 214, 30, 20});
    return t;
  }();
  return tpl;
}

FileChoice RunFileDialog(DialogContext ui, FileDialogState& files, FileDialogMode mode,
                         const std::function<bool(const std::string&)>& act, const std::string& current) {
  FileChoice choice;
  OpenProc proc(ui.res, files, mode, nullptr, &act, current);
  choice.result = ui.dialogs.Run(proc, OpenTemplate()) == 1 ? 1 : 2;
  choice.done = choice.result == 1 && proc.done;
  if (choice.done) choice.name = proc.chosen;
  return choice;
}

int ExportFileDialog(DialogContext ui, FileDialogState& files,
                     const std::function<bool(const std::string&, int)>& write) {
  OpenProc proc(ui.res, files, FileDialogMode::Save, &write);
  return ui.dialogs.Run(proc, ExportTemplate()) == 1 ? 1 : 2;
}

int ExportFileDialog(DialogContext ui, FileDialogState& files, const std::function<bool(const std::string&)>& write) {
  return ExportFileDialog(ui, files, std::function<bool(const std::string&, int)>(
                                         [&write](const std::string& path, int) { return write(path); }));
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  // Iterative wildcard match with one backtracking point per "*".
  std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || AsciiLower(pattern[p]) == AsciiLower(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::string> DirectoryListing(const std::string& dir, std::string_view pattern) {
  std::vector<std::string> files, dirs;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.empty() || name.front() == '.') continue;
    std::error_code typeEc;
    if (it->is_directory(typeEc)) {
      dirs.push_back(name);
    } else if (it->is_regular_file(typeEc) && MatchesPattern(name, pattern)) {
      files.push_back(name);
    }
  }
  std::sort(files.begin(), files.end(), AsciiNameLess);
  std::sort(dirs.begin(), dirs.end(), AsciiNameLess);
  std::vector<std::string> out = std::move(files);
  if (fs::path(dir).lexically_normal() != fs::path("/")) out.push_back("[..]");
  for (const std::string& d : dirs) out.push_back("[" + d + "]");
  return out;
}

}  // namespace orv
