#include "objects/fonttable.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QList>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/ansi.h"

namespace orv {

namespace {

constexpr i16 kScalableSizes[] = {6, 8, 10, 12, 14, 18, 20, 24, 30, 36, 48};

// Internal leading (cell height minus em height) in twips of a face at the
// given em size in twips.
int InternalLeadingTwips(const QString& family, int emTwips, bool bold = false) {
  QFont f(family);
  f.setPixelSize(emTwips);
  f.setBold(bold);
  QFontMetricsF m(f);
  double cell = m.ascent() + m.descent();
  int leading = static_cast<int>(std::lround(cell - emTwips));
  return leading < 0 ? 0 : leading;
}

LogFont EnumeratedLogFont(const QString& family, bool fixedPitch) {
  LogFont lf = ZeroRecord<LogFont>();
  lf.lfWeight = 400;
  lf.lfCharSet = 0;         // ANSI
  lf.lfOutPrecision = 3;    // stroke precision, as outline fonts enumerate
  lf.lfClipPrecision = 2;   // stroke clipping
  lf.lfQuality = 1;         // draft
  lf.lfPitchAndFamily = fixedPitch ? 0x31 : 0x22;  // fixed|modern, variable|swiss
  SetFieldText(lf.lfFaceName, QStringToAnsi(family));
  return lf;
}

bool HasSize(const FontTable::Face& face, int count, i16 size) {
  for (int i = 0; i < count; ++i)
    if (face.sizes[i] == size) return true;
  return false;
}

// The installed families in the order they are offered: the desktop's
// sans-serif face first (so new texts start in a plain face), then the
// others as the font database lists them. Foundry suffixes ("Name [Foundry]")
// are dropped; the face is then found by its plain name.
QStringList OfferedFamilies() {
  QFont sans(QStringLiteral("sans-serif"));
  sans.setStyleHint(QFont::SansSerif);
  const QString preferred = QFontInfo(sans).family();
  auto plainName = [](QString family) {
    if (int bracket = family.indexOf(QStringLiteral(" [")); bracket > 0) family.truncate(bracket);
    return family;
  };
  QStringList plain;
  for (const QString& family : QFontDatabase::families(QFontDatabase::Latin))
    if (!QFontDatabase::isPrivateFamily(family)) plain.push_back(plainName(family));
  QStringList out;
  if (plain.contains(preferred)) out.push_back(preferred);
  for (const QString& family : plain)
    if (!family.isEmpty() && !out.contains(family)) out.push_back(family);
  return out;
}

}  // namespace

void BuildFontTable(FontTable& table, int maxFaces) {
  table = FontTable{};
  maxFaces = std::clamp(maxFaces, 0, FontTable::kMaxFaces);
  QStringList faces;
  for (const QString& family : OfferedFamilies()) {
    if (table.faceCount == maxFaces) break;
    // Face names are kept in 20 bytes; a longer name is cut.
    char name[FontTable::kFaceNameBytes] = {};
    SetFieldText(name, QStringToAnsi(family));
    bool duplicate = false;
    for (int i = 0; i < table.faceCount; ++i)
      if (std::strcmp(table.faces[i].name, name) == 0) duplicate = true;
    if (duplicate) continue;
    FontTable::Face& face = table.faces[table.faceCount++];
    std::memcpy(face.name, name, sizeof name);
    faces.push_back(family);
  }

  for (int i = 0; i < table.faceCount; ++i) {
    FontTable::Face& face = table.faces[i];
    const QString& family = faces[i];
    bool fixed = QFontDatabase::isFixedPitch(family);
    LogFont base = EnumeratedLogFont(family, fixed);
    int count = 0;
    if (QFontDatabase::isSmoothlyScalable(family) || QFontDatabase::isScalable(family)) {
      // Outline face: the standard sizes, heights from the enumerated
      // font's internal leading.
      int leading = InternalLeadingTwips(family, 240);
      for (i16 size : kScalableSizes) {
        if (count == FontTable::kMaxSizes) break;
        if (HasSize(face, count, size)) continue;
        LogFont lf = base;
        lf.lfHeight = static_cast<i16>(20 * size + leading - 10);
        lf.lfWidth = 0;
        face.sizes[count] = size;
        face.fonts[count] = lf;
        ++count;
      }
    } else {
      // Raster face: one size per enumerated height.
      for (int points : QFontDatabase::pointSizes(family)) {
        if (count == FontTable::kMaxSizes) break;
        int em = points * 20;
        int tmHeight = em + InternalLeadingTwips(family, em);
        int leading = tmHeight - em;
        i16 size = static_cast<i16>((tmHeight - leading + 10) / 20);
        if (size <= 0 || HasSize(face, count, size)) continue;
        LogFont lf = base;
        lf.lfHeight = static_cast<i16>(tmHeight);
        face.sizes[count] = size;
        face.fonts[count] = lf;
        ++count;
      }
    }
  }
}

}  // namespace orv
