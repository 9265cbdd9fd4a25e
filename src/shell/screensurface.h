// The canvas's screen surface: an image of the canvas's client size that
// window contexts draw into (drag feedback) and that is repainted where it
// was marked invalid. The canvas window shows it; tests read its pixels.
//
// At 100 % and 50 % on a screen of ratio 1 the surface is repainted from
// the page bitmap. On a scaled screen (ratio 1.25, 1.5, 2, 3...) or at any
// other zoom it holds ratio x ratio pixels per canvas pixel and the canvas
// draws the diagram itself at that resolution: what it shows (its visible
// area, never the whole page) is kept in a backing image, drawn again where
// the diagram changed and, on scrolling, moved along with only the newly
// shown strips drawn. Window contexts draw on it in canvas pixels all the
// same (a device scale), so gestures, hit tests and everything stored keep
// the canvas's pixels and the page's twips.
#pragma once

#include <QImage>
#include <vector>

#include "platform/dc.h"
#include "platform/types.h"

namespace orv {

struct Editor;

class ScreenSurface {
 public:
  explicit ScreenSurface(Editor& ed) : ed_(ed) {}

  // Makes the surface `width` x `height` canvas pixels at `ratio` image
  // pixels each (white, all invalid) when its size or ratio changes.
  void Resize(int width, int height, double ratio = 1.0);
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The image: Ratio() of its pixels each way per canvas pixel.
  QImage* Image() { return &image_; }
  double Ratio() const { return ratio_; }

  // Whether the surface draws the diagram itself (a ratio other than 1,
  // a zoom other than 100 % and 50 %) rather than showing the page bitmap.
  bool DrawsDiagram() const;

  // Marks an area (canvas pixels; nullptr = all) for repainting, where
  // the diagram may have changed; with erase it is cleared to white at
  // once.
  void Invalidate(const Rect16* rect, bool erase);
  // Marks an area for repainting from what the canvas shows, nothing of
  // the diagram having changed there (feedback erased).
  void Restore(const Rect16& rect);
  // The scroll position changed.
  void Scrolled();
  // The page bitmap was drawn again within `areas` (twips).
  void PageAreasDrawn(const std::vector<Rect16>& areas);
  // Repaints the marked area. False when nothing was marked.
  bool Flush();
  bool HasInvalid() const { return hasPending_; }
  // The marked area (canvas pixels, corners in order); empty when none.
  Rect16 Invalid() const { return hasPending_ ? pending_ : Rect16{}; }

 private:
  // Image pixels of a canvas coordinate, rounded down or up.
  int Down(int v) const;
  int Up(int v) const;
  void Mark(Rect16& area, bool& has, const Rect16& r);
  // Marks an area of the backing (canvas pixels) to be drawn again.
  void Stale(const Rect16& r);
  void AllStale();
  // Brings the backing to the view's zoom and scroll position.
  void FollowView();
  // Draws the diagram into the backing within the stale areas.
  void DrawBacking();

  Editor& ed_;
  QImage image_;
  int width_ = 0, height_ = 0;
  double ratio_ = 1.0;
  int scaleNum_ = 1, scaleDen_ = 1;
  Rect16 pending_{};
  bool hasPending_ = false;
  // The diagram at the surface's resolution, for the zoom and scroll
  // position it was drawn at, and what of it must be drawn again (canvas
  // pixels, the margin included). It reaches kMargin canvas pixels beyond
  // the canvas on every side, so that what the painter does differently at
  // an image's edges never shows, nor comes into view on scrolling.
  static constexpr int kMargin = 16;
  QImage backing_;
  bool backingValid_ = false;
  int backingZoom_ = 0;
  Point backingScroll_{};
  // Up to kMaxStale areas; past that their union.
  static constexpr std::size_t kMaxStale = 32;
  std::vector<Rect16> stale_;
};

// The device scale of an image of `ratio` pixels per canvas pixel: the
// ratio in quarters, reduced.
void DeviceScaleOf(double ratio, int* num, int* den);

}  // namespace orv
