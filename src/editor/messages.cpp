/*
 * Builds message boxes from string numbers, passes them to the box presenter in Resources, and
 * checks and converts the text of numeric fields. The showing routines return the presenter's
 * answer unchanged. CheckFormat judges the text and CheckRange the converted value, and each shows
 * its own message when it fails. ToNumber and AtoiNumber report no error, so a caller that must
 * refuse bad text has to check it first.
 */
#include "editor/messages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "editor/resources.h"
#include "editor/strings.h"
#include "platform/ansi.h"

namespace orv {

static int Present(const Resources& res, const BoxRequest& box) { return res.Boxes().Present(box); }

BoxRequest MessageBoxFor(int number) {
  BoxRequest box;
  box.text = LoadString(number);
  if (number >= 5000) {
    box.caption = "Error - " + std::to_string(number);
    box.style = MB_OK | MB_ICONSTOP;
  } else {
    box.caption = "Warning - " + std::to_string(number);
    box.style = MB_OKCANCEL;
  }
  return box;
}

int ShowMessage(const Resources& res, int number) { return Present(res, MessageBoxFor(number)); }

int ShowMessageAbout(const Resources& res, int number, const std::string& subject) {
  return res.Boxes().PresentAbout(MessageBoxFor(number), subject);
}

int Ask(const Resources& res, int number) {
  BoxRequest box{"Prompt - " + std::to_string(number), LoadString(number), MB_YESNO | MB_ICONQUESTION};
  return Present(res, box);
}

int AskWithCancel(const Resources& res, int number) {
  BoxRequest box{"Prompt - " + std::to_string(number), LoadString(number),
                 MB_YESNOCANCEL | MB_ICONQUESTION};
  return Present(res, box);
}

namespace {

// The text of message `number` naming `path`.
std::string TextNaming(int number, const std::string& path) {
  std::string text = LoadString(number);
  // Only the first "%s" is replaced, and a text without one stays as it is. The path is inserted
  // and not used as a format, so a percent sign in it does no harm.
  if (std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, PathToAnsi(path));
  return text;
}

}  // namespace

int ShowMessageNaming(const Resources& res, int number, const std::string& path) {
  BoxRequest box = MessageBoxFor(number);
  box.text = TextNaming(number, path);
  return Present(res, box);
}

int AskNaming(const Resources& res, int number, const std::string& path) {
  BoxRequest box{"Prompt - " + std::to_string(number), TextNaming(number, path), MB_YESNO | MB_ICONQUESTION};
  return Present(res, box);
}

// kind only chooses the form here; no number appears in the caption.
int ShowText(const Resources& res, int kind, const std::string& text) {
  BoxRequest box;
  box.text = text;
  if (kind >= 5000) {
    box.caption = "Error";
    box.style = MB_OK | MB_ICONSTOP;
  } else {
    box.caption = "Warning";
    box.style = MB_OKCANCEL;
  }
  return Present(res, box);
}

bool CheckFormat(const Resources& res, const std::string& text, int kind) {
  if (kind != 1) return true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') continue;
    // A minus counts only as the first character: "-12" passes, while "1-2" stops at index 1 with
    // message 8000.
    if (i == 0 && c == '-') continue;
    ShowMessage(res, 8000);
    return false;
  }
  return true;
}

bool CheckRange(const Resources& res, int value, int low, int high) {
  if (low <= value && value <= high) return true;
  char buf[128];
  // String 8001 serves as the format, so it must take exactly two ints, the low bound first. The
  // buffer cuts the text at 127 characters.
  std::snprintf(buf, sizeof buf, LoadString(8001).c_str(), low, high);
  ShowText(res, 8001, buf);
  return false;
}

i16 ToNumber(const std::string& text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  // Unsigned arithmetic wraps where signed overflow would be undefined. Only the low 16 bits are
  // kept, so "-5" gives -5 but "40000" gives -25536.
  unsigned value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
  if (negative) value = 0u - value;
  return static_cast<i16>(static_cast<u16>(value));
}

// Differs from ToNumber for large values, which are held at the limit: "40000" gives 32767.
i16 AtoiNumber(const std::string& text) {
  return ClampI16(std::strtol(text.c_str(), nullptr, 10));
}

}  // namespace orv
