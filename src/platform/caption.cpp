/*
 * Adds padding to the bold caption's width: 3 buttons at font height 16 add (3 + 1) * 2 * 16 =
 * 128.
 */
#include "platform/caption.h"

#include <QFontMetrics>
#include <QGuiApplication>

namespace orv {

int CaptionWidth(const QString& caption, int buttons) {
  QFont font = QGuiApplication::font();
  font.setBold(true);
  const QFontMetrics fm(font);
  return fm.horizontalAdvance(caption) + (buttons + 1) * 2 * fm.height();
}

}  // namespace orv
