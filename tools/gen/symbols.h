// The pictures of the object library: names, files and sizes, shared by the
// drawing of the pictures and the library files that name them.
#pragma once

#include <cstring>

namespace gen {

struct SymbolDef {
  const char* name;    // library entry name, at most 12 characters
  const char* bitmap;  // 8.3 file name
  int w, h;            // pixels
};

inline constexpr SymbolDef kFlowchart[] = {
    {"Process", "process.bmp", 80, 44},      {"Decision", "decision.bmp", 96, 56},
    {"Terminator", "terminat.bmp", 80, 36},  {"Data", "data.bmp", 84, 40},
    {"Document", "document.bmp", 80, 46},    {"Predefined", "predef.bmp", 84, 44},
    {"Manual input", "manualin.bmp", 84, 44}, {"Preparation", "prepare.bmp", 84, 40},
    {"Display", "display.bmp", 84, 40},      {"Connector", "onpage.bmp", 32, 32},
    {"Database", "database.bmp", 60, 56},    {"Delay", "delay.bmp", 72, 40},
};
inline constexpr SymbolDef kTextSymbol = {"Text", "text.bmp", 32, 32};
inline constexpr SymbolDef kConnectionSymbol = {"Connection", "connect.bmp", 32, 32};

// The symbol drawn into `bitmap`; the text symbol when there is none.
inline const SymbolDef& SymbolOf(const char* bitmap) {
  for (const SymbolDef& s : kFlowchart)
    if (std::strcmp(s.bitmap, bitmap) == 0) return s;
  if (std::strcmp(kConnectionSymbol.bitmap, bitmap) == 0) return kConnectionSymbol;
  return kTextSymbol;
}

}  // namespace gen
