/*
 * Filters a line edit's text down to Windows-1252. A validator owned by the edit rewrites text and
 * cursor in place, then passes the first refused character to a callback. A flag silences later
 * refusals until the entry is reset, so an edit used again needs that reset to report anew.
 */
#include "platform/ansientry.h"

#include <QLineEdit>
#include <QValidator>
#include <utility>

#include "platform/ansi.h"

namespace orv {

bool IsAnsiCharacter(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c < 0x100)) return true;
  if (c > 0xFFFF) return false;
  // An unmappable character comes back as '?' and so differs: U+0100 fails, while U+20AC returns
  // through byte 0x80 unchanged.
  const QString one(QChar(static_cast<char16_t>(c)));
  // The bytes 0x80 to 0x9F: their characters, and the five unused bytes'
  // C1 controls.
  return AnsiToQString(QStringToAnsi(one)) == one;
}

QString KeepAnsiCharacters(const QString& text, int* cursor, char32_t* refused) {
  QString out;
  out.reserve(text.size());
  bool first = true;
  const int at = cursor ? *cursor : 0;
  int removedBefore = 0;
  for (qsizetype i = 0; i < text.size();) {
    char32_t c = text[i].unicode();
    qsizetype n = 1;
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(text[i], text[i + 1]);
      n = 2;
    }
    if (IsAnsiCharacter(c)) {
      out.append(text.mid(i, n));
    } else {
      if (first && refused) *refused = c;
      first = false;
      // Counts UTF-16 units, as the cursor does: with a pair at 2 and the cursor at 3, min(2, 3 -
      // 2) removes 1, leaving the cursor at 2.
      if (i < at) removedBefore += static_cast<int>(std::min<qsizetype>(n, at - i));
    }
    i += n;
  }
  if (cursor) *cursor = at - removedBefore;
  return out;
}

namespace {

// Strips what the code page cannot hold from every change of the line
// edit, typed, pasted or dropped, and tells the first refusal.
class AnsiValidator : public QValidator {
 public:
  AnsiValidator(RefusedCharacter refused, QObject* parent) : QValidator(parent), refused_(std::move(refused)) {}

  State validate(QString& input, int& pos) const override {
    char32_t refused = 0;
    const QString kept = KeepAnsiCharacters(input, &pos, &refused);
    // The filter only removes, so equal length means unchanged text.
    if (kept.size() != input.size()) {
      input = kept;
      if (!told_ && refused_) {
        told_ = true;
        refused_(refused);
      }
    }
    return Acceptable;
  }

  void Reset() { told_ = false; }

 private:
  RefusedCharacter refused_;
  mutable bool told_ = false;
};

}  // namespace

void KeepAnsiEntry(QLineEdit* edit, RefusedCharacter refused) {
  edit->setValidator(new AnsiValidator(std::move(refused), edit));
}

void ResetAnsiEntry(QLineEdit* edit) {
  // Without this validator on the edit, the cast gives null and nothing happens.
  if (auto* v = dynamic_cast<const AnsiValidator*>(edit->validator())) const_cast<AnsiValidator*>(v)->Reset();
}

}  // namespace orv
