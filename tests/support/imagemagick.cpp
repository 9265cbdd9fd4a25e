/*
 * Runs the `convert` tool through the shell and judges it by exit status alone, its output being
 * discarded. Decoding goes through a temporary PPM file, which is simple enough to parse here
 * without any of the picture readers under test.
 */
#include "support/imagemagick.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

namespace orv::test {

std::string ShellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    // Within single quotes only the quote itself is special, so it closes the string, adds an
    // escaped quote and reopens: a'b becomes 'a'\''b'.
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

bool HaveImageMagick() {
  // The tool is started once per process; later calls reuse the answer.
  static const bool have = std::system("convert -version >/dev/null 2>&1") == 0;
  return have;
}

bool RunConvert(const std::string& args) {
  std::string cmd = "convert " + args + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

QImage DecodeWithImageMagick(const std::string& path) {
  QTemporaryDir dir;
  const std::string ppm = dir.path().toStdString() + "/out.ppm";
  if (!RunConvert(ShellQuote(path) + " -depth 8 " + ShellQuote("ppm:" + ppm))) return {};
  QFile f(QString::fromStdString(ppm));
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray data = f.readAll();
  // "P6" width height maxval, each followed by one whitespace, then RGB.
  int pos = 0;
  // Returns the next header word and leaves pos on the whitespace that ends it.
  auto token = [&]() {
    while (pos < data.size() && (data[pos] == ' ' || data[pos] == '\n' || data[pos] == '\r' || data[pos] == '\t'))
      ++pos;
    int start = pos;
    while (pos < data.size() && !(data[pos] == ' ' || data[pos] == '\n' || data[pos] == '\r' || data[pos] == '\t'))
      ++pos;
    return data.mid(start, pos - start);
  };
  if (token() != "P6") return {};
  // Declarators are evaluated left to right, so the three calls read width, height and maxval in
  // file order.
  const int w = token().toInt(), h = token().toInt(), maxval = token().toInt();
  // Exactly one byte is skipped, because the first pixel byte may itself have the value of a
  // whitespace character.
  ++pos;
  if (w <= 0 || h <= 0 || maxval != 255 || data.size() - pos < qsizetype(w) * h * 3) return {};
  QImage img(w, h, QImage::Format_RGB32);
  const auto* p = reinterpret_cast<const unsigned char*>(data.constData() + pos);
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x, p += 3) line[x] = qRgb(p[0], p[1], p[2]);
  }
  return img;
}

}  // namespace orv::test
