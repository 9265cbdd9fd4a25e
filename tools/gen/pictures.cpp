/*
 * Draws flowchart symbols, connector ends, toolbar buttons, a logo, an icon and a cursor in
 * memory, and hands them back as lists of Picture; writing them to disk is left to the caller.
 * Library, connector and toolbar pictures pass through Drawn, which runs one drawing callback
 * first on a QImage and then on an SVG generator, while Symbol and ButtonFace add the size, depth
 * and common parts. The shell pictures are painted straight onto a QImage, so their svg stays
 * empty. Callbacks draw through a Pen whose line and fill settings last until changed, and later
 * shapes cover earlier ones, so the order of calls inside a callback matters.
 */
#include "pictures.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QSvgGenerator>
#include <functional>

#include "bmpout.h"
#include "symbols.h"

namespace gen {

namespace {

// A painter for crisp pictures: no antialiasing anywhere.
struct Pen {
  // Painting begins here and ends when the Pen is destroyed, so the scope of a Pen decides when
  // its device is finished and may be read.
  explicit Pen(QPaintDevice* device) : p(device) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  }
  QPainter p;
  // The stroke is centred on the path, so half its width falls on either side. The square cap also
  // carries an open line half a width past its end points, and the miter join keeps corners sharp.
  void Line(int width, int colour = kBlack) {
    QPen pen(VgaColor(colour));
    pen.setWidth(width);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
  }
  void NoLine() { p.setPen(Qt::NoPen); }
  void Fill(int colour) { p.setBrush(VgaColor(colour)); }
  void NoFill() { p.setBrush(Qt::NoBrush); }
  // Takes corners, not a size: Box(8, 0, 9, 5, c) fills 2 x 6 pixels. It leaves the current line
  // and fill untouched, so shapes drawn after it still use the earlier settings.
  void Box(int x0, int y0, int x1, int y1, int colour) {  // inclusive pixel box
    p.fillRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1, VgaColor(colour));
  }
  // Replaces the current pen with a text-coloured one, so call Line again before drawing further
  // outlines. The size is in pixels, which keeps the text independent of the device's resolution.
  void Text(const QRect& r, const QString& text, int pixelSize, bool bold, int colour,
            const char* family = "DejaVu Sans", int flags = Qt::AlignCenter) {
    QFont f(family);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setStyleStrategy(QFont::NoAntialias);
    p.setFont(f);
    p.setPen(VgaColor(colour));
    p.drawText(r, flags, text);
  }
};

// A picture of w x h pixels on `fill`, drawn by `draw` twice: into the
// bitmap, and into its SVG twin with the same coordinates (one unit a
// pixel), so that the twin drawn at any size is the bitmap's drawing.
Picture Drawn(const std::string& file, int w, int h, int bits, const std::function<void(Pen&)>& draw,
              QRgb fill = 0xFFFFFFFF) {
  // The callback runs once for each device, so it must draw the same thing both times and keep no
  // state between runs.
  QImage img = Blank(w, h, fill);
  {
    Pen pen(&img);
    draw(pen);
  }
  QByteArray svg;
  {
    // The generator writes the document when its painter ends. The Pen is declared last and so
    // destroyed first, while generator and buffer still exist; svg is complete only after this
    // block closes.
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(w, h));
    generator.setViewBox(QRect(0, 0, w, h));
    generator.setResolution(96);
    generator.setTitle(QString::fromStdString(file));
    Pen pen(&generator);
    // The generator starts with no background, so the ground colour has to be painted as a first
    // shape, or the twin would be transparent where the bitmap is filled.
    pen.p.fillRect(0, 0, w, h, QColor(fill));
    draw(pen);
  }
  return {file, img, bits, svg};
}

// A flowchart symbol: its outline path drawn 2 pixels wide (so it keeps a
// one-pixel line when the view halves it), white inside.
Picture Symbol(const std::string& file, const std::function<void(QPainterPath&, double, double)>& outline,
               const std::function<void(Pen&, int, int)>& extra = {}) {
  // The size comes from the symbol table, and an unknown file name falls back to the 32 x 32 text
  // symbol without any error, so the name passed in must match a table entry exactly.
  const SymbolDef& def = SymbolOf(file.c_str());
  const int w = def.w, h = def.h;
  return Drawn(file, w, h, 1, [&](Pen& pen) {
    QPainterPath path;
    // The outline receives the size as doubles, so w / 2 and h / 2 in the callbacks keep their
    // fractions.
    outline(path, w, h);
    // Outlines are inset by 1 to hold this stroke inside the picture: with w = 80 a path from x =
    // 1 to x = 79 covers 0 to 80.
    pen.Line(2);
    pen.Fill(kWhite);
    pen.p.drawPath(path);
    // Details go on top of the filled outline. The test is needed because calling an empty
    // std::function throws.
    if (extra) extra(pen, w, h);
  });
}

QPolygonF Poly(std::initializer_list<QPointF> pts) { return QPolygonF(QList<QPointF>(pts)); }

}  // namespace

std::vector<Picture> LibraryPictures() {
  std::vector<Picture> out;
  out.push_back(Symbol("process.bmp", [](QPainterPath& p, double w, double h) {
    p.addRect(1, 1, w - 2, h - 2);
  }));
  out.push_back(Symbol("decision.bmp", [](QPainterPath& p, double w, double h) {
    // For 96 x 56 the corners are (48,1), (95,28), (48,55) and (1,28). The first point is repeated
    // because addPolygon leaves the subpath open and the last side would otherwise not be stroked.
    p.addPolygon(Poly({{w / 2, 1}, {w - 1, h / 2}, {w / 2, h - 1}, {1, h / 2}, {w / 2, 1}}));
  }));
  out.push_back(Symbol("terminat.bmp", [](QPainterPath& p, double w, double h) {
    // The radius is half the inner height, which turns both ends into semicircles: 17 for a height
    // of 36.
    p.addRoundedRect(QRectF(1, 1, w - 2, h - 2), (h - 2) / 2, (h - 2) / 2);
  }));
  out.push_back(Symbol("data.bmp", [](QPainterPath& p, double w, double h) {
    p.addPolygon(Poly({{14, 1}, {w - 1, 1}, {w - 14, h - 1}, {1, h - 1}, {14, 1}}));
  }));
  out.push_back(Symbol("document.bmp", [](QPainterPath& p, double w, double h) {
    p.moveTo(1, 1);
    p.lineTo(w - 1, 1);
    p.lineTo(w - 1, h - 9);
    // The wavy lower edge runs from right to left, first rising and then dipping. For 80 x 46 the
    // second control point is at y = 49, below the picture, but the curve is only pulled towards
    // it and goes no lower than about 41.
    p.cubicTo(w * 0.72, h - 19, w * 0.32, h + 3, 1, h - 8);
    p.closeSubpath();
  }));
  out.push_back(Symbol(
      "predef.bmp",
      [](QPainterPath& p, double w, double h) { p.addRect(1, 1, w - 2, h - 2); },
      [](Pen& pen, int w, int h) {
        // Two bars, each 2 pixels wide with 8 columns outside it: for w = 84 they fill columns 8
        // to 9 and 74 to 75.
        pen.Box(8, 0, 9, h - 1, kBlack);
        pen.Box(w - 10, 0, w - 9, h - 1, kBlack);
      }));
  out.push_back(Symbol("manualin.bmp", [](QPainterPath& p, double w, double h) {
    p.addPolygon(Poly({{1, 13}, {w - 1, 1}, {w - 1, h - 1}, {1, h - 1}, {1, 13}}));
  }));
  out.push_back(Symbol("prepare.bmp", [](QPainterPath& p, double w, double h) {
    p.addPolygon(Poly({{14, 1}, {w - 15, 1}, {w - 1, h / 2}, {w - 15, h - 1}, {14, h - 1}, {1, h / 2},
                       {14, 1}}));
  }));
  out.push_back(Symbol("display.bmp", [](QPainterPath& p, double w, double h) {
    p.moveTo(1, h / 2);
    p.lineTo(15, 1);
    p.lineTo(w - 15, 1);
    // Angles are in degrees, counter-clockwise from three o'clock, so 90 and -180 run from the top
    // clockwise to the bottom. The rectangle is centred on x = w - 15, where the top line ends, so
    // the arc joins it without a step.
    p.arcTo(QRectF(w - 29, 1, 28, h - 2), 90, -180);
    p.lineTo(15, h - 1);
    p.closeSubpath();
  }));
  out.push_back(Symbol("onpage.bmp", [](QPainterPath& p, double w, double h) {
    p.addEllipse(QRectF(1, 1, w - 2, h - 2));
  }));
  out.push_back(Symbol(
      "database.bmp",
      [](QPainterPath& p, double w, double h) {
        p.moveTo(1, 8);
        // The upper ellipse spans y = 1 to 15, so its leftmost point is the starting point (1, 8).
        // The sweep goes over the top to the right side; the arc below returns under the bottom,
        // and closing the path draws the left side.
        p.arcTo(QRectF(1, 1, w - 2, 14), 180, -180);
        p.lineTo(w - 1, h - 8);
        p.arcTo(QRectF(1, h - 15, w - 2, 14), 0, -180);
        p.closeSubpath();
      },
      [](Pen& pen, int w, int) {
        pen.Line(2);
        pen.NoFill();
        // Adds the front half of the top rim, from the left through the bottom to the right.
        // drawArc counts in sixteenths of a degree, unlike arcTo above, hence the factor 16.
        pen.p.drawArc(QRectF(1, 1, w - 2, 14), 180 * 16, 180 * 16);
      }));
  out.push_back(Symbol("delay.bmp", [](QPainterPath& p, double w, double h) {
    p.moveTo(1, 1);
    p.lineTo(w - h / 2, 1);
    // A semicircle of diameter h - 2 bulging to the right; for 72 x 40 it is 38 across and reaches
    // x = 70.
    p.arcTo(QRectF(w - h, 1, h - 2, h - 2), 90, -180);
    p.lineTo(1, h - 1);
    p.closeSubpath();
  }));

  // The text object's picture (never drawn for the object itself; the lists
  // and the toolbox show it).
  out.push_back(Drawn("text.bmp", 32, 32, 4, [](Pen& pen) {
    // This picture and the next give their 32 x 32 size here instead of reading the symbol table,
    // so a change of size must be made in both places.
    pen.Box(5, 4, 26, 7, kNavy);
    pen.Box(14, 4, 17, 22, kNavy);
    pen.Box(11, 22, 20, 23, kNavy);
    pen.Box(4, 27, 27, 27, kGray);
    pen.Box(4, 30, 20, 30, kGray);
  }));
  // The connection tool: two boxes joined by a bent arrow.
  out.push_back(Drawn("connect.bmp", 32, 32, 4, [](Pen& pen) {
    pen.Line(2);
    pen.Fill(kWhite);
    pen.p.drawRect(2, 2, 10, 8);
    pen.p.drawRect(19, 21, 10, 8);
    // The line leaves the first box, turns down at columns 23 to 24 and meets the arrowhead's base
    // at y = 15; the tip at y = 21 lies on the second box's top edge.
    pen.Box(12, 6, 24, 7, kBlack);
    pen.Box(23, 6, 24, 15, kBlack);
    pen.NoLine();
    pen.Fill(kBlack);
    pen.p.drawPolygon(Poly({{19, 15}, {29, 15}, {24, 21}}));
  }));
  return out;
}

std::vector<Picture> ConnectorPictures() {
  std::vector<Picture> out;
  auto make = [&](const std::string& file, int size, const std::function<void(Pen&, int)>& draw) {
    out.push_back(Drawn(file, size, size, 1, [&](Pen& pen) { draw(pen, size); }));
  };
  // Filled arrowhead: base across the top, point at the bottom centre.
  auto filled = [](Pen& pen, int s) {
    pen.NoLine();
    pen.Fill(kBlack);
    // The tip is flat and 2 pixels wide: for s = 12 it runs from x = 5 to x = 7, the same two
    // middle columns that the stems of the other connectors fill.
    pen.p.drawPolygon(Poly({{0, 0}, {double(s), 0}, {s / 2.0 + 1, double(s)}, {s / 2.0 - 1, double(s)}}));
  };
  make("arrow.bmp", 12, filled);
  make("arrowbig.bmp", 16, filled);
  // Open arrowhead: two strokes meeting at the bottom, the line running on
  // down the middle.
  make("arrowopn.bmp", 12, [](Pen& pen, int s) {
    pen.Line(2);
    pen.p.drawLine(QPointF(1, 1), QPointF(s / 2.0, s - 1));
    pen.p.drawLine(QPointF(s - 1, 1), QPointF(s / 2.0, s - 1));
    // An open head leaves its middle empty, so the stem has to run the full height to keep the
    // line joined to the object.
    pen.Box(s / 2 - 1, 0, s / 2, s - 1, kBlack);
  });
  // Hollow arrowhead: the outline of a triangle.
  make("arrowhol.bmp", 12, [](Pen& pen, int s) {
    pen.Line(1);
    pen.Fill(kWhite);
    // Half coordinates put the 1-pixel line on pixel centres. The base ends at 10.5 for s = 12,
    // and the box after it blackens the whole top row, columns 0 to 11.
    pen.p.drawPolygon(Poly({{0.5, 0.5}, {s - 1.5, 0.5}, {s / 2.0 - 0.5, s - 1.0}}));
    pen.Box(0, 0, s - 1, 0, kBlack);
  });
  make("dot.bmp", 12, [](Pen& pen, int s) {
    // The stem covers rows 0 to 4 and overlaps the disc, which starts at row 3, so no gap shows
    // between line and dot.
    pen.Box(s / 2 - 1, 0, s / 2, 4, kBlack);
    pen.NoLine();
    pen.Fill(kBlack);
    pen.p.drawEllipse(QRectF(2, 3, s - 4, s - 3));
  });
  make("diamond.bmp", 12, [](Pen& pen, int s) {
    pen.NoLine();
    pen.Fill(kBlack);
    pen.p.drawPolygon(Poly({{s / 2.0, 0}, {double(s), s / 2.0}, {s / 2.0, double(s)}, {0, s / 2.0}}));
  });
  make("bar.bmp", 12, [](Pen& pen, int s) {
    pen.Box(s / 2 - 1, 0, s / 2, s - 1, kBlack);
    // The crossbar sits at rows 8 to 9 of 12, leaving two rows of stem between it and the object.
    pen.Box(1, s - 4, s - 2, s - 3, kBlack);
  });
  return out;
}

namespace {

// One toolbar button face, 35 x 25: raised when normal, sunk when pressed,
// with its icon moved by one pixel when pressed.
void DrawFace(Pen& pen, int w, int h, bool pressed, const std::function<void(Pen&, int, int)>& icon) {
  pen.Box(0, 0, w - 1, 0, kBlack);
  pen.Box(0, h - 1, w - 1, h - 1, kBlack);
  pen.Box(0, 0, 0, h - 1, kBlack);
  pen.Box(w - 1, 0, w - 1, h - 1, kBlack);
  if (pressed) {
    pen.Box(1, 1, w - 2, 1, kGray);
    pen.Box(1, 1, 1, h - 2, kGray);
  } else {
    // The white edges stop one pixel short so that the corners belong to the gray shadow: at 35 x
    // 25 the white row ends at column 32 and the gray column is 33.
    pen.Box(1, 1, w - 3, 1, kWhite);
    pen.Box(1, 1, 1, h - 3, kWhite);
    pen.Box(1, h - 2, w - 2, h - 2, kGray);
    pen.Box(w - 2, 1, w - 2, h - 2, kGray);
    pen.Box(2, h - 3, w - 3, h - 3, kGray);
    pen.Box(w - 3, 2, w - 3, h - 3, kGray);
  }
  int d = pressed ? 1 : 0;
  pen.p.save();
  // Icons draw from their own origin, in an area of about 18 x 17 pixels placed at (9, 4) of the
  // face. The save and restore around this confine the shift and the icon's line and fill to the
  // icon.
  pen.p.translate(9 + d, 4 + d);
  icon(pen, 0, 0);
  pen.p.restore();
}

Picture ButtonFace(const std::string& file, bool pressed, const std::function<void(Pen&, int, int)>& icon) {
  const int w = 35, h = 25;
  // The silver ground is Drawn's fill, so DrawFace paints only the edges and the icon.
  return Drawn(file, w, h, 4, [&](Pen& pen) { DrawFace(pen, w, h, pressed, icon); }, VgaColor(kSilver).rgb());
}

void Letter(Pen& pen, int x, int y, const char* letter, int colour = kNavy) {
  pen.Text(QRect(x, y, 9, 10), QString::fromLatin1(letter), 9, true, colour);
}

}  // namespace

std::vector<Picture> ToolbarPictures() {
  struct Icon {
    const char* name;
    std::function<void(Pen&, int, int)> draw;
  };
  // Each name gets "off" or "on" added, so it may have at most 5 characters to stay within an 8.3
  // file name: "paste" gives pasteoff.bmp.
  const std::vector<Icon> icons = {
      {"new",
       [](Pen& pen, int, int) {
         pen.Line(1);
         pen.Fill(kWhite);
         pen.p.drawPolygon(Poly({{3, 0}, {11, 0}, {15, 4}, {15, 16}, {3, 16}}));
         pen.NoFill();
         pen.p.drawPolyline(Poly({{11, 0}, {11, 4}, {15, 4}}));
       }},
      {"open",
       [](Pen& pen, int, int) {
         pen.Line(1);
         pen.Fill(kOlive);
         pen.p.drawPolygon(Poly({{0, 2}, {5, 2}, {6, 4}, {14, 4}, {14, 15}, {0, 15}}));
         pen.Fill(kYellow);
         pen.p.drawPolygon(Poly({{3, 8}, {17, 8}, {14, 15}, {0, 15}}));
       }},
      {"save",
       [](Pen& pen, int, int) {
         pen.Line(1);
         pen.Fill(kNavy);
         // With a 1-pixel line drawRect covers one pixel more than its size each way, here columns
         // 1 to 16 and rows 0 to 16, unlike Box, whose corners are exact.
         pen.p.drawRect(1, 0, 15, 16);
         pen.Box(4, 1, 13, 7, kWhite);
         pen.Box(5, 3, 12, 3, kGray);
         pen.Box(5, 5, 12, 5, kGray);
         pen.Box(5, 11, 12, 16, kSilver);
         pen.Box(6, 12, 7, 15, kNavy);
       }},
      {"prt",
       [](Pen& pen, int, int) {
         pen.Line(1);
         pen.Fill(kWhite);
         pen.p.drawRect(4, 0, 9, 6);
         pen.Fill(kSilver);
         // The body is drawn over the lower edge of the sheet behind it, and the printed sheet
         // then over the body, so this order gives the depth.
         pen.p.drawRect(0, 6, 17, 7);
         pen.Fill(kWhite);
         pen.p.drawRect(3, 11, 11, 5);
         pen.Box(14, 8, 15, 9, kLime);
       }},
      {"copy",
       [](Pen& pen, int, int) {
         pen.Line(1);
         pen.Fill(kWhite);
         pen.p.drawRect(0, 0, 10, 12);
         pen.Box(2, 3, 7, 3, kGray);
         pen.Box(2, 5, 7, 5, kGray);
         pen.p.drawRect(6, 4, 10, 12);
         pen.Box(8, 7, 13, 7, kNavy);
         pen.Box(8, 9, 13, 9, kNavy);
         pen.Box(8, 11, 13, 11, kNavy);
       }},
      {"cut",
       [](Pen& pen, int, int) {
         pen.Line(2);
         pen.p.drawLine(5, 10, 12, 0);
         pen.p.drawLine(11, 10, 4, 0);
         pen.Line(2, kNavy);
         pen.NoFill();
         pen.p.drawEllipse(1, 10, 5, 5);
         pen.p.drawEllipse(10, 10, 5, 5);
       }},
      {"paste",
       [](Pen& pen, int, int) {
         pen.Line(1);
         pen.Fill(kOlive);
         pen.p.drawRect(1, 2, 12, 14);
         pen.Fill(kSilver);
         pen.p.drawRect(4, 0, 6, 3);
         pen.Fill(kWhite);
         pen.p.drawRect(7, 6, 9, 10);
         pen.Box(9, 9, 14, 9, kNavy);
         pen.Box(9, 11, 14, 11, kNavy);
         pen.Box(9, 13, 14, 13, kNavy);
       }},
      {"ruler",
       [](Pen& pen, int, int) {
         pen.Line(1);
         pen.Fill(kYellow);
         pen.p.drawRect(0, 5, 17, 7);
         // A tick every 2 pixels, long where x divides by 4: x = 4, 8 and 12 reach row 9, while 2,
         // 6, 10 and 14 stop at row 7.
         for (int x = 2; x <= 15; x += 2) pen.Box(x, 6, x, x % 4 == 0 ? 9 : 7, kBlack);
       }},
      {"view",
       [](Pen& pen, int, int) {
         pen.Line(2);
         pen.Fill(kCyan);
         pen.p.drawEllipse(1, 1, 10, 10);
         pen.Line(3);
         pen.p.drawLine(11, 11, 15, 15);
       }},
      {"dobj",
       [](Pen& pen, int, int) {
         pen.Line(1);
         pen.Fill(kWhite);
         pen.p.drawRect(0, 2, 17, 12);
         Letter(pen, 5, 4, "D");
       }},
      {"dctr",
       [](Pen& pen, int, int) {
         pen.Line(1);
         pen.Fill(kWhite);
         pen.p.drawRect(0, 0, 5, 5);
         pen.p.drawRect(11, 11, 6, 5);
         pen.Box(6, 2, 14, 2, kBlack);
         pen.Box(14, 2, 14, 8, kBlack);
         pen.NoLine();
         pen.Fill(kBlack);
         // The half coordinates centre the head on pixel column 14, where the line comes down; the
         // tip at y = 11 meets the second box.
         pen.p.drawPolygon(Poly({{11.5, 8}, {17.5, 8}, {14.5, 11}}));
         Letter(pen, 0, 7, "D");
       }},
      {"dshp",
       [](Pen& pen, int, int) {
         pen.Line(1);
         pen.NoFill();
         pen.p.drawRoundedRect(QRectF(0.5, 1.5, 17, 13), 4, 4);
         Letter(pen, 5, 4, "D");
       }},
  };
  std::vector<Picture> out;
  for (const Icon& icon : icons) {
    out.push_back(ButtonFace(std::string(icon.name) + "off.bmp", false, icon.draw));
    out.push_back(ButtonFace(std::string(icon.name) + "on.bmp", true, icon.draw));
  }
  return out;
}

std::vector<Picture> ShellPictures() {
  std::vector<Picture> out;
  // The logo shown at start and in the About box.
  {
    const int w = 400, h = 240;
    QImage img = Blank(w, h);
    Pen pen(&img);
    pen.Box(0, 0, w - 1, h - 1, kNavy);
    // Painting white 3 pixels inside the navy ground leaves a 3-pixel frame; the silver strip then
    // covers the bottom rows, 200 to 236, within that frame.
    pen.Box(3, 3, w - 4, h - 4, kWhite);
    pen.Box(3, h - 40, w - 4, h - 4, kSilver);
    // A small flowchart.
    pen.Line(2);
    pen.Fill(kWhite);
    pen.p.drawRoundedRect(QRectF(30, 24, 90, 30), 15, 15);
    pen.Fill(kCyan);
    pen.p.drawRect(30, 84, 90, 36);
    pen.Fill(kYellow);
    pen.p.drawPolygon(Poly({{75, 146}, {120, 168}, {75, 190}, {30, 168}}));
    // Stems and heads fill the gaps between the shapes: the first stem ends at y = 76 where the
    // head begins, and the head's tip at 83 stops just above the box at 84.
    pen.Box(74, 55, 75, 76, kBlack);
    pen.Box(74, 121, 75, 138, kBlack);
    pen.NoLine();
    pen.Fill(kBlack);
    pen.p.drawPolygon(Poly({{69, 76}, {81, 76}, {75, 83}}));
    pen.p.drawPolygon(Poly({{69, 138}, {81, 138}, {75, 145}}));
    pen.Text(QRect(140, 40, 250, 60), "ORVANTA", 44, true, kNavy);
    pen.Text(QRect(140, 100, 250, 30), "Diagram Editor", 20, false, kBlack);
    pen.Text(QRect(140, 134, 250, 24), "Version 1.00", 14, false, kGray);
    pen.Text(QRect(10, h - 36, w - 20, 30), "Flowcharts and block diagrams on one page", 13, false,
             kBlack);
    out.push_back({"logo.bmp", img, 4});
  }
  // The program icon.
  {
    QImage img = Blank(32, 32, VgaColor(kWhite).rgb());
    Pen pen(&img);
    pen.Line(1);
    pen.Fill(kCyan);
    pen.p.drawRect(5, 1, 21, 9);
    pen.Box(15, 11, 16, 16, kBlack);
    pen.Fill(kYellow);
    pen.p.drawPolygon(Poly({{16, 17}, {29, 24}, {16, 31}, {3, 24}}));
    out.push_back({"orvan.bmp", img, 4});
  }
  // The "hand" cursor: an open hand, with its mask (black where the cursor
  // covers the screen). The silhouette is filled part by part; its edge
  // pixels become the black outline, and short lines part the fingers.
  {
    QImage mask = Blank(32, 32);
    {
      // This inner scope ends the painting before the mask's pixels are read below.
      Pen pen(&mask);
      pen.NoLine();
      pen.Fill(kBlack);
      // Neighbouring fingers overlap by one column, for example 9 to 13 and 13 to 17, so the
      // silhouette has no gaps between them.
      pen.p.drawRoundedRect(QRectF(9, 1, 5, 18), 2, 2);
      pen.p.drawRoundedRect(QRectF(13, 2, 5, 17), 2, 2);
      pen.p.drawRoundedRect(QRectF(17, 4, 5, 16), 2, 2);
      pen.p.drawRoundedRect(QRectF(21, 7, 5, 14), 2, 2);
      pen.p.drawRoundedRect(QRectF(9, 14, 17, 15), 4, 4);
      pen.p.drawPolygon(Poly({{2, 13}, {6, 11}, {12, 18}, {12, 26}, {2, 15}}));
    }
    // Points beyond the image count as outside, which keeps pixel() within range and gives an
    // outline even to a shape touching the border.
    auto inside = [&](int x, int y) {
      return x >= 0 && y >= 0 && x < 32 && y < 32 && qGray(mask.pixel(x, y)) < 128;
    };
    QImage pic = Blank(32, 32);
    // An inside pixel is outline when at least one of its four direct neighbours is outside;
    // diagonal neighbours are not tested. The outline thus lies within the silhouette and does not
    // widen it.
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        if (inside(x, y) && !(inside(x - 1, y) && inside(x + 1, y) && inside(x, y - 1) && inside(x, y + 1)))
          pic.setPixel(x, y, qRgb(0, 0, 0));
    {
      Pen pen(&pic);
      // The merged fingers have no edge between them, so the outline test draws none; these lines
      // fall on the shared columns 13, 17 and 21 and start below the fingertips.
      pen.Box(13, 5, 13, 16, kBlack);
      pen.Box(17, 6, 17, 16, kBlack);
      pen.Box(21, 9, 21, 17, kBlack);
    }
    out.push_back({"hand.bmp", pic, 1});
    out.push_back({"handmsk.bmp", mask, 1});
  }
  return out;
}

}  // namespace gen
