// Random sequences of device-context operations on small images: mappings
// (modes, extents, origins, device scales), clip rectangles, pens, brushes,
// fonts, raster operations, figures, text, pixels and blits between the
// images (and from an image onto itself). Each image is a window into a
// larger buffer; a pixel written outside it (past a row's end, above or
// below) is a finding,
// as is any crash or undefined behaviour. A third context draws through a
// painter on a paint device that is not an image (the way printing and
// vector export draw).
#include <fuzzer/FuzzedDataProvider.h>

#include <QImage>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/dc.h"
#include "support/fuzzsupport.h"

namespace {

constexpr int kGuard = 8;
constexpr std::uint32_t kSentinel = 0xFF13579Bu;

// An image of w x h pixels inside a buffer with kGuard pixels all round.
struct Guarded {
  Guarded(int w, int h) : width(w), height(h), stride(w + 2 * kGuard), buffer(std::size_t(stride) * (h + 2 * kGuard), kSentinel) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) buffer[Index(x, y)] = 0xFFFFFFFFu;
    image = QImage(reinterpret_cast<uchar*>(&buffer[Index(0, 0)]), w, h, stride * 4, QImage::Format_RGB32);
  }
  std::size_t Index(int x, int y) const { return std::size_t(y + kGuard) * stride + x + kGuard; }
  bool GuardIntact() const {
    for (int y = -kGuard; y < height + kGuard; ++y)
      for (int x = -kGuard; x < width + kGuard; ++x)
        if ((x < 0 || y < 0 || x >= width || y >= height) && buffer[Index(x, y)] != kSentinel) return false;
    return true;
  }
  int width, height, stride;
  std::vector<std::uint32_t> buffer;
  QImage image;
};

// Coordinates: mostly near the images, sometimes anywhere in 16 bits.
int Coord(FuzzedDataProvider& in) {
  if (in.ConsumeBool()) return in.ConsumeIntegralInRange<int>(-80, 80);
  return in.ConsumeIntegral<std::int16_t>();
}

constexpr std::array<orv::RasterOp, 13> kRops = {
    orv::SRCCOPY, orv::SRCPAINT, orv::SRCAND,   orv::SRCINVERT, orv::SRCERASE,  orv::NOTSRCCOPY, orv::NOTSRCERASE,
    orv::MERGEPAINT, orv::PATCOPY, orv::PATINVERT, orv::DSTINVERT, orv::BLACKNESS, orv::WHITENESS};

orv::RasterOp Rop(FuzzedDataProvider& in) {
  if (in.ConsumeBool()) return kRops[in.ConsumeIntegralInRange<std::size_t>(0, kRops.size() - 1)];
  return static_cast<orv::RasterOp>(in.ConsumeIntegral<std::uint8_t>()) << 16;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orv::fuzz::EnsureApplication();
  FuzzedDataProvider in(data, size);
  std::vector<std::unique_ptr<Guarded>> images;
  for (int i = 0; i < 2; ++i)
    images.push_back(std::make_unique<Guarded>(in.ConsumeIntegralInRange<int>(1, 40), in.ConsumeIntegralInRange<int>(1, 40)));
  QImage picture(in.ConsumeIntegralInRange<int>(1, 24), in.ConsumeIntegralInRange<int>(1, 24), QImage::Format_RGB32);
  picture.fill(0xFF404040u);
  QImage deviceImage(32, 32, QImage::Format_RGB32);
  deviceImage.fill(Qt::white);
  std::vector<std::unique_ptr<orv::Dc>> dcs;
  for (auto& g : images) dcs.push_back(std::make_unique<orv::Dc>(&g->image));
  dcs.push_back(std::make_unique<orv::Dc>(static_cast<QPaintDevice*>(&deviceImage), 96, 96));

  for (int step = 0; step < 64 && in.remaining_bytes() > 0; ++step) {
    orv::Dc& dc = *dcs[in.ConsumeIntegralInRange<std::size_t>(0, dcs.size() - 1)];
    orv::Dc& other = *dcs[in.ConsumeIntegralInRange<std::size_t>(0, dcs.size() - 1)];
    switch (in.ConsumeIntegralInRange<int>(0, 18)) {
      case 0: {
        const int modes[] = {orv::MM_TEXT, orv::MM_TWIPS, orv::MM_ANISOTROPIC};
        dc.SetMapMode(modes[in.ConsumeIntegralInRange<int>(0, 2)]);
        break;
      }
      case 1: dc.SetWindowExt(in.ConsumeIntegral<std::int16_t>(), in.ConsumeIntegral<std::int16_t>()); break;
      case 2: dc.SetViewportExt(in.ConsumeIntegral<std::int16_t>(), in.ConsumeIntegral<std::int16_t>()); break;
      case 3: dc.SetWindowOrg(Coord(in), Coord(in)); break;
      case 4: dc.SetViewportOrg(Coord(in), Coord(in)); break;
      case 5: {
        int x = Coord(in), y = Coord(in), w = Coord(in), h = Coord(in);
        dc.PatBlt(x, y, w, h, Rop(in));
        break;
      }
      case 6: {
        int x = Coord(in), y = Coord(in), w = Coord(in), h = Coord(in), sx = Coord(in), sy = Coord(in);
        dc.BitBlt(x, y, w, h, other, sx, sy, Rop(in));
        break;
      }
      case 7: {
        int x = Coord(in), y = Coord(in), w = Coord(in), h = Coord(in);
        int sx = Coord(in), sy = Coord(in), sw = Coord(in), sh = Coord(in);
        if (in.ConsumeBool())
          dc.StretchBlt(x, y, w, h, other, sx, sy, sw, sh, Rop(in));
        else
          dc.StretchBlt(x, y, w, h, picture, sx, sy, sw, sh, Rop(in));
        break;
      }
      case 8: {
        int x = Coord(in), y = Coord(in);
        if (in.ConsumeBool()) dc.MoveTo(x, y);
        dc.LineTo(Coord(in), Coord(in));
        break;
      }
      case 9: {
        int l = Coord(in), t = Coord(in), r = Coord(in), b = Coord(in);
        switch (in.ConsumeIntegralInRange<int>(0, 3)) {
          case 0: dc.Rectangle(l, t, r, b); break;
          case 1: dc.Ellipse(l, t, r, b); break;
          case 2: dc.RoundRect(l, t, r, b, Coord(in), Coord(in)); break;
          default: dc.Arc(l, t, r, b, Coord(in), Coord(in), Coord(in), Coord(in)); break;
        }
        break;
      }
      case 10: {
        std::vector<orv::Point> points(in.ConsumeIntegralInRange<int>(0, 8));
        for (orv::Point& p : points) p = orv::Point{Coord(in), Coord(in)};
        if (in.ConsumeBool()) {
          dc.Polygon(points.data(), static_cast<int>(points.size()));
        } else {
          // An open line through the points, as the connections draw one.
          for (std::size_t i = 0; i < points.size(); ++i) {
            if (i == 0)
              dc.MoveTo(points[i].x, points[i].y);
            else
              dc.LineTo(points[i].x, points[i].y);
          }
        }
        break;
      }
      case 11: {
        int x = Coord(in), y = Coord(in);
        std::string text = in.ConsumeRandomLengthString(24);
        dc.TextOut(x, y, text);
        (void)dc.GetTextExtent(text);
        break;
      }
      case 12: {
        int x = Coord(in), y = Coord(in);
        dc.SetPixel(x, y, in.ConsumeIntegral<std::uint32_t>() & 0xFFFFFF);
        (void)dc.GetPixel(x, y);
        break;
      }
      case 13:
        dc.SelectPen(orv::CreatePen(in.ConsumeIntegralInRange<int>(0, 6), in.ConsumeIntegralInRange<int>(-4, 40),
                                    in.ConsumeIntegral<std::uint32_t>() & 0xFFFFFF));
        break;
      case 14:
        dc.SelectBrush(orv::LogBrush{in.ConsumeIntegralInRange<int>(0, 1), in.ConsumeIntegral<std::uint32_t>() & 0xFFFFFF});
        dc.SetROP2(in.ConsumeIntegralInRange<int>(0, 17));
        dc.SetBkMode(in.ConsumeIntegralInRange<int>(0, 3));
        dc.SetTextAlign(in.ConsumeIntegral<std::uint8_t>());
        break;
      case 15: {
        orv::LogFont lf = orv::ZeroRecord<orv::LogFont>();
        lf.lfHeight = static_cast<orv::i16>(in.ConsumeIntegralInRange<int>(-60, 60));
        lf.lfWeight = static_cast<orv::i16>(in.ConsumeIntegralInRange<int>(0, 1000));
        lf.lfItalic = in.ConsumeBool();
        lf.lfUnderline = in.ConsumeBool();
        dc.SelectFont(in.ConsumeBool() ? orv::CreateFontIndirect(lf) : orv::GetStockFont());
        break;
      }
      case 16: {
        int l = Coord(in), t = Coord(in), r = Coord(in), b = Coord(in);
        const int how = in.ConsumeIntegralInRange<int>(0, 2);
        if (how == 0) {
          dc.IntersectClipRect(l, t, r, b);
        } else if (how == 1) {
          dc.ClearClip();
        } else {
          // A clip region: up to four rectangles in device pixels, any
          // values (overlapping, upside down, off the image).
          std::vector<orv::Rect16> rects(in.ConsumeIntegralInRange<std::size_t>(0, 4));
          for (orv::Rect16& q : rects)
            q = orv::Rect16{in.ConsumeIntegral<orv::i16>(), in.ConsumeIntegral<orv::i16>(),
                            in.ConsumeIntegral<orv::i16>(), in.ConsumeIntegral<orv::i16>()};
          dc.IntersectClipRects(rects);
        }
        break;
      }
      case 17:
        // A device scale (a scaled screen's surface; 0 is refused) and
        // figures set as on a larger image.
        dc.SetDeviceScale(in.ConsumeIntegralInRange<int>(0, 13), in.ConsumeIntegralInRange<int>(0, 4));
        dc.SetPartOfLarger(in.ConsumeBool());
        break;
      default:
        if (in.ConsumeBool())
          dc.SaveDC();
        else
          dc.RestoreDC(in.ConsumeIntegralInRange<int>(-3, 3));
        break;
    }
    // The painter writes into the buffer as it draws: no flush needed.
    for (auto& g : images)
      if (!g->GuardIntact()) std::abort();  // a pixel was written outside its image
  }
  return 0;
}
