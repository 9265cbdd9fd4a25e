/*
 * Turns the rows of the command table into the menu tree, the accelerator list and the toolbar
 * row, and composes the texts shown for a command. The three tables are each built on first use
 * and then kept, so references and pointers into them stay good. Menu texts and tool tips both
 * take their keys from the accelerator table, so its order is the order in which keys are listed.
 */
#include "shell/menus.h"

#include <QKeySequence>
#include <algorithm>

#include "shell/commands.h"


namespace orv {

namespace {

// Takes a parent before its children and skips popups (0) and separators (-1), though a popup's
// own items are still walked.
void Collect(const std::vector<MenuItemDef>& items, std::vector<const MenuItemDef*>& out) {
  for (const MenuItemDef& item : items) {
    if (item.id > 0) out.push_back(&item);
    Collect(item.items, out);
  }
}

// The popup `text` among `items`, made at their end when there is none.
std::vector<MenuItemDef>& PopupIn(std::vector<MenuItemDef>& items, const std::string& text) {
  for (MenuItemDef& item : items)
    if (item.id == 0 && item.text == text) return item.items;
  items.push_back(MenuItemDef{0, text, {}});
  // The reference holds only until `items` grows again, so MainMenu walks down from the bar anew
  // for each row.
  return items.back().items;
}

}  // namespace

const std::vector<MenuItemDef>& MainMenu() {
  static const std::vector<MenuItemDef> menu = [] {
    std::vector<MenuItemDef> bar;
    for (const CommandRow& row : CommandRows()) {
      if (!row.menu) continue;
      std::vector<MenuItemDef>* items = &bar;
      const std::string path = row.menu;
      for (std::size_t start = 0;;) {
        const std::size_t cut = path.find('|', start);
        // Each part of the path goes one level deeper: "A|B" finds or makes A in the bar, then B
        // inside A.
        items = &PopupIn(*items, path.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
        if (cut == std::string::npos) break;
        start = cut + 1;
      }
      if (row.separatorBefore) items->push_back(MenuItemDef{-1, "", {}});
      // A row without text still makes its popup, and its separator if it asks for one, but adds
      // no command.
      if (row.text) items->push_back(MenuItemDef{row.id, row.text, {}});
    }
    return bar;
  }();
  return menu;
}

std::vector<const MenuItemDef*> MenuCommands() {
  std::vector<const MenuItemDef*> out;
  Collect(MainMenu(), out);
  return out;
}

const MenuItemDef* FindMenuItem(int id) {
  for (const MenuItemDef* item : MenuCommands())
    if (item->id == id) return item;
  return nullptr;
}

const std::vector<AcceleratorDef>& Accelerators() {
  static const std::vector<AcceleratorDef> table = [] {
    std::vector<AcceleratorDef> keys;
    for (const CommandRow& row : CommandRows())
      for (int key : row.keys)
        if (key != 0) keys.push_back(AcceleratorDef{key, row.id});
    for (const CommandRow& row : CommandRows())
      for (int key : row.standIns)
        if (key != 0) keys.push_back(AcceleratorDef{key, row.id, false});
    return keys;
  }();
  return table;
}

namespace {

// A key as the menus write it ("Ctrl+Shift+S").
std::string KeyText(int key) { return QKeySequence(key).toString(QKeySequence::PortableText).toStdString(); }

// The keys an item's text names after its tab, each as KeyText writes it
// ("Ctrl-N" is "Ctrl+N").
std::vector<std::string> NamedKeys(const std::string& text) {
  std::vector<std::string> keys;
  const std::size_t tab = text.find('\t');
  if (tab == std::string::npos) return keys;
  std::string rest = text.substr(tab + 1);
  for (const char* mod : {"Ctrl-", "Alt-", "Shift-"})
    for (std::size_t at = rest.find(mod); at != std::string::npos; at = rest.find(mod, at + 1))
      rest[at + std::string(mod).size() - 1] = '+';
  std::size_t start = 0;
  while (start <= rest.size()) {
    std::size_t comma = rest.find(", ", start);
    keys.push_back(rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 2;
  }
  return keys;
}

}  // namespace

std::string MenuItemText(const MenuItemDef& item) {
  std::string text = item.text;
  const std::vector<std::string> named = NamedKeys(item.text);
  // With no key named in the text, the first one added needs the tab; otherwise it continues the
  // list after a comma.
  bool first = named.empty();
  for (const AcceleratorDef& acc : Accelerators()) {
    if (acc.id != item.id || !acc.shown) continue;
    const std::string key = KeyText(acc.key);
    // The match is on exact spelling, which is why NamedKeys rewrites the dashes first.
    if (std::find(named.begin(), named.end(), key) != named.end()) continue;
    text += first ? "\t" : ", ";
    text += key;
    first = false;
  }
  return text;
}

const std::vector<ToolbarButtonDef>& ToolbarButtons() {
  static const std::vector<ToolbarButtonDef> table = [] {
    std::vector<ToolbarButtonDef> buttons;
    // A negative x marks a command without a toolbar button.
    for (const CommandRow& row : CommandRows())
      if (row.toolbar.x >= 0) buttons.push_back(ToolbarButtonDef{row.toolbar.x, row.id, row.toolbar.offName});
    std::sort(buttons.begin(), buttons.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    return buttons;
  }();
  return table;
}

std::string CommandName(int id) {
  const CommandRow* row = FindCommand(id);
  if (!row || !row->text) return {};
  const std::string text = row->text;
  std::string name;
  // "Save &As...\tF4" becomes "Save As"; without a tab, find gives npos and the whole text is
  // taken.
  for (char c : text.substr(0, text.find('\t')))
    if (c != '&') name += c;
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
  return name;
}

std::string CommandToolTip(int id) {
  std::string keys;
  for (const AcceleratorDef& acc : Accelerators()) {
    if (acc.id != id) continue;
    if (!keys.empty()) keys += ", ";
    keys += QKeySequence(acc.key).toString(QKeySequence::NativeText).toStdString();
  }
  const std::string name = CommandName(id);
  return keys.empty() ? name : name + " (" + keys + ")";
}

}  // namespace orv
