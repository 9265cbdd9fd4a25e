// Drawing calls kept by a recording context and made again by others: a
// drawing laid out once on one thread and set in bands of rows by several.
#include "platform/dc.h"
#include "platform/dcimpl.h"

namespace orv {

using namespace dc_detail;

DrawingRecord::DrawingRecord() : impl_(std::make_unique<Impl>()) {}
DrawingRecord::~DrawingRecord() = default;

bool DrawingRecord::Complete() const { return impl_->complete; }
std::size_t DrawingRecord::Size() const { return impl_->calls.size(); }

bool DrawingRecord::Impl::Same(const Dc::State& a, const Dc::State& b) {
  return a.mapMode == b.mapMode && a.winExt == b.winExt && a.vpExt == b.vpExt && a.winOrg == b.winOrg &&
         a.vpOrg == b.vpOrg && a.pen == b.pen && a.brush == b.brush && a.font.stock == b.font.stock &&
         std::memcmp(&a.font.lf, &b.font.lf, sizeof(LogFont)) == 0 && a.rop2 == b.rop2 && a.bkMode == b.bkMode &&
         a.bkColor == b.bkColor && a.textColor == b.textColor && a.textAlign == b.textAlign &&
         a.clipped == b.clipped && a.clipL == b.clipL && a.clipT == b.clipT && a.clipR == b.clipR &&
         a.clipB == b.clipB && a.region == b.region;
}

RecordedCall& Dc::Record(int kind, int y0, int y1) {
  DrawingRecord::Impl& r = *recording_->impl_;
  if (r.states.empty() || !DrawingRecord::Impl::Same(r.states.back(), state_)) {
    r.states.push_back(state_);
    r.states.back().pos = Point{};
  }
  RecordedCall& call = r.calls.emplace_back();
  call.kind = kind;
  call.state = static_cast<std::uint32_t>(r.states.size() - 1);
  call.y0 = y0;
  call.y1 = y1;
  return call;
}

void Dc::Unrecordable() const {
  if (recording_) recording_->impl_->complete = false;
}

void Dc::Replay(const DrawingRecord& record, int y0, int y1) {
  const DrawingRecord::Impl& r = *record.impl_;
  const State outer = state_;
  for (const RecordedCall& call : r.calls) {
    if (call.y1 <= y0 || call.y0 >= y1) continue;
    state_ = r.states[call.state];
    if (outer.clipped) IntersectDeviceClipRect(outer.clipL, outer.clipT, outer.clipR, outer.clipB);
    const int* a = call.a;
    auto text = [&](int offset, int length) {
      return std::string_view(r.texts.data() + offset, static_cast<std::size_t>(length));
    };
    switch (call.kind) {
      case kRecordedLineTo:
        state_.pos = Point{a[2], a[3]};
        LineTo(a[0], a[1]);
        break;
      case kRecordedRectangle: Rectangle(a[0], a[1], a[2], a[3]); break;
      case kRecordedRoundRect: RoundRect(a[0], a[1], a[2], a[3], a[4], a[5]); break;
      case kRecordedEllipse: Ellipse(a[0], a[1], a[2], a[3]); break;
      case kRecordedPolygon: Polygon(r.points.data() + a[0], a[1]); break;
      case kRecordedArc: Arc(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]); break;
      case kRecordedPatBlt: PatBlt(a[0], a[1], a[2], a[3], static_cast<RasterOp>(a[4])); break;
      case kRecordedStretch:
        StretchBlt(a[0], a[1], a[2], a[3], r.images[static_cast<std::size_t>(a[9])], a[4], a[5], a[6], a[7],
                   static_cast<RasterOp>(a[8]));
        break;
      case kRecordedSetPixel: SetPixel(a[0], a[1], static_cast<ColorRef>(a[2])); break;
      case kRecordedText: PaintText(*call.font, call.entry, a[0], a[1], a[2], text(a[3], a[4])); break;
      case kRecordedScaledText: {
        const ScaledTextPlace place{a[2], a[3], a[4], a[5], a[6], a[7], a[8]};
        PaintScaledText(place, *call.font, call.entry, text(a[0], a[1]));
        break;
      }
      case kRecordedTextOut: TextOut(a[0], a[1], text(a[2], a[3])); break;
      default: break;
    }
  }
  state_ = outer;
}

}  // namespace orv
