// The command table: every menu item, accelerator and toolbar button the
// window is made with runs a command, and each command has one row.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "editor/commandids.h"
#include "shell/commands.h"
#include "shell/menus.h"

namespace orv {
namespace {

TEST(CommandTable, EveryMenuItemAcceleratorAndButtonHasAHandler) {
  for (const MenuItemDef* item : MenuCommands()) EXPECT_TRUE(IsConnectedCommand(item->id)) << item->text;
  for (const AcceleratorDef& acc : Accelerators()) EXPECT_TRUE(IsConnectedCommand(acc.id)) << acc.id;
  for (const ToolbarButtonDef& button : ToolbarButtons()) EXPECT_TRUE(IsConnectedCommand(button.id)) << button.id;
  for (int id = kCmdOpenRecent; id <= kCmdOpenRecentLast; ++id) EXPECT_TRUE(IsConnectedCommand(id)) << id;
}

TEST(CommandTable, OneRowPerCommandAndOneCommandPerKey) {
  std::set<int> ids, keys;
  for (const CommandRow& row : CommandRows()) {
    if (row.id == 0) continue;
    EXPECT_TRUE(ids.insert(row.id).second) << "two rows for " << row.id;
  }
  for (const AcceleratorDef& acc : Accelerators()) EXPECT_TRUE(keys.insert(acc.key).second) << acc.key;
  // The menu names each command once.
  std::set<int> items;
  for (const MenuItemDef* item : MenuCommands()) EXPECT_TRUE(items.insert(item->id).second) << item->text;
  // Ids the table does not hold run nothing.
  EXPECT_FALSE(IsConnectedCommand(0));
  EXPECT_FALSE(IsConnectedCommand(4999));
}

// The menu bar as the rows make it: the popups in order, the separators
// where the rows ask for them, the submenus inside their popups.
TEST(CommandTable, TheMenuBarIsMadeFromTheRows) {
  const std::vector<MenuItemDef>& bar = MainMenu();
  std::vector<std::string> popups;
  for (const MenuItemDef& popup : bar) popups.push_back(popup.text);
  EXPECT_EQ(popups, (std::vector<std::string>{"&File", "&Edit", "&Options", "&Shape", "&View", "&Configuration",
                                              "&Help"}));
  const std::vector<MenuItemDef>& file = bar[0].items;
  ASSERT_GE(file.size(), 6u);
  EXPECT_EQ(file[2].id, 0);
  EXPECT_EQ(file[2].text, kOpenRecentMenu);
  EXPECT_TRUE(file[2].items.empty());
  EXPECT_EQ(file[5].id, -1);  // before Export
  EXPECT_EQ(file[6].id, kCmdExport);
  const MenuItemDef* align = nullptr;
  for (const MenuItemDef& item : bar[1].items)
    if (item.text == "&Align") align = &item;
  ASSERT_NE(align, nullptr);
  ASSERT_EQ(align->items.size(), 3u);
  EXPECT_EQ(align->items[0].id, kCmdAlignMarker);
  EXPECT_EQ(align->items[2].id, kCmdAlignHorizontal);
  // The toolbar is left to right, the view button without a menu item.
  ASSERT_EQ(ToolbarButtons().size(), 12u);
  EXPECT_EQ(ToolbarButtons()[8].id, kCmdViewToggle);
  EXPECT_EQ(FindMenuItem(kCmdViewToggle), nullptr);
  EXPECT_EQ(CommandName(kCmdViewToggle), "100% or 50%");
}

}  // namespace
}  // namespace orv
