#include "shell/menus.h"

#include <QKeySequence>

#include <algorithm>


namespace orv {

namespace {

MenuItemDef Item(int id, const char* text) { return MenuItemDef{id, text, {}}; }
MenuItemDef Popup(const char* text, std::vector<MenuItemDef> items) { return MenuItemDef{0, text, std::move(items)}; }
MenuItemDef Separator() { return MenuItemDef{-1, "", {}}; }

void Collect(const std::vector<MenuItemDef>& items, std::vector<const MenuItemDef*>& out) {
  for (const MenuItemDef& item : items) {
    if (item.id > 0) out.push_back(&item);
    Collect(item.items, out);
  }
}

}  // namespace

const std::vector<MenuItemDef>& MainMenu() {
  static const std::vector<MenuItemDef> menu = {
      Popup("&File",
            {
                Item(1000, "&New...\tCtrl-N"),
                Item(1010, "&Open..."),
                Popup(kOpenRecentMenu, {}),
                Item(1020, "&Save\tF3"),
                Item(1030, "Save&As..."),
                Separator(),
                Item(1035, "E&xport..."),
                Item(1040, "&Print..."),
                Item(1050, "Printer &Setup..."),
                Item(1060, "Pa&ge Setup..."),
                Separator(),
                Item(1070, "&Dos"),
                Separator(),
                Item(1080, "&Exit\tAlt-F4"),
            }),
      Popup("&Edit",
            {
                Item(1502, "U&ndo\tCtrl+Z"),
                Item(1503, "Re&do\tCtrl+Y"),
                Separator(),
                Item(1510, "C&ut\tShift+Del"),
                Item(1517, "C&opy\tCtrl+Ins"),
                Item(1515, "&Paste\tShift+Ins"),
                Item(1500, "&Clear\tDel"),
                Separator(),
                Item(1518, "&Refresh"),
                Item(1530, "C&enter"),
                Popup("&Align",
                      {
                          Item(1535, "&Marker"),
                          Item(1540, "&Vertical"),
                          Item(1545, "&Horizontal"),
                      }),
                Popup("&Space",
                      {
                          Item(1550, "&Vertical"),
                          Item(1555, "&Horizontal"),
                      }),
                Item(1560, "Si&ze..."),
                Separator(),
                Item(1565, "Re&fer..."),
                Item(1577, "&Font ..."),
                Item(1575, "&Template..."),
            }),
      Popup("&Options",
            {
                Item(4028, "Use Default Ob&ject Definition"),
                Item(4020, "Use Default &Connection Definition"),
                Item(4025, "Use Default &Shape Definition"),
                Separator(),
                Item(4030, "Enable &Transparent Text"),
                Item(1520, "&Lock Object Position"),
                Item(5030, "Show Co&nnection"),
                Item(5020, "Show Ruler &Guide"),
            }),
      Popup("&Shape",
            {
                Item(1800, "&Rectangle..."),
                Item(1810, "&Ellipse..."),
                Item(1820, "&Diamond..."),
                Item(1830, "&Hexagon..."),
                Item(1840, "&Octagon..."),
                Popup("&Triangle",
                      {
                          Item(1850, "&Up..."),
                          Item(1860, "&Down..."),
                          Item(1870, "&Left..."),
                          Item(1880, "&Right..."),
                      }),
            }),
      Popup("&View",
            {
                Item(2000, "&Objects...\tCtrl-O"),
                Item(2010, "&ToolBox\tCtrl-T"),
                Item(2020, "&Ruler\tCtrl-R"),
                Popup("View &Mode",
                      {
                          Item(5010, "&100%\tCtrl-A"),
                          Item(5015, "&50%\tCtrl-F"),
                      }),
            }),
      Popup("&Configuration",
            {
                Item(4010, "&Connection Default..."),
                Item(4050, "&Shape Default..."),
                Item(4070, "&Font Default..."),
                Separator(),
                Item(4040, "&ToolBox..."),
                Item(4060, "&Object List..."),
                Item(4065, "&Connector List..."),
            }),
      Popup("&Help",
            {
                Item(9010, "&Index\tF1"),
                Item(9030, "&Using Help"),
                Separator(),
                Item(9040, "&About..."),
            }),
  };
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
  auto key = [](QKeyCombination k) { return k.toCombined(); };
  static const std::vector<AcceleratorDef> table = {
      {key(Qt::CTRL | Qt::Key_N), 1000},
      {key(Qt::Key_F3), 1020},
      {key(Qt::CTRL | Qt::Key_S), 1020},
      {key(Qt::ALT | Qt::Key_F4), 1080},
      {key(Qt::Key_Delete), 1500},
      {key(Qt::SHIFT | Qt::Key_Delete), 1510},
      {key(Qt::SHIFT | Qt::Key_Insert), 1515},
      {key(Qt::CTRL | Qt::Key_Insert), 1517},
      {key(Qt::CTRL | Qt::Key_O), 2000},
      {key(Qt::CTRL | Qt::Key_Z), 1502},
      {key(Qt::CTRL | Qt::Key_Y), 1503},
      {key(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), 1503},
      {key(Qt::CTRL | Qt::Key_T), 2010},
      {key(Qt::CTRL | Qt::Key_R), 2020},
      {key(Qt::CTRL | Qt::Key_A), 5010},
      {key(Qt::CTRL | Qt::Key_F), 5015},
      {key(Qt::Key_F1), 9010},
      // The desktop's standard keys, where the keys above leave them free.
      {key(Qt::CTRL | Qt::Key_C), 1517},
      {key(Qt::CTRL | Qt::Key_X), 1510},
      {key(Qt::CTRL | Qt::Key_V), 1515},
      {key(Qt::CTRL | Qt::Key_P), 1040},
      {key(Qt::CTRL | Qt::Key_Q), 1080},
      {key(Qt::CTRL | Qt::SHIFT | Qt::Key_S), 1030},
      {key(Qt::CTRL | Qt::SHIFT | Qt::Key_O), 1010},
  };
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
  bool first = named.empty();
  for (const AcceleratorDef& acc : Accelerators()) {
    if (acc.id != item.id) continue;
    const std::string key = KeyText(acc.key);
    if (std::find(named.begin(), named.end(), key) != named.end()) continue;
    text += first ? "\t" : ", ";
    text += key;
    first = false;
  }
  return text;
}

const std::vector<ToolbarButtonDef>& ToolbarButtons() {
  static const std::vector<ToolbarButtonDef> table = {
      {0, 1000, 6004},   {37, 1010, 6002},  {74, 1020, 6006},  {111, 1040, 6008},
      {151, 1517, 6012}, {188, 1510, 6014}, {225, 1515, 6016}, {265, 2020, 6010},
      {302, 5040, 6018}, {342, 4028, 6020}, {379, 4020, 6022}, {416, 4025, 6024},
  };
  return table;
}

std::string CommandName(int id) {
  // The toolbar's view button has no menu item.
  if (id == 5040) return "100% or 50%";
  const MenuItemDef* item = FindMenuItem(id);
  if (!item) return {};
  std::string name;
  for (char c : item->text.substr(0, item->text.find('\t')))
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
