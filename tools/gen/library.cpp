/*
 * Generates the library files and a sample diagram from the symbol table and a given font table.
 * The libraries are mostly arrays of fixed-size records, gathered in a byte vector and written
 * exactly as they lie in memory; select.dat alone is text. The sample takes another path: it fills
 * the store of a temporary editor with objects, connections and shapes, and lets the editor's own
 * SaveDiagram write them. Both build on the same helpers for styles, connectors and rectangles, so
 * those must agree with the record layouts the editor reads.
 */
#include "library.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "diagram/definitions.h"
#include "diagram/records.h"
#include "editor/diagramio.h"
#include "editor/editor.h"
#include "symbols.h"

namespace gen {

using namespace orv;

namespace {

constexpr int kTwipsPerPixel = 15;  // 1440 twips per inch at 96 pixels per inch

using Symbol = SymbolDef;
const Symbol& kText = kTextSymbol;
const Symbol& kConnection = kConnectionSymbol;
const Symbol& Find(const char* bitmap) { return SymbolOf(bitmap); }

LibraryEntry Entry(const Symbol& s, const char* category) {
  LibraryEntry e = ZeroRecord<LibraryEntry>();
  SetFieldText(e.entryName, s.name);
  SetFieldText(e.entryBitmap, s.bitmap);
  SetFieldText(e.entryCategory, category);
  e.entryWidth = static_cast<i16>(s.w);
  e.entryHeight = static_cast<i16>(s.h);
  return e;
}

// A row of the connector table; the one size serves as both width and height.
struct Connector {
  const char* name;
  const char* bitmap;
  int size;
  const char* category;
};
const Connector kConnectors[] = {
    {"Arrow", "arrow.bmp", 12, "Arrows"},         {"Large Arrow", "arrowbig.bmp", 16, "Arrows"},
    {"Open Arrow", "arrowopn.bmp", 12, "Arrows"}, {"Hollow Arrow", "arrowhol.bmp", 12, "Arrows"},
    {"Dot", "dot.bmp", 12, "Symbols"},            {"Diamond", "diamond.bmp", 12, "Symbols"},
    {"Bar", "bar.bmp", 12, "Symbols"},
};

// Looks the connector up by its exact name. An unknown name gives an entry called "None" without a
// size or category, so a misspelt name shows up only in the written file.
ConnectorEntry ConnectorOf(const char* name) {
  ConnectorEntry c = ZeroRecord<ConnectorEntry>();
  for (const Connector& k : kConnectors) {
    if (std::strcmp(k.name, name) != 0) continue;
    SetFieldText(c.name, k.name);
    SetFieldText(c.bitmapFile, k.bitmap);
    c.width = c.height = static_cast<i16>(k.size);
    SetFieldText(c.category, k.category);
    return c;
  }
  SetFieldText(c.name, "None");
  SetFieldText(c.bitmapFile, "None");
  return c;
}

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "orvan_gen: cannot write %s\n", path.c_str());
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed write.
  // The file is closed even when the write fell short.
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

template <typename T>
void Append(std::vector<std::uint8_t>& out, const T& record) {
  // Copies the whole record, any padding included, so a change to a record type changes the file
  // format.
  const std::uint8_t* b = RecordBytes(record);
  out.insert(out.end(), b, b + sizeof(T));
}

// A text style in the given face and size from the font table; the start
// style when the table has no such face.
TextStyle StyleOf(const FontTable& fonts, const char* face, int points, bool bold = false) {
  // Stays in force when the face is there but not in the wanted size. Bold is applied afterwards
  // in either case.
  TextStyle s = StartTextStyle(fonts);
  for (int i = 0; i < fonts.faceCount; ++i) {
    if (std::strcmp(fonts.faces[i].name, face) != 0) continue;
    for (int k = 0; k < fonts.faces[i].SizeCount(); ++k) {
      if (fonts.faces[i].sizes[k] != points) continue;
      s.font = fonts.faces[i].fonts[k];
      s.pointSize = static_cast<i16>(points);
    }
  }
  if (bold) s.font.lfWeight = 700;
  return s;
}

// The picture rectangle of a symbol centred on (cx, cy), pixels with y down.
Rect16 CentredRect(int cx, int cy, int w, int h) {
  // The far edges are reckoned from the near ones, so halving an odd size loses no pixel: with cx
  // 100 and w 33, left is 84 * 15 = 1260 and right 1260 + 495 = 1755, still 33 pixels apart.
  // Coordinates must stay within 2184 pixels, since 2185 * 15 no longer fits an i16.
  Rect16 r;
  r.left = static_cast<i16>((cx - w / 2) * kTwipsPerPixel);
  r.right = static_cast<i16>(r.left + w * kTwipsPerPixel);
  r.top = static_cast<i16>(-(cy - h / 2) * kTwipsPerPixel);
  r.bottom = static_cast<i16>(r.top - h * kTwipsPerPixel);
  return r;
}

// Takes two corners, not a corner and a size: (445, 145, 620, 400) becomes left 6675, top -2175,
// right 9300, bottom -6000.
Rect16 PixelRect(int x0, int y0, int x1, int y1) {
  return Rect16{static_cast<i16>(x0 * kTwipsPerPixel), static_cast<i16>(-y0 * kTwipsPerPixel),
                static_cast<i16>(x1 * kTwipsPerPixel), static_cast<i16>(-y1 * kTwipsPerPixel)};
}

ObjectRecord MakeObject(const TextStyle& style, const char* bitmap, const char* name,
                        const char* text, int cx, int cy) {
  // The bitmap name is the key to the symbol table, which supplies the size; the caller gives only
  // the centre.
  const Symbol& s = Find(bitmap);
  ObjectRecord o = ZeroRecord<ObjectRecord>();
  o.kind = -1;
  SetFieldText(o.name, name);
  SetFieldText(o.text, text);
  SetFieldText(o.pictureFile, bitmap);
  o.pictureRect = CentredRect(cx, cy, s.w, s.h);
  o.extentRect = o.pictureRect;
  o.style = style;
  return o;
}

}  // namespace

bool WriteLibraries(const std::string& dir, const FontTable& fonts) {
  bool ok = true;

  // object.dat and its factory copy objdef.dat.
  std::vector<std::uint8_t> objects;
  for (const Symbol& s : kFlowchart) Append(objects, Entry(s, "Flowchart"));
  Append(objects, Entry(kText, "Tools"));
  Append(objects, Entry(kConnection, "Tools"));
  // Each write comes before "&& ok", so one failed file does not keep the others from being
  // written.
  ok = WriteBytes(dir + "/object.dat", objects) && ok;
  ok = WriteBytes(dir + "/objdef.dat", objects) && ok;

  // select.dat: the connection tool and eleven objects.
  {
    std::string text;
    std::vector<Symbol> slots = {kConnection};
    for (const Symbol& s : kFlowchart)
      if (std::strcmp(s.bitmap, "onpage.bmp") != 0) slots.push_back(s);
    for (const Symbol& s : slots) {
      std::string name = s.name;
      std::size_t blank = name.find(' ');
      // Blanks separate the fields of a line, so a blank inside the name is masked: "Large Arrow"
      // would become "Large&Arrow". Only the first blank is replaced, and only among the first
      // eleven characters.
      if (blank != std::string::npos && blank < 11) name[blank] = '&';
      text += name + " " + s.bitmap + " " + std::to_string(s.w) + " " + std::to_string(s.h) + " \n";
    }
    ok = WriteBytes(dir + "/select.dat", std::vector<std::uint8_t>(text.begin(), text.end())) && ok;
  }

  // connect.dat, sorted by name as the library dialog keeps it.
  {
    std::vector<Connector> sorted(std::begin(kConnectors), std::end(kConnectors));
    // Compares bytes, which gives Arrow, Bar, Diamond, Dot, Hollow Arrow, Large Arrow, Open Arrow.
    // A new row in the table may therefore go anywhere.
    std::sort(sorted.begin(), sorted.end(),
              [](const Connector& a, const Connector& b) { return std::strcmp(a.name, b.name) < 0; });
    std::vector<std::uint8_t> bytes;
    for (const Connector& k : sorted) Append(bytes, ConnectorOf(k.name));
    ok = WriteBytes(dir + "/connect.dat", bytes) && ok;
  }

  // ency.dat: a few prepared objects.
  {
    TextStyle style = StyleOf(fonts, "DejaVu Sans", 8);
    struct Prepared {
      const char* bitmap;
      const char* name;
      const char* text;
    };
    const Prepared prepared[] = {
        {"terminat.bmp", "Start", "Start"},       {"terminat.bmp", "Stop", "End"},
        {"decision.bmp", "Check", "OK ?"},        {"data.bmp", "Input", "Read input"},
        {"document.bmp", "Report", "Report"},     {"database.bmp", "Store", "Database"},
    };
    std::vector<std::uint8_t> bytes;
    for (const Prepared& p : prepared) {
      ObjectRecord o = MakeObject(style, p.bitmap, p.name, p.text, 100, 100);
      Append(bytes, o);
    }
    ok = WriteBytes(dir + "/ency.dat", bytes) && ok;
  }
  return ok;
}

bool WriteSample(const std::string& dir, const FontTable& fonts) {
  Editor ed;
  ed.res.fonts = fonts;
  ed.ApplyStartValues();
  const TextStyle text = StyleOf(fonts, "DejaVu Sans", 8);
  // The defaults are set before anything is placed, because the connections and shapes below start
  // as copies of them.
  ed.doc.DefaultDef.style = text;
  ed.doc.DefaultDef.object.style = text;
  ed.doc.DefaultDef.connection.toConnector = ConnectorOf("Arrow");

  SetFieldText(ed.doc.PageDef.text, "Order handling");
  ed.doc.PageDef.style = StyleOf(fonts, "DejaVu Sans", 14, true);
  ed.doc.PageDef.style.vAlign = kAlignTop;

  // Handles in placing order; connect finds its ends here by position.
  std::vector<Handle> objects;
  auto object = [&](const char* bitmap, const char* name, const char* caption, int cx, int cy) {
    ObjectRecord o = MakeObject(text, bitmap, name, caption, cx, cy);
    Handle h = ed.doc.store.AppendNew(o);
    objects.push_back(h);
  };
  // The order of these calls fixes the numbers used below: Start is 1, Order 2, Check 3, and so on
  // to Legend, 13. An object inserted in between shifts the later ones, and the connect calls must
  // follow.
  object("terminat.bmp", "Start", "Start", 300, 90);
  object("data.bmp", "Order", "Read order", 300, 180);
  object("decision.bmp", "Check", "In stock?", 300, 285);
  object("process.bmp", "Ship", "Ship goods", 300, 395);
  object("document.bmp", "Invoice", "Invoice", 300, 495);
  object("terminat.bmp", "End", "End", 300, 600);
  object("predef.bmp", "Reorder", "Reorder", 530, 285);
  object("delay.bmp", "Wait", "Wait", 530, 180);
  object("database.bmp", "Ledger", "Ledger", 530, 500);
  object("manualin.bmp", "Phone", "Phone order", 110, 180);
  object("display.bmp", "Status", "Status", 110, 395);
  object("text.bmp", "Note", "Reorder loop", 530, 370);
  object("text.bmp", "Legend", "Arrows show the flow of an order", 300, 720);

  // A connection between objects numbered from 1 in placing order, from
  // the default connection.
  auto connect = [&](int from, int to, const char* caption, auto&& adjust) {
    ConnectionRecord c = ed.doc.DefaultDef.connection;
    // Numbers start at 1 and the vector at 0: connect(3, 7) joins objects[2], Check, to
    // objects[6], Reorder. The numbers are not checked against the vector's size.
    c.fromObject = objects[from - 1];
    c.toObject = objects[to - 1];
    c.fromNumber = static_cast<i16>(c.fromObject);
    c.toNumber = static_cast<i16>(c.toObject);
    SetFieldText(c.caption, caption);
    c.style = text;
    // Runs last, so an adjustment can override the defaults and anything set above.
    adjust(c);
    ed.doc.store.AppendNew(c);
  };
  auto plain = [](ConnectionRecord&) {};
  connect(1, 2, "", plain);
  connect(2, 3, "", plain);
  connect(3, 4, "Yes", plain);
  connect(4, 5, "", plain);
  connect(5, 6, "", plain);
  connect(3, 7, "No", plain);
  connect(7, 8, "", plain);
  // Back from waiting to reading the order: a custom route over the top,
  // dashed and blue with rounded corners.
  connect(8, 2, "Restock", [](ConnectionRecord& c) {
    c.routing = kRoutingCustom;
    c.fromEdge = 2;  // top
    c.toEdge = 2;
    c.toPoint = 8;   // right of the middle, clear of the line from Start
    c.extend = 30;
    c.rounding = 10;
    c.lineStyle = 2;
    c.color = 2;
  });
  // Only the start gets a dot; the end keeps the default arrow.
  connect(5, 9, "Book", [](ConnectionRecord& c) {
    c.fromConnector = ConnectorOf("Dot");
    c.thickness = 1;
  });
  connect(10, 2, "", [](ConnectionRecord& c) { c.toConnector = ConnectorOf("Open Arrow"); });
  connect(4, 11, "", [](ConnectionRecord& c) {
    c.toConnector = ConnectorOf("Hollow Arrow");
    c.lineStyle = 1;
  });

  auto shape = [&](const Rect16& rect, auto&& adjust) {
    ShapeRecord s = ed.doc.DefaultDef.shape;
    s.rect = rect;
    adjust(s);
    ed.doc.store.AppendNew(s);
  };
  // Surrounds the column at x 530 from Wait (y 180) through Reorder to the Note (y 370). It must
  // be resized when these objects move.
  shape(PixelRect(445, 145, 620, 400), [](ShapeRecord& s) {
    s.corners = kCornersRound;
    s.outerStyle = kOuterDot;
  });
  // Centred on the Legend at (300, 720).
  shape(PixelRect(170, 695, 430, 745), [](ShapeRecord& s) {
    s.corners = kCornersShadow;
    s.frameLines = 0;
  });
  // Centred on Status at (110, 395).
  shape(PixelRect(30, 340, 190, 450), [](ShapeRecord& s) {
    s.shapeKind = kShapeEllipse;
    s.outerWidth = kOuterMedium;
  });

  // SaveDiagram is given only the editor, so the path has to be in the document before the call.
  ed.doc.szFileName = dir + "/sample.ov1";
  return SaveDiagram(ed) == 1;
}

}  // namespace gen
