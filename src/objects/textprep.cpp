#include "objects/textprep.h"

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "editor/drawcontext.h"
#include "editor/editor.h"
#include "objects/render.h"
#include "platform/dc.h"
#include "platform/workers.h"

namespace orv {

namespace {

// A hash of bytes, eight at a time.
std::uint64_t Mix(std::uint64_t h, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  for (; size >= 8; p += 8, size -= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  }
  std::uint64_t w = size;
  std::memcpy(&w, p, size);
  h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 32);
}

// One text as a redraw lays it out: around what, in which style, whether
// it is drawn (a caption's show value), how it is placed.
struct TextJob {
  Rect16 anchor;
  TextStyle style;
  std::string text;
  int draw;
  int placement;
};

// What decides how a diagram's texts are prepared: each text with its
// anchor, style and placement, and how the context is mapped and measures.
std::uint64_t Signature(const std::vector<TextJob>& jobs, const DrawContext& ctx, bool masks) {
  const Dc& dc = ctx.dc;
  const Font font = dc.GetCurrentFont();
  const int context[] = {dc.GetWindowExt().cx, dc.GetWindowExt().cy, dc.GetViewportExt().cx, dc.GetViewportExt().cy,
                         dc.GetWindowOrg().x, dc.GetWindowOrg().y, dc.GetViewportOrg().x, dc.GetViewportOrg().y,
                         dc.GetMapMode(), dc.DeviceScaleNum(), dc.DeviceScaleDen(), dc.GetDeviceCaps(LOGPIXELSX),
                         dc.GetDeviceCaps(LOGPIXELSY), dc.Image() != nullptr, masks, ctx.HalfView(), font.stock,
                         static_cast<int>(jobs.size())};
  std::uint64_t h = Mix(0x51ED270B27A1F3C5ull, context, sizeof context);
  h = Mix(h, &font.lf, sizeof font.lf);
  for (const TextJob& job : jobs) {
    const int fixed[] = {job.anchor.left, job.anchor.top, job.anchor.right, job.anchor.bottom, job.draw,
                         job.placement, static_cast<int>(job.text.size())};
    h = Mix(h, fixed, sizeof fixed);
    h = Mix(h, &job.style, sizeof job.style);
    h = Mix(h, job.text.data(), job.text.size());
  }
  return h;
}

// What each thread prepares with: a context that prepares texts, mapped
// like the one drawn into.
struct Scratch {
  QImage image{1, 1, QImage::Format_RGB32};
  std::unique_ptr<Dc> dc;
};

// `like` is only read (by every thread at once); `masks` false when the
// drawing only measures its texts.
Scratch& MyScratch(const Dc& like, bool masks) {
  thread_local Scratch scratch;
  if (!scratch.dc) scratch.dc = std::make_unique<Dc>(&scratch.image);
  Dc& dc = *scratch.dc;
  dc.CopyStateFrom(like);
  dc.SetPreparingTexts(true, masks);
  return scratch;
}

// Threads preparing texts: Qt realises fonts and shapes texts under one
// lock of its own, so that more threads mostly wait for each other, and
// each holds fonts and glyphs of its own while it runs.
constexpr int kThreads = 4;

// The signatures of the last preparings: texts prepared once stay prepared
// (the fonts, widths and masks are the process's), so the same texts in
// the same context again are ready.
bool PreparedBefore(std::uint64_t signature) {
  static std::mutex mutex;
  static std::vector<std::uint64_t> recent;
  std::lock_guard<std::mutex> lock(mutex);
  if (std::find(recent.begin(), recent.end(), signature) != recent.end()) return true;
  if (recent.size() >= 8) recent.erase(recent.begin());
  recent.push_back(signature);
  return false;
}

}  // namespace

void PrepareDiagramTexts(const DrawContext& ctx) {
  const Dc& dc = ctx.dc;
  // A drawing under a clip that leaves no pixel only measures its texts.
  const bool masks = !dc.ClipsEverything();
  // The texts in the order a redraw draws them: objects, captions, the
  // page text.
  std::vector<TextJob> jobs;
  const Store& store = ctx.doc.store;
  for (Handle h : store.Handles(ChainKind::Objects)) {
    const ObjectRecord* o = store.Object(h);
    if (!o || o->style.show == 0 || o->text[0] == '\0') continue;
    const bool textObject = FieldText(o->pictureFile) == "text.bmp";
    jobs.push_back(TextJob{o->pictureRect, o->style, FieldText(o->text), 1, textObject ? kPlaceFlush : kPlaceOutside});
  }
  for (Handle h : store.Handles(ChainKind::Connections)) {
    const ConnectionRecord* c = store.Connection(h);
    if (!c || c->style.show == 0 || c->caption[0] == '\0') continue;
    jobs.push_back(TextJob{c->workBox, c->style, FieldText(c->caption), c->style.show, kPlaceOutside});
  }
  if (ctx.doc.PageDef.style.show != 0 && ctx.doc.PageDef.text[0] != '\0')
    jobs.push_back(TextJob{Rect16{0, 0, 1440, -1440}, ctx.doc.PageDef.style, FieldText(ctx.doc.PageDef.text),
                           ctx.doc.PageDef.style.show, kPlaceInside});
  if (jobs.empty()) return;
  // The same texts prepared for the same kind of drawing before are ready
  // (a drawing made again, another export at that resolution).
  if (PreparedBefore(Signature(jobs, ctx, masks))) return;

  // The fonts the texts ask for (a style's own, or the context's), each
  // realised once, all processors sharing them out.
  const Font current = dc.GetCurrentFont();
  auto fontOf = [&](const TextStyle& style) {
    return style.font.lfFaceName[0] != '\0' ? CreateStyleFont(ctx, style) : current;
  };
  std::vector<int> request(jobs.size());  // job -> distinct font asked for
  std::vector<Font> asked;
  {
    std::unordered_map<std::string, int> seen;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      const Font f = fontOf(jobs[i].style);
      std::string key(reinterpret_cast<const char*>(&f.lf), sizeof f.lf);
      key += f.stock ? 'S' : 'L';
      auto [it, added] = seen.emplace(std::move(key), static_cast<int>(asked.size()));
      if (added) asked.push_back(f);
      request[i] = it->second;
    }
  }
  // Threads taken from Qt's pool for the preparing, which end with it:
  // what Qt keeps of the fonts in each thread goes with it. On them Qt's
  // painter sets a long underline or strike-out of a text's mask itself,
  // where from another thread it hands the pieces to its pool and waits.
  WorkerCrew crew(kThreads, WorkerCrew::FromQtPool{});
  std::vector<Dc::FontIds> realised(asked.size());
  crew.ForEach(static_cast<int>(asked.size()), [&](int k) {
    Dc& prep = *MyScratch(dc, masks).dc;
    prep.SelectFont(asked[static_cast<std::size_t>(k)]);
    realised[static_cast<std::size_t>(k)] = prep.RealisedFontIds();
  });

  // Then the texts of each font together (fonts Qt realises alike
  // together), while it is live in the thread that measures and renders
  // them, fonts in the order a redraw first needs them (a font realised for
  // one use alone is a group of one). Each face goes to one thread: Qt
  // loads a font file in every thread that uses it. A face with a large
  // share of the texts (a diagram in one style) is shared out in pieces.
  struct Keyed {
    std::uint64_t face, glyphs;
    int job;
  };
  std::vector<Keyed> keyed;  // in drawing order
  keyed.reserve(jobs.size());
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    const Dc::FontIds& ids = realised[static_cast<std::size_t>(request[i])];
    const std::uint64_t alone = ~std::uint64_t(0) - i;
    keyed.push_back(Keyed{ids.face ? ids.face : alone, ids.glyphs ? ids.glyphs : alone, static_cast<int>(i)});
  }
  // By face, then by font in the order of its first text.
  std::unordered_map<std::uint64_t, int> firstOfFont;
  for (const Keyed& k : keyed) firstOfFont.emplace(k.glyphs, k.job);
  std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
    if (a.face != b.face) return a.face < b.face;
    return firstOfFont[a.glyphs] < firstOfFont[b.glyphs];
  });
  struct Lane {
    std::size_t begin, end;  // in `keyed`
  };
  const std::size_t piece = std::max<std::size_t>(256, jobs.size() / kThreads);
  std::vector<Lane> lanes;
  for (std::size_t i = 0; i < keyed.size(); ++i) {
    if (i == 0 || keyed[i].face != keyed[i - 1].face || lanes.back().end - lanes.back().begin >= piece)
      lanes.push_back(Lane{i, i});
    lanes.back().end = i + 1;
  }
  // The longest first, so that the threads end together.
  std::stable_sort(lanes.begin(), lanes.end(),
                   [](const Lane& a, const Lane& b) { return a.end - a.begin > b.end - b.begin; });

  crew.ForEach(static_cast<int>(lanes.size()), [&](int l) {
    Scratch& scratch = MyScratch(dc, masks);
    // The same drawing, into the context that prepares.
    const DrawContext work = ctx.SameViewOn(*scratch.dc);
    for (std::size_t k = lanes[l].begin; k < lanes[l].end; ++k) {
      const TextJob& job = jobs[static_cast<std::size_t>(keyed[k].job)];
      Rect16 out = job.placement == kPlaceInside ? Rect16{} : job.anchor;
      LayoutText(work, job.anchor, job.style, job.text, out, job.draw, job.placement);
    }
  });
}

}  // namespace orv
