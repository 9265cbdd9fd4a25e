// The JSON of `orvan dump` made into a diagram file again (`orvan build`,
// and `orvan dump` and `orvan export` of FILE.json). The members are those
// of the dump's exact form (docs/diagram-json.md); members left out take the
// start values the editor gives a new object, connection, shape, page or
// default definition. The bytes are what the editor saves, so the exact
// dump of a file the editor saved builds that file again byte for byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/diagramio.h"

namespace orv {

struct Editor;

// Where a JSON text fails to make a diagram: its line and column, the JSON
// path of the member ("objects[3].pictureRect[2]"; empty when the text is
// not JSON at all) and what is wrong.
struct BuildError {
  std::uint32_t line = 0, column = 0;
  std::string path;
  std::string message;
  // "LINE:COLUMN: PATH: MESSAGE" (or "LINE:COLUMN: malformed JSON: ...").
  std::string Text() const;
};

struct BuildOptions {
  // The password the diagram gets (--password-stdin), as typed: at most
  // nine characters are kept, letters in upper case, as the PASSWORD
  // dialog takes them. The JSON never holds one; it says only whether the
  // page has one, and then one must come here.
  std::optional<std::string> password;
  // Reading JSON in place of a diagram file (dump, export): a page marked
  // as having a password gets one that nothing asks for.
  bool markPassword = false;
};

// A picture named by the diagram, for checking that the program directory
// holds it.
struct PictureName {
  std::string path;  // "objects[2].pictureFile"
  std::string name;
};

struct BuiltDiagram {
  std::string bytes;  // the diagram file
  std::vector<PictureName> pictures;
};

// Makes the diagram file of `json`. False with `error` set when the text
// is not JSON, or a member is unknown, of the wrong type or out of range, a
// text holds a character Windows-1252 lacks or does not fit its field, the
// records are more than a diagram holds, a connection's end names no
// object, a picture or link names a path rather than a bare file name, or
// the password does not agree with the page.
bool BuildDiagramFile(std::string json, const BuildOptions& options, BuiltDiagram* out, BuildError* error);

// Whether a file is read as JSON: its name ends in ".json" (any case).
bool IsJsonFileName(std::string_view path);

// The whole of a regular file (at most 1 GiB). False with a reason.
bool ReadJsonFile(const std::string& path, std::string* text, std::string* reason);

// What `orvan dump FILE.json` and `orvan export FILE.json OUT` open: the
// diagram built from the JSON, read into `ed` as opening its file reads it.
// Errors go to standard error as "orvan TOOL: SHOWN:LINE:COLUMN: ...".
OpenReport OpenJsonDocument(Editor& ed, const std::string& path, const std::string& shown, const char* tool);

}  // namespace orv
