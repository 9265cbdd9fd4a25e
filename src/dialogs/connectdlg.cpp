/*
 * Asks for the settings of one connection, or of the default one, in a modal dialog. AskConnection
 * copies the caller's record into its result and ConnectProc works on that copy, so handlers may
 * change it at once and a Cancel just puts the original back. Init fills the lists before it
 * selects the stored values in them. While the dialog is up, routing and category changes reset
 * the controls that depend on them, and Ok checks the remaining controls and moves them into the
 * record. The procedure's public flags carry the outcome back after Run.
 */
#include "dialogs/connectdlg.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <utility>

#include "connections/connectorlib.h"
#include "dialogs/ctextdlg.h"
#include "dialogs/librarydlg.h"
#include "editor/resources.h"
#include "editor/messages.h"
#include "objects/preview.h"

namespace orv {

namespace {

using namespace connection_dialog;

constexpr int kPreviewSize = 40;
// Positions in the edge lists, which Init fills as Auto 0, Left 1, Top 2, Right 3, Bottom 4; the
// record stores edges by the same numbers.
constexpr int kEdgeAutoItem = 0, kEdgeTopItem = 2, kEdgeBottomItem = 4;

class ConnectProc : public DialogProc {
 public:
  ConnectProc(DialogContext ui, ConnectionRecord& c, i16 defaultExtend, bool defaultMode, int existing, int pairCount)
      : ui_(ui), c_(c), defaultExtend_(defaultExtend), defaultMode_(defaultMode), existing_(existing),
        pairCount_(pairCount) {}

  bool addPressed = false;
  bool finished = false;  // OK, Cancel or Delete ended it
  bool remove = false;    // Cancel on a connection its gesture made
  bool textSet = false;   // the Text dialog ended with OK
  bool fontOk = false;    // its FONT dialog ended with OK

  void Init() override {
    addPressed = false;
    // Position, text and data agree for 0 to 10, so a stored point can be selected by its number
    // and Ok can parse it back from the text.
    for (int i = 0; i <= 10; ++i) {
      ListAdd(kIdFromPoint, std::to_string(i), i);
      ListAdd(kIdToPoint, std::to_string(i), i);
    }
    for (int list : {kIdFromEdge, kIdToEdge}) {
      int value = 0;
      for (const char* text : {"Auto", "Left", "Top", "Right", "Bottom"}) ListAdd(list, text, value++);
    }
    // In the style, thickness and colour lists the position is also the stored value: Init selects
    // by position and Ok saves the item's data. Reordering the texts would change the meaning of
    // records already saved.
    int value = 0;
    for (const char* text : {"Solid", "Dot", "Dash", "Dash Dot", "Dash Dot Dot"}) ListAdd(kIdLineStyle, text, value++);
    value = 0;
    for (const char* text : {"Thin", "Medium", "Thick"}) ListAdd(kIdThickness, text, value++);
    value = 0;
    for (const char* text : {"Black", "Red", "Blue", "Green", "Gray"}) ListAdd(kIdColor, text, value++);
    SetItemImage(kIdFromPreview, BlankPreview(kPreviewSize, kPreviewSize));
    SetItemImage(kIdToPreview, BlankPreview(kPreviewSize, kPreviewSize));
    // Fills the category boxes as well as the connector lists, since ChooseStoredCategory below
    // searches the boxes for the stored category.
    FillCategory(kIdFromConnector, kIdFromCategory, "None");
    FillCategory(kIdToConnector, kIdToCategory, "None");

    Enable(kIdDelete, existing_ == 1);
    ConnectionRecord& c = c_;
    if (defaultMode_) {
      SetCaption("Default Connection Definition");
      Show(kIdText, false);
      Show(kIdDelete, false);
      Show(kIdAdd, false);
    } else if (c.routing == kRoutingAutomatic && pairCount_ > 1) {
      // A second connection between the same two objects cannot be
      // automatic.
      c.routing = kRoutingCustom;
      // 4 is Bottom and 2 is Top. The selections made from the record further down show them;
      // RoutingClicked alone would leave Top and Bottom the other way round.
      c.fromEdge = 4;
      c.toEdge = 2;
      Enable(kIdAutomatic, false);
      existing_ = 0;
    }
    // Has to come before the stored edges and extend are shown, because it overwrites those
    // controls. In the reverse order a Custom connection stored with Left as its first edge would
    // open showing Top.
    RoutingClicked(c.routing == kRoutingAutomatic ? kIdAutomatic : kIdCustom);
    Check(kIdDirect, c_.direct == 1);

    // Categories go before connectors: choosing a category refills the connector list, and the
    // stored connector is then looked up by name in that list.
    ChooseStoredCategory(kIdFromConnector, kIdFromCategory, FieldText(c_.fromConnector.category));
    ChooseStoredCategory(kIdToConnector, kIdToCategory, FieldText(c_.toConnector.category));
    ChooseStoredConnector(kIdFromConnector, kIdFromPreview, FieldText(c_.fromConnector.name));
    ChooseStoredConnector(kIdToConnector, kIdToPreview, FieldText(c_.toConnector.name));

    const ConnectionRecord& r = c_;
    ListSetSel(kIdFromPoint, r.fromPoint);
    ListSetSel(kIdToPoint, r.toPoint);
    ListSetSel(kIdFromEdge, r.fromEdge);
    ListSetSel(kIdToEdge, r.toEdge);
    ListSetSel(kIdThickness, r.thickness);
    ListSetSel(kIdLineStyle, r.lineStyle);
    ListSetSel(kIdColor, r.color);
    LimitText(kIdExtend, 3);
    LimitText(kIdRound, 2);
    SetItemText(kIdExtend, std::to_string(r.extend));
    SetItemText(kIdRound, std::to_string(r.rounding));

    // A new connection from an object to itself.
    if (!defaultMode_ && r.fromObject == r.toObject && r.fromObject != 0 && existing_ == 0) {
      // Replaces the values just shown with Top, Bottom and the default extend. The two edges
      // differ, as Ok demands when both ends are on one object. Two zero keys do not count as the
      // same object, hence the test for a nonzero one.
      RoutingClicked(kIdCustom);
      Enable(kIdAutomatic, false);
    }
  }

  void Command(int id, int code) override {
    switch (id) {
      case kIdAutomatic:
      case kIdCustom:
        if (code == BN_CLICKED) RoutingClicked(id);
        break;
      case kIdDirect:
        if (code != BN_CLICKED) return;
        // The record holds the state and the box is redrawn from it: 1 becomes 0, and any other
        // value becomes 1.
        c_.direct = c_.direct == 1 ? 0 : 1;
        Check(kIdDirect, c_.direct == 1);
        break;
      case kIdFromCategory:
      case kIdToCategory:
        if (code == CBN_SELCHANGE || code == CBN_DBLCLK)
          CategoryChosen(id == kIdFromCategory ? kIdFromConnector : kIdToConnector, id,
                         id == kIdFromCategory ? kIdFromPreview : kIdToPreview);
        break;
      case kIdFromConnector:
      case kIdToConnector:
        if (code == CBN_SELCHANGE || code == CBN_DBLCLK)
          Preview(id, id == kIdFromConnector ? kIdFromPreview : kIdToPreview);
        break;
      case kIdText:
        // The text dialog works on this dialog's copy of the record, so a later Cancel here drops
        // its changes to the record. Once set, textSet stays set, even if Text is opened again and
        // cancelled.
        if (code == BN_CLICKED && !defaultMode_ && AskConnectionText(ui_, &c_, &fontOk) == 1) textSet = true;
        break;
      case kIdAdd:
        if (code != BN_CLICKED || defaultMode_) return;
        addPressed = true;
        Ok();
        break;
      case kIdOk:
        if (code == BN_CLICKED) Ok();
        break;
      case kIdCancel:
        if (code == BN_CLICKED) Cancel();
        break;
      case kIdDelete:
        if (code != BN_CLICKED || defaultMode_) return;
        // Delete skips the checks in Ok, so an out-of-range extend does not hold it up. Setting
        // finished keeps AskConnection from turning the result into a Cancel.
        finished = true;
        End(kIdDelete);
        break;
      default:
        break;
    }
  }

  // Cancel: the record as it was, or, for a connection the gesture made,
  // no connection at all.
  void Cancel() {
    // AskConnection calls this too when Run came back without a button, so the decision to remove
    // is made in one place.
    remove = existing_ != 1 && !defaultMode_;
    finished = true;
    End(kIdCancel);
  }

 private:
  // The extend a Custom routing starts from: the default connection's (the
  // record itself in default mode).
  i16 DefaultExtend() const { return defaultMode_ ? c_.extend : defaultExtend_; }

  // Serves both the radio buttons and Init. The routing goes into the record at once because
  // ReadEdge and Ok consult it there. Clicking Custom while it is already chosen still resets the
  // edges and the extend, dropping what was picked or typed.
  void RoutingClicked(int id) {
    ConnectionRecord& c = c_;
    Check(kIdAutomatic, id == kIdAutomatic);
    Check(kIdCustom, id == kIdCustom);
    if (id == kIdAutomatic) {
      c.routing = kRoutingAutomatic;
      ListSetSel(kIdFromEdge, kEdgeAutoItem);
      ListSetSel(kIdToEdge, kEdgeAutoItem);
      Enable(kIdFromEdge, false);
      Enable(kIdToEdge, false);
      Enable(kIdExtend, false);
      Enable(kIdAdd, false);
      // 0 lies below the 20 that Ok asks for, but Ok applies that range to Custom routing alone,
      // so Automatic passes with it.
      SetItemText(kIdExtend, "0");
    } else {
      c.routing = kRoutingCustom;
      Enable(kIdFromEdge, true);
      Enable(kIdToEdge, true);
      Enable(kIdAdd, true);
      ListSetSel(kIdFromEdge, kEdgeTopItem);
      ListSetSel(kIdToEdge, kEdgeBottomItem);
      Enable(kIdExtend, true);
      SetItemText(kIdExtend, std::to_string(DefaultExtend()));
    }
  }

  // The category fill: "None" and then the connectors of category `x` in
  // connect.dat's order into `list`; every category of the file, in order
  // of first appearance, into `categories`. An empty `x` takes the first
  // category.
  void FillCategory(int list, int categories, std::string x) {
    // "None" goes in first and so sits at position 0, which CategoryChosen relies on.
    AddConnector(list, NoneConnector());
    std::vector<ConnectorEntry> entries;
    // Without a readable library the connector list offers just "None" and no category is added.
    if (!ReadConnectorLibrary(ui_.res, &entries)) return;
    // For entries of categories A, B, A and `x` = "B", the box gets A and B, and the list gets the
    // second entry. With `x` empty, the first entry turns `x` into A, and the first and third
    // entries are listed.
    for (const ConnectorEntry& e : entries) {
      const std::string category = FieldText(e.category);
      int p = FindText(categories, category);
      if (p < 0) p = ListAdd(categories, category);
      if (category == x) {
        ListSetSel(categories, p);
      } else if (x.empty()) {
        x = category;
        ListSetSel(categories, p);
      }
      if (category == x) AddConnector(list, e);
    }
  }

  // The first exact match, case included, or -1. FillCategory adds a category just when this finds
  // none, which keeps the box free of duplicates.
  int FindText(int list, const std::string& text) const {
    for (int i = 0; i < ListCount(list); ++i)
      if (ListText(list, i) == text) return i;
    return -1;
  }

  void AddConnector(int list, const ConnectorEntry& e) {
    // The item's data is the index of its copy in blocks_, which both connector lists share: if
    // one list takes 0 to 3, the next item added anywhere gets 4. Clearing a list leaves its
    // blocks in place, so the other list's indices stay valid.
    blocks_.push_back(std::make_unique<ConnectorEntry>(e));
    ListAdd(list, FieldText(e.name), static_cast<std::intptr_t>(blocks_.size() - 1));
  }

  // The entry stays owned by blocks_. Null means no selection or an index out of range; negative
  // item data turns into a huge unsigned number and fails the same bounds test.
  const ConnectorEntry* SelectedConnector(int list) const {
    int sel = ListSel(list);
    if (sel < 0) return nullptr;
    std::size_t block = static_cast<std::size_t>(ListData(list, sel));
    return block < blocks_.size() ? blocks_[block].get() : nullptr;
  }

  void CategoryChosen(int list, int categories, int preview) {
    int sel = ListSel(categories);
    if (sel < 0) return;
    // Copied before the lists are cleared, since the item it comes from goes with them.
    // FillCategory then rebuilds the box and selects this category again.
    const std::string text = ListText(categories, sel);
    ListClear(categories);
    ListClear(list);
    FillCategory(list, categories, text);
    ListSetSel(list, 0);
    SetItemImage(preview, BlankPreview(kPreviewSize, kPreviewSize));
  }

  void ChooseStoredCategory(int list, int categories, const std::string& category) {
    int p = FindText(categories, category);
    if (p >= 0) {
      // CategoryChosen reads the category back from the box, so the selection has to be set first.
      ListSetSel(categories, p);
      CategoryChosen(list, categories, list == kIdFromConnector ? kIdFromPreview : kIdToPreview);
    } else {
      // The connector list keeps what Init put there, so "None" can still be found in it.
      ListSetSel(categories, FindText(categories, "None"));
    }
  }

  void ChooseStoredConnector(int list, int preview, const std::string& name) {
    int p = FindText(list, name);
    // A connector that is no longer in the library shows as "None", and an OK then stores the
    // "None" entry in its place.
    ListSetSel(list, p >= 0 ? p : FindText(list, "None"));
    Preview(list, preview);
  }

  // The picture of the chosen connector; nothing for "None".
  void Preview(int list, int preview) {
    const ConnectorEntry* e = SelectedConnector(list);
    // With nothing selected the old picture stays.
    if (!e) return;
    const PreviewPicture picture = PreviewOfEntry(*e);
    if (FieldText(e->name) == "None" || FieldText(e->bitmapFile) == "None") {
      SetItemImage(preview, BlankPreview(kPreviewSize, kPreviewSize));
      return;
    }
    SetItemImage(preview, DrawPreview(ui_.res, picture, kPreviewSize, kPreviewSize));
  }

  // Reads one edge box; false (after its message) for Auto under Custom.
  bool ReadEdge(int list, i16* edge, int message) {
    int sel = ListSel(list);
    // Without a selection the stored edge is left alone and the check passes. Under Automatic the
    // value 0 is accepted and stored as Auto.
    if (sel < 0) return true;
    const i16 value = static_cast<i16>(ListData(list, sel));
    if (value == 0 && c_.routing == kRoutingCustom) {
      ShowMessage(ui_.res, message);
      return false;
    }
    *edge = value;
    return true;
  }

  // Fields go into the record as they are read, so a refusal halfway leaves some of them changed.
  // That is harmless because the record is the dialog's own copy: the next OK reads the controls
  // again, and a Cancel restores the original.
  void Ok() {
    ConnectionRecord* c = &c_;
    if (int sel = ListSel(kIdFromPoint); sel >= 0) c->fromPoint = AtoiNumber(ListText(kIdFromPoint, sel));
    if (int sel = ListSel(kIdToPoint); sel >= 0) c->toPoint = AtoiNumber(ListText(kIdToPoint, sel));
    if (!ReadEdge(kIdFromEdge, &c->fromEdge, 5292)) return;
    if (!ReadEdge(kIdToEdge, &c->toEdge, 5293)) return;
    // The library's whole entry is copied, not just the name, so a size changed in connect.dat
    // since the connection was stored is taken over here.
    if (const ConnectorEntry* e = SelectedConnector(kIdFromConnector)) c->fromConnector = *e;
    if (const ConnectorEntry* e = SelectedConnector(kIdToConnector)) c->toConnector = *e;
    if (int sel = ListSel(kIdLineStyle); sel >= 0) c->lineStyle = static_cast<i16>(ListData(kIdLineStyle, sel));
    if (int sel = ListSel(kIdThickness); sel >= 0) c->thickness = static_cast<i16>(ListData(kIdThickness, sel));
    if (int sel = ListSel(kIdColor); sel >= 0) c->color = static_cast<i16>(ListData(kIdColor, sel));
    c->extend = AtoiNumber(ItemText(kIdExtend, 3));
    // Custom accepts 20 and 400 themselves; 19 is refused and the cursor goes back to the field.
    if (c->routing == kRoutingCustom && !CheckRange(ui_.res, c->extend, 20, 400)) {
      Focus(kIdExtend);
      return;
    }
    c->rounding = AtoiNumber(ItemText(kIdRound, 3));
    if (!CheckRange(ui_.res, c->rounding, 0, 20)) {
      Focus(kIdRound);
      return;
    }
    // Stands after the edge boxes are read, since it compares the new edges: Top to Top on one
    // object is refused, Top to Bottom passes. Under Automatic both edges are 0, so a connection
    // from an object to itself is refused there as well.
    if (!defaultMode_ && c->fromObject == c->toObject && c->fromEdge == c->toEdge) {
      ShowMessage(ui_.res, 5294);
      return;
    }
    // Set once every check has passed. A refused OK followed by the close box therefore still
    // counts as a Cancel.
    finished = true;
    End(addPressed && !defaultMode_ ? int(kIdAdd) : int(kIdOk));
  }

  DialogContext ui_;
  // Refers to the connection inside AskConnection's result, which has to outlive this procedure.
  ConnectionRecord& c_;
  i16 defaultExtend_;
  bool defaultMode_;
  // 1 marks a connection that was there before; any other value is treated as new, so Delete is
  // disabled and Cancel asks for its removal.
  int existing_;
  int pairCount_;
  // Grows for as long as the dialog is open. The entries are held by pointer, so their addresses
  // survive the vector's growth.
  std::vector<std::unique_ptr<ConnectorEntry>> blocks_;
};

}  // namespace

const DialogTemplate& ConnectTemplate() {
  static const DialogTemplate tpl{
      "CONNECT",
      "Configure Connection",
      560,
      372,
      {
          {-1, ControlKind::GroupBox, "Routing", 12, 8, 260, 84},
          {kIdAutomatic, ControlKind::Radio, "Automatic", 24, 30, 110, 24, kGroup},
          {kIdCustom, ControlKind::Radio, "Custom", 140, 30, 110, 24},
          {kIdDirect, ControlKind::CheckBox, "Connect Directly", 24, 58, 200, 24},
          {-1, ControlKind::GroupBox, "Line", 284, 8, 264, 164},
          {-1, ControlKind::Static, "Style", 296, 32, 80, 22},
          {kIdLineStyle, ControlKind::ComboList, "", 380, 30, 156, 26},
          {-1, ControlKind::Static, "Thickness", 296, 64, 80, 22},
          {kIdThickness, ControlKind::ComboList, "", 380, 62, 156, 26},
          {-1, ControlKind::Static, "Color", 296, 96, 80, 22},
          {kIdColor, ControlKind::ComboList, "", 380, 94, 156, 26},
          {-1, ControlKind::Static, "Extend", 296, 130, 60, 22},
          {kIdExtend, ControlKind::Edit, "", 360, 128, 44, 24},
          {-1, ControlKind::Static, "pixels", 408, 130, 50, 22},
          {-1, ControlKind::Static, "Round", 296, 150, 60, 20},
          {kIdRound, ControlKind::Edit, "", 360, 148, 44, 22},
          {-1, ControlKind::Static, "pixels", 408, 150, 50, 20},
          {-1, ControlKind::GroupBox, "From", 12, 100, 260, 210},
          {-1, ControlKind::Static, "Style", 24, 124, 60, 22},
          {kIdFromCategory, ControlKind::ComboList, "", 84, 122, 130, 26},
          {kIdFromConnector, ControlKind::ComboList, "", 84, 154, 130, 26},
          {kIdFromPreview, ControlKind::Picture, "", 222, 122, kPreviewSize, kPreviewSize},
          {-1, ControlKind::Static, "Point", 24, 200, 60, 22},
          {kIdFromPoint, ControlKind::ComboList, "", 84, 198, 80, 26},
          {-1, ControlKind::Static, "Edge", 24, 234, 60, 22},
          {kIdFromEdge, ControlKind::ComboList, "", 84, 232, 110, 26},
          {-1, ControlKind::GroupBox, "To", 284, 180, 264, 130},
          {-1, ControlKind::Static, "Style", 296, 204, 60, 22},
          {kIdToCategory, ControlKind::ComboList, "", 356, 202, 130, 26},
          {kIdToConnector, ControlKind::ComboList, "", 356, 234, 130, 26},
          {kIdToPreview, ControlKind::Picture, "", 494, 202, kPreviewSize, kPreviewSize},
          {-1, ControlKind::Static, "Point", 296, 270, 50, 22},
          {kIdToPoint, ControlKind::ComboList, "", 346, 268, 64, 26},
          {-1, ControlKind::Static, "Edge", 414, 270, 40, 22},
          {kIdToEdge, ControlKind::ComboList, "", 454, 268, 86, 26},
          {kIdOk, ControlKind::DefButton, "&OK", 12, 326, 96, 28},
          {kIdCancel, ControlKind::Button, "&Cancel", 118, 326, 96, 28},
          {kIdDelete, ControlKind::Button, "&Delete", 224, 326, 96, 28},
          {kIdText, ControlKind::Button, "&Text", 330, 326, 96, 28},
          {kIdAdd, ControlKind::Button, "&Add", 436, 326, 96, 28},
      }};
  return tpl;
}

ConnectionChoice AskConnection(DialogContext ui, const ConnectionRecord& c, const ConnectionRecord& defaultConnection,
                               bool defaultMode, int existing, int pairCount) {
  ConnectionChoice choice{0, false, false, false, c};
  // In default mode the caller's two numbers are overridden, so Delete stays off and the rule for
  // a second connection between two objects cannot apply.
  if (defaultMode) {
    existing = 0;
    pairCount = 1;
  }
  ConnectProc proc(ui, choice.connection, defaultConnection.extend, defaultMode, existing, pairCount);
  choice.button = ui.dialogs.Run(proc, ConnectTemplate());
  // Closed without a button (the window's close box, an unfinished test
  // script): as Cancel.
  if (!proc.finished) {
    proc.Cancel();
    choice.button = kIdCancel;
  }
  choice.remove = proc.remove;
  choice.textSet = proc.textSet;
  choice.fontOk = proc.fontOk;
  // After Cancel or Delete the caller gets its record back unchanged, including the routing,
  // direct flag and edges that were altered while the dialog was open.
  if (choice.button != kIdOk && choice.button != kIdAdd) choice.connection = c;
  return choice;
}

}  // namespace orv
