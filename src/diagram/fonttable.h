// The font table: faces and sizes offered by the Font dialog, each with the
// LOGFONT to create for it (heights in twips).
#pragma once

#include <array>
#include <string>

#include "diagram/records.h"

namespace orv {

struct FontTable {
  static constexpr int kMaxFaces = 30;
  static constexpr int kMaxSizes = 12;
  static constexpr int kFaceNameBytes = 20;

  struct Face {
    char name[kFaceNameBytes] = {};
    std::array<i16, kMaxSizes> sizes{};  // 0 ends the list
    std::array<LogFont, kMaxSizes> fonts{};
    int SizeCount() const {
      int n = 0;
      while (n < kMaxSizes && sizes[n] != 0) ++n;
      return n;
    }
  };

  int faceCount = 0;
  std::array<Face, kMaxFaces> faces{};

  bool empty() const { return faceCount == 0; }
};

}  // namespace orv
