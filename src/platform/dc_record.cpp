// Drawing calls kept by a recording context and made again by others: a
// drawing laid out once on one thread and set in bands of rows by several,
// while it is still being laid out.
#include "platform/dc.h"
#include "platform/dcimpl.h"

namespace orv {

using namespace dc_detail;

namespace {
// Calls are let out for other threads to make this many at a time (each
// time is a write others wait to read), and threads waiting for calls are
// woken each time this many more are out.
constexpr std::size_t kPublishEvery = 64;
constexpr std::size_t kWakeEvery = 512;
// Texts are kept in blocks of this many bytes (a longer one in its own).
constexpr std::size_t kTextBlock = std::size_t(64) << 10;
}  // namespace

DrawingRecord::DrawingRecord() : impl_(std::make_unique<Impl>()) {}
DrawingRecord::~DrawingRecord() = default;

bool DrawingRecord::Complete() const { return impl_->complete; }
std::size_t DrawingRecord::Size() const { return impl_->published.load(std::memory_order_acquire); }
bool DrawingRecord::Finished() const { return impl_->finished.load(std::memory_order_acquire); }

void DrawingRecord::WaitForMore(std::size_t seen) const {
  const Impl& r = *impl_;
  std::unique_lock<std::mutex> lock(r.mutex);
  r.waiting.fetch_add(1);
  r.grown.wait(lock, [&] { return r.published.load() > seen || r.finished.load(); });
  r.waiting.fetch_sub(1);
}

void DrawingRecord::WakeOne() const {
  const Impl& r = *impl_;
  if (r.waiting.load() == 0) return;
  // Taken and let go, so that a thread between its test and its wait does
  // not miss the word.
  { std::lock_guard<std::mutex> lock(r.mutex); }
  r.grown.notify_one();
}

void DrawingRecord::Made(std::size_t made) {
  Impl& r = *impl_;
  made = std::min(made, r.published.load(std::memory_order_acquire));
  // Whole chunks only: the recording thread writes the last one.
  std::lock_guard<std::mutex> lock(r.releasing);
  for (; r.released < made >> Impl::kChunkBits; ++r.released) {
    r.chunks[r.released].reset();
    r.rows[r.released].reset();
  }
}

RecordedCall& DrawingRecord::Impl::Append(int y0, int y1) {
  const std::size_t chunk = count >> kChunkBits;
  if (chunk >= kMaxChunks) {
    complete = false;
    spare = RecordedCall{};
    return spare;
  }
  if (!chunks[chunk]) {
    chunks[chunk] = std::make_unique<RecordedCall[]>(kChunk);
    rows[chunk] = std::make_unique<Rows[]>(kChunk);
  }
  const std::size_t at = count++ & (kChunk - 1);
  rows[chunk][at] = Rows{y0, y1};
  return chunks[chunk][at];
}

const KeptText* DrawingRecord::Impl::KeepText(std::string_view text, RealFont* font, TextEntry* entry) {
  // Each text on a boundary of eight bytes, its characters after it.
  const std::size_t bytes = (sizeof(KeptText) + text.size() + 7) & ~std::size_t(7);
  if (bytes > textLeft) {
    const std::size_t size = std::max(kTextBlock, bytes);
    textChunks.push_back(std::make_unique<char[]>(size));
    textAt = textChunks.back().get();
    textLeft = size;
  }
  auto* kept = new (textAt) KeptText{font, entry, text.size()};
  if (!text.empty()) std::memcpy(textAt + sizeof(KeptText), text.data(), text.size());
  textAt += bytes;
  textLeft -= bytes;
  return kept;
}

void DrawingRecord::Impl::Publish(bool finish) {
  const std::size_t before = published.load(std::memory_order_relaxed);
  if (!finish && count - before < kPublishEvery) return;
  published.store(count, std::memory_order_seq_cst);
  if (finish) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      finished.store(true);
    }
    grown.notify_all();
  } else if (count / kWakeEvery != before / kWakeEvery && waiting.load() > 0) {
    // One thread only: waking them all here cost the recording thread most
    // of its time, and it is the one the others wait for. The thread woken
    // wakes the next as it finds a band to set (WakeOne).
    { std::lock_guard<std::mutex> lock(mutex); }
    grown.notify_one();
  }
}

bool DrawingRecord::Impl::Same(const Dc::State& a, const Dc::State& b, int kind) {
  // Every call reads the clip.
  if (!(a.clipped == b.clipped && a.clipL == b.clipL && a.clipT == b.clipT && a.clipR == b.clipR &&
        a.clipB == b.clipB && a.region == b.region))
    return false;
  const bool mapping = a.mapMode == b.mapMode && a.winExt == b.winExt && a.vpExt == b.vpExt &&
                       a.winOrg == b.winOrg && a.vpOrg == b.vpOrg;
  const bool background = a.bkMode == b.bkMode && a.bkColor == b.bkColor;
  switch (kind) {
    case kRecordedLineTo:
    case kRecordedRectangle:
    case kRecordedRoundRect:
    case kRecordedEllipse:
    case kRecordedPolygon:
    case kRecordedArc:
      // Figures: the pen, the brush, the mix and the gaps of styled lines.
      return mapping && a.pen == b.pen && a.brush == b.brush && a.rop2 == b.rop2 && background;
    case kRecordedPatBlt:
    case kRecordedStretch:
    case kRecordedSetPixel:
      // The brush is the pattern of the block transfers.
      return mapping && a.brush == b.brush;
    case kRecordedText:
    case kRecordedScaledText:
      // Placed already, in its font.
      return background && a.textColor == b.textColor;
    default:
      return mapping && a.pen == b.pen && a.brush == b.brush && a.rop2 == b.rop2 && background &&
             a.textColor == b.textColor && a.textAlign == b.textAlign && a.font.stock == b.font.stock &&
             std::memcmp(&a.font.lf, &b.font.lf, sizeof(LogFont)) == 0;
  }
}

void Dc::RecordInto(DrawingRecord* record) {
  if (recording_ && recording_ != record) recording_->impl_->Publish(true);
  recording_ = record;
}

RecordedCall& Dc::Record(int kind, int y0, int y1) {
  DrawingRecord::Impl& r = *recording_->impl_;
  // The calls before this one are whole: others may make them now.
  r.Publish(false);
  if (r.states.empty() || !DrawingRecord::Impl::Same(r.states.back(), state_, kind)) {
    r.states.push_back(state_);
    r.states.back().pos = Point{};
  }
  RecordedCall& call = r.Append(y0, y1);
  call.kind = kind;
  call.state = &r.states.back();
  return call;
}

void Dc::Unrecordable() const {
  if (recording_) recording_->impl_->complete = false;
}

std::size_t Dc::Replay(const DrawingRecord& record, int y0, int y1, std::size_t from, std::size_t to) {
  const DrawingRecord::Impl& r = *record.impl_;
  to = std::min(to, r.published.load(std::memory_order_acquire));
  const State outer = state_;
  // The state the last call was made in: a call leaves the state as it
  // found it but for the current position, so calls in the same state
  // follow without it being set again.
  const State* in = nullptr;
  for (std::size_t i = from; i < to; ++i) {
    const DrawingRecord::Impl::Rows& rows = r.rows[i >> DrawingRecord::Impl::kChunkBits][i & (DrawingRecord::Impl::kChunk - 1)];
    if (rows.y1 <= y0 || rows.y0 >= y1) continue;
    const RecordedCall& call = r.At(i);
    if (call.state != in) {
      in = call.state;
      state_ = *call.state;
      if (outer.clipped) IntersectDeviceClipRect(outer.clipL, outer.clipT, outer.clipR, outer.clipB);
    }
    const int* a = call.a;
    const KeptText* text = static_cast<const KeptText*>(call.data);
    switch (call.kind) {
      case kRecordedLineTo:
        state_.pos = Point{a[2], a[3]};
        LineTo(a[0], a[1]);
        break;
      case kRecordedRectangle: Rectangle(a[0], a[1], a[2], a[3]); break;
      case kRecordedRoundRect: RoundRect(a[0], a[1], a[2], a[3], a[4], a[5]); break;
      case kRecordedEllipse: Ellipse(a[0], a[1], a[2], a[3]); break;
      case kRecordedPolygon: {
        const auto& points = *static_cast<const std::vector<Point>*>(call.data);
        Polygon(points.data(), static_cast<int>(points.size()));
        break;
      }
      case kRecordedArc: Arc(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]); break;
      case kRecordedPatBlt: PatBlt(a[0], a[1], a[2], a[3], static_cast<RasterOp>(a[4])); break;
      case kRecordedStretch:
        StretchBlt(a[0], a[1], a[2], a[3], *static_cast<const QImage*>(call.data), a[4], a[5], a[6], a[7],
                   static_cast<RasterOp>(a[8]));
        break;
      case kRecordedSetPixel: SetPixel(a[0], a[1], static_cast<ColorRef>(a[2])); break;
      case kRecordedText: PaintText(*text->font, text->entry, a[0], a[1], a[2], text->Text()); break;
      case kRecordedScaledText: {
        const ScaledTextPlace place{a[0], a[1], a[2], a[3], a[4], a[5], a[6]};
        PaintScaledText(place, *text->font, text->entry, text->Text());
        break;
      }
      case kRecordedTextOut: TextOut(a[0], a[1], text->Text()); break;
      default: break;
    }
  }
  state_ = outer;
  return std::max(from, to);
}

}  // namespace orv
