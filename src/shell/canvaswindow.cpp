/*
 * Shows the page bitmap through a screen surface and turns Qt's events into calls the editor
 * understands. Mouse events become window messages for the canvas procedure; keys, wheel and
 * scroll bars go to the nudge, scroll and zoom functions. Repainting has two stages: an area is
 * marked in the surface, and paintEvent flushes the marks into the image before copying it to the
 * screen. A right click may be held back for a double click, so the input handlers deliver what
 * waits before sending anything newer. The scroll position belongs to the editor's view, and the
 * bars are set from it.
 */
#include "shell/canvaswindow.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <utility>

#include "canvas/nudge.h"
#include "editor/editor.h"
#include "canvas/zoom.h"
#include "editor/pagebitmap.h"
#include "platform/dc.h"
#include "platform/winmsg.h"
#include "shell/shellstate.h"

namespace orv {

namespace {


// The virtual key of a navigation key, or 0.
int VirtualKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    default: return 0;
  }
}

// Middle and other buttons have no bit here. On a release Qt's buttons() no longer holds the
// button let go, so a plain left press gives MK_LBUTTON and its release gives 0.
unsigned MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  unsigned k = 0;
  if (buttons & Qt::LeftButton) k |= MK_LBUTTON;
  if (buttons & Qt::RightButton) k |= MK_RBUTTON;
  if (mods & Qt::ShiftModifier) k |= MK_SHIFT;
  if (mods & Qt::ControlModifier) k |= MK_CONTROL;
  return k;
}

}  // namespace

// --- Canvas -----------------------------------------------------------------

CanvasWindow::CanvasWindow(Editor& ed, QWidget* parent) : QWidget(parent), ed_(ed), surface_(ed) {
  setObjectName("OrvanClient");
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  // Qt then paints no background first, so paintEvent must cover every pixel it is asked for, the
  // corner between the bars included.
  setAttribute(Qt::WA_OpaquePaintEvent);
  hBar_ = new QScrollBar(Qt::Horizontal, this);
  vBar_ = new QScrollBar(Qt::Vertical, this);
  // A click on a bar must not take the focus, or the arrow keys would stop reaching the canvas.
  hBar_->setFocusPolicy(Qt::NoFocus);
  vBar_->setFocusPolicy(Qt::NoFocus);
  hBar_->hide();
  vBar_->hide();
  // actionTriggered comes after the slider position moved but before it becomes the bar's value,
  // so OnBarAction can still replace it. Setting a value from code does not raise it.
  QObject::connect(hBar_, &QAbstractSlider::actionTriggered, this, [this](int a) { OnBarAction(SB_HORZ, a); });
  QObject::connect(vBar_, &QAbstractSlider::actionTriggered, this, [this](int a) { OnBarAction(SB_VERT, a); });
}

// Only the client area is repainted for the surface: a repaint of the
// whole window would repaint its scroll bars at every mouse move.
QRect CanvasWindow::ClientPart(const Rect16* rect) const {
  const QRect client(0, 0, clientW_, clientH_);
  if (!rect) return client;
  // The corners may come in either order. Left 20 and right 10 give 8 to 22, and since QRect's
  // two-point form includes both ends, that is 15 pixels wide.
  const Rect16 r = *rect;
  // Two pixels around, as the surface repaints the area grown.
  return QRect(QPoint(std::min(r.left, r.right) - 2, std::min(r.top, r.bottom) - 2),
               QPoint(std::max(r.left, r.right) + 2, std::max(r.top, r.bottom) + 2)) &
         client;
}

// Only marks: the surface is repainted by the next Flush, at the latest in the paintEvent that
// update() asks for.
void CanvasWindow::Invalidate(const Rect16* rect, bool erase) {
  surface_.Invalidate(rect, erase);
  update(ClientPart(rect));
}

void CanvasWindow::Flush() {
  // Read before the surface flushes, so that the update covers the area that was marked when the
  // flush began.
  const Rect16 area = surface_.Invalid();
  if (surface_.Flush()) update(ClientPart(&area));
}

void CanvasWindow::Restore(const Rect16& rect) {
  surface_.Restore(rect);
  Flush();
}

void CanvasWindow::Scrolled() {
  surface_.Scrolled();
  update(ClientPart(nullptr));
}

void CanvasWindow::PageAreasDrawn(const std::vector<Rect16>& areas) {
  surface_.PageAreasDrawn(areas);
  const Rect16 area = surface_.Invalid();
  // No flush here: paintEvent does it, so several drawings in a row can share one repaint.
  if (surface_.HasInvalid()) update(ClientPart(&area));
}

void CanvasWindow::Place(const LayoutResult& layout) {
  setGeometry(layout.canvas.x, layout.canvas.y, std::max(0, layout.canvas.w), std::max(0, layout.canvas.h));
  clientW_ = std::max(0, layout.cxClient);
  clientH_ = std::max(0, layout.cyClient);
  surface_.Resize(clientW_, clientH_, devicePixelRatioF());
  update();
  // The bars go into the room the layout made for them; a bar the layout
  // made no room for covers the edge of the client area.
  const int sb = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // With a canvas 400 high and a client area of 384, the horizontal bar is 16 high and starts at y
  // 384.
  const int w = std::max(0, layout.canvas.w), h = std::max(0, layout.canvas.h);
  const int hh = h - clientH_ > 0 ? h - clientH_ : sb;
  const int vw = w - clientW_ > 0 ? w - clientW_ : sb;
  hBar_->setGeometry(0, h - hh, clientW_, hh);
  vBar_->setGeometry(w - vw, 0, vw, clientH_);
}

void CanvasWindow::SyncScrollBars() {
  struct Axis {
    QScrollBar* bar;
    int which;
    int pos;
    int page;
  };
  for (const Axis& a : {Axis{hBar_, SB_HORZ, ed_.view.nScrollX, clientW_}, Axis{vBar_, SB_VERT, ed_.view.nScrollY, clientH_}}) {
    const int max = ScrollRangeMax(ed_, a.which);
    // Without the blocker, setRange and setValue would announce the editor's own position as a
    // change of the bar.
    QSignalBlocker block(a.bar);
    // The range goes first because setValue clamps to it: position 500 under an old maximum of 300
    // would end as 300.
    a.bar->setRange(0, max);
    a.bar->setPageStep(std::max(1, a.page));
    a.bar->setSingleStep(
        std::max(1, ZoomedPixels(ed_, a.which == SB_HORZ ? ed_.view.nPixPerTenthX : ed_.view.nPixPerTenthY)));
    a.bar->setValue(a.pos);
    a.bar->setVisible(max > 0);
  }
}

void CanvasWindow::OnBarAction(int bar, int action) {
  QScrollBar* sb = bar == SB_HORZ ? hBar_ : vBar_;
  int request;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: request = SB_LINEUP; break;
    case QAbstractSlider::SliderSingleStepAdd: request = SB_LINEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: request = SB_PAGEUP; break;
    case QAbstractSlider::SliderPageStepAdd: request = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderToMinimum: request = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: request = SB_BOTTOM; break;
    case QAbstractSlider::SliderMove: request = SB_THUMBTRACK; break;
    default: return;
  }
  // The editor decides how far a line or page goes; the slider position passed along is where the
  // bar itself has moved to.
  Scroll(ed_, bar, request, sb->sliderPosition());
  // Puts the slider where the view really went, replacing Qt's own step before it becomes the
  // bar's value.
  sb->setSliderPosition(bar == SB_HORZ ? ed_.view.nScrollX : ed_.view.nScrollY);
}

void CanvasWindow::paintEvent(QPaintEvent* e) {
  // Moved to a screen of another ratio: the surface follows.
  surface_.Resize(clientW_, clientH_, devicePixelRatioF());
  // Marked areas must be in the image before it is copied below, or the screen would show old
  // pixels.
  Flush();
  QPainter p(this);
  const QRect client(0, 0, clientW_, clientH_);
  const QRect part = e->rect() & client;
  const QImage& image = *surface_.Image();
  const qreal ratio = surface_.Ratio();
  // The widget counts in logical pixels, the image in device pixels: at ratio 1.5 a part at x 10,
  // 20 wide, is taken from x 15, 30 wide.
  p.drawImage(QRectF(part), image,
              QRectF(part.x() * ratio, part.y() * ratio, part.width() * ratio, part.height() * ratio));
  // The square between the two scroll bars.
  QRegion rest = QRegion(e->rect()) - QRegion(client);
  for (const QRect& r : rest) p.fillRect(r, palette().window());
}

void CanvasWindow::keyPressEvent(QKeyEvent* e) {
  // An arrow moves what is picked; with nothing picked, it scrolls.
  if (NudgeByKey(ed_, e)) return;
  const int vk = VirtualKey(e->key());
  if (vk != 0) {
    // The key counts as used even when the view could not move, so it does not go on to the parent
    // widget.
    if (ScrollByKey(ed_, vk, (e->modifiers() & Qt::ControlModifier) != 0)) SyncScrollBars();
    return;
  }
  QWidget::keyPressEvent(e);
}

void CanvasWindow::keyReleaseEvent(QKeyEvent* e) {
  if (NudgeKeyReleased(ed_, e)) return;
  QWidget::keyReleaseEvent(e);
}

bool NudgeByKey(Editor& ed, const QKeyEvent* e) {
  int dx = 0, dy = 0;
  switch (e->key()) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    default: return false;
  }
  const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
  // With Ctrl or Meta held the arrow is refused, which lets keyPressEvent scroll instead. The
  // keypad bit was removed above so that keypad arrows work too.
  if ((mods & ~(Qt::AltModifier | Qt::ShiftModifier)) != 0 || !HasNudgeTarget(ed)) return false;
  const int step = (mods & Qt::ShiftModifier) ? 10 : 1;
  // Shift+Left gives -10, 0. The auto-repeat flag tells the nudge whether this press continues a
  // held key.
  NudgeSelection(ed, dx * step, dy * step, e->isAutoRepeat());
  ShowChrome(ed);
  return true;
}

bool NudgeKeyReleased(Editor& ed, const QKeyEvent* e) {
  const int k = e->key();
  if (k != Qt::Key_Left && k != Qt::Key_Right && k != Qt::Key_Up && k != Qt::Key_Down) return false;
  // A held key can produce releases marked as auto-repeat; ending the nudge at those would break
  // one burst into many steps.
  if (!e->isAutoRepeat()) {
    EndNudge(ed);
    ShowChrome(ed);
  }
  return true;
}

// Copies all it needs out of the event, so the message can be held after Qt has destroyed the
// event.
WindowMessage CanvasWindow::MessageOf(int message, QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  return WindowMessage{message, MouseKeys(e->buttons(), e->modifiers()), p.x(), p.y()};
}

void CanvasWindow::Send(const WindowMessage& m) {
  if (Shell(ed_).clientProc) Shell(ed_).clientProc(m);
}

void CanvasWindow::Send(int message, QMouseEvent* e) { Send(MessageOf(message, e)); }

void CanvasWindow::DeliverHeldClick() {
  if (rightTimer_) rightTimer_->stop();
  // Taken out first: what they run may come back here.
  std::optional<WindowMessage> release = std::exchange(rightHeld_, std::nullopt);
  // The release is sent before this press, in the order the user made them. The press then becomes
  // the one its own release is measured against.
  std::optional<WindowMessage> press = std::exchange(secondPress_, std::nullopt);
  if (release) Send(*release);
  if (press) {
    rightPressAt_ = QPoint(press->x, press->y);
    Send(*press);
  }
}

bool CanvasWindow::event(QEvent* e) {
  // A key for the window's accelerators, or one for the canvas.
  if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) DeliverHeldClick();
  return QWidget::event(e);
}

void CanvasWindow::focusOutEvent(QFocusEvent* e) {
  DeliverHeldClick();
  // The arrow's release will go to another widget, so the nudge is ended here.
  EndNudge(ed_);
  QWidget::focusOutEvent(e);
}

void CanvasWindow::mousePressEvent(QMouseEvent* e) {
  setFocus(Qt::MouseFocusReason);
  if (e->button() == Qt::RightButton && rightHeld_ && !secondPress_) {
    // Perhaps the second press of a double click, whose event comes at once
    // after it; if none comes, the click and this press go on their way.
    secondPress_ = MessageOf(WM_RBUTTONDOWN, e);
    QTimer::singleShot(0, this, [this] { DeliverHeldClick(); });
    return;
  }
  DeliverHeldClick();
  if (e->button() == Qt::LeftButton) Send(WM_LBUTTONDOWN, e);
  if (e->button() == Qt::RightButton) {
    rightPressAt_ = e->position().toPoint();
    Send(WM_RBUTTONDOWN, e);
  }
}

void CanvasWindow::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton && !secondPress_) {
    // The distance is the sum of both axes: 3 across and 4 down count as 7. Beyond the limit it is
    // a drag, whose release is sent without waiting.
    const bool click = (e->position().toPoint() - rightPressAt_).manhattanLength() <=
                       QGuiApplication::styleHints()->mouseDoubleClickDistance();
    if (click && !afterRightDoubleClick_ && !rightHeld_ && !(e->modifiers() & Qt::ShiftModifier)) {
      rightHeld_ = MessageOf(WM_RBUTTONUP, e);
      if (!rightTimer_) {
        rightTimer_ = new QTimer(this);
        rightTimer_->setSingleShot(true);
        QObject::connect(rightTimer_, &QTimer::timeout, this, [this] { DeliverHeldClick(); });
      }
      rightTimer_->start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
      return;
    }
  }
  DeliverHeldClick();
  // The release that ends a double click goes straight on; from here the next right click can be
  // held again.
  if (e->button() == Qt::RightButton) afterRightDoubleClick_ = false;
  if (e->button() == Qt::LeftButton) Send(WM_LBUTTONUP, e);
  if (e->button() == Qt::RightButton) Send(WM_RBUTTONUP, e);
}

void CanvasWindow::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton && rightHeld_) {
    // The click held back and the second press are the double click.
    if (rightTimer_) rightTimer_->stop();
    // Dropping both messages means the canvas procedure gets the double click without the release
    // and second press before it.
    rightHeld_.reset();
    secondPress_.reset();
    afterRightDoubleClick_ = true;
    Send(WM_RBUTTONDBLCLK, e);
    return;
  }
  DeliverHeldClick();
  if (e->button() == Qt::LeftButton) Send(WM_LBUTTONDBLCLK, e);
  if (e->button() == Qt::RightButton) Send(WM_RBUTTONDBLCLK, e);
}

void CanvasWindow::mouseMoveEvent(QMouseEvent* e) {
  // A move between the two clicks of a double click leaves them waiting.
  if (secondPress_) DeliverHeldClick();
  Send(WM_MOUSEMOVE, e);
}

void CanvasWindow::wheelEvent(QWheelEvent* e) {
  constexpr int kNotch = 120;  // one wheel step, in eighths of a degree
  const bool ctrl = (e->modifiers() & Qt::ControlModifier) != 0;
  const bool shift = (e->modifiers() & Qt::ShiftModifier) != 0;
  const QPoint pixels = e->pixelDelta();
  const QPoint angle = e->angleDelta();
  e->accept();
  if (ctrl) {
    // One zoom step per notch (a touchpad's small steps add up to one).
    wheelZoom_ += angle.y() != 0 ? angle.y() : angle.x();
    const QPoint at = e->position().toPoint();
    const Point about{at.x(), at.y()};
    // A remainder stays for the next event: 90 left over plus 45 makes 135, one zoom step with 15
    // kept.
    while (wheelZoom_ >= kNotch) {
      wheelZoom_ -= kNotch;
      ZoomIn(ed_, &about);
    }
    while (wheelZoom_ <= -kNotch) {
      wheelZoom_ += kNotch;
      ZoomOut(ed_, &about);
    }
    SyncScrollBars();
    return;
  }
  // Down the page, or across it with Shift (or a sideways wheel).
  int bar = SB_VERT, thumbFrom = ed_.view.nScrollY;
  int pixelStep = 0, notches = 0;
  if (!pixels.isNull()) {
    const int along = shift ? (pixels.x() != 0 ? pixels.x() : pixels.y()) : pixels.y();
    if (shift || (pixels.y() == 0 && pixels.x() != 0)) bar = SB_HORZ;
    // The position moves against the delta: with the view at 100, a pixel delta of -12 down the
    // page leads to 112.
    pixelStep = bar == SB_HORZ && !shift ? -pixels.x() : -along;
  } else {
    int delta = angle.y();
    if (shift || (angle.y() == 0 && angle.x() != 0)) {
      bar = SB_HORZ;
      delta = angle.y() != 0 ? angle.y() : angle.x();
    }
    wheelLines_ += delta;
    // Division rounds toward zero, so a sum of -150 gives -1 notch and keeps -30; the loop below
    // then makes three SB_LINEDOWN steps.
    notches = wheelLines_ / kNotch;
    wheelLines_ -= notches * kNotch;
  }
  if (bar == SB_HORZ) thumbFrom = ed_.view.nScrollX;
  if (ScrollRangeMax(ed_, bar) == 0) return;
  bool moved = false;
  if (pixelStep != 0) {
    moved = Scroll(ed_, bar, SB_THUMBPOSITION, thumbFrom + pixelStep);
  } else {
    // Three lines a notch, as desktop scrolling goes.
    for (int k = 0; k < 3 * std::abs(notches); ++k)
      moved = Scroll(ed_, bar, notches > 0 ? SB_LINEUP : SB_LINEDOWN) || moved;
  }
  if (moved) SyncScrollBars();
}

}  // namespace orv
