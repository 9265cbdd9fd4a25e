// Printing on the system's default print queue: File > Print with its
// copies, File > Printer Setup, and one copy as one print job.
#pragma once

#include <functional>
#include <memory>
#include <string>

class QPrinter;

namespace orv {

struct CanvasContext;

// What printing keeps between commands: the settings of the default queue
// (paper, orientation, margins and the queue's own options), made when
// first needed and kept while the default queue stays the same, so that
// what Printer Setup chose is used by the next Print.
struct PrinterState {
  PrinterState();
  ~PrinterState();
  std::string queue;  // the queue the settings belong to
  std::unique_ptr<QPrinter> settings;
  // The set-up dialog, true when accepted; Qt's page set-up by default.
  std::function<bool(QPrinter&)> runSetup;
};
PrinterState& PrinterStateOf(CanvasContext& cx);

// The PRINT dialog on the PageDefinition's copies count: after OK the count
// typed is stored there and `printOneCopy` called that many times (none
// for 0 or less); Setup calls `setup` while the dialog stays. Returns 1
// after OK, 2 after Cancel.
int PrintDialog(CanvasContext& cx, const std::function<void()>& printOneCopy, const std::function<void()>& setup);

// File > Print: the PRINT dialog, then a whole redraw of the page.
void PrintCommand(CanvasContext& cx);

// File > Printer Setup and the PRINT dialog's Setup: the set-up of the default
// queue; returns when it closes. Without a default queue 5230; when its
// settings cannot be read 5220.
void PrinterSetup(CanvasContext& cx);

// One copy as one print job: the diagram at actual size, its top-left
// corner a quarter inch right of and below the corner of the printable
// area, drawn item by item (objects, connections, shapes, the page text)
// with the progress dialog, whose Cancel ends this copy without output.
// Without a usable default queue 5200 then 5180. Returns true when the
// job was handed to the spooler.
bool PrintOneCopy(CanvasContext& cx);

// The print job's name: szAppTitle-szFileName - Diagram, at most 32
// characters.
std::string PrintDocumentName(const CanvasContext& cx);

}  // namespace orv
