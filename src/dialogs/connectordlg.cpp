/*
 * Runs the connector library editor by plugging connect.dat into the generic LibraryListProc. The
 * overrides supply reading, writing, creating and editing of ConnectorEntry records, while the
 * base class, set up by LibraryListTemplate, drives the dialog.
 */
#include "dialogs/connectordlg.h"

#include <string_view>
#include <vector>

#include "connections/connectorlib.h"
#include "dialogs/cctrdefdlg.h"
#include "dialogs/librarydlg.h"
#include "editor/resources.h"
#include "editor/programfiles.h"

namespace orv {

namespace {

// The library list over connect.dat.
class ConnectorListProc : public LibraryListProc<ConnectorEntry> {
 public:
  using LibraryListProc::LibraryListProc;

 protected:
  // A failed read still counts as success when ProgramFilePath finds no connect.dat, so a library
  // that does not exist yet can be started. Only a file that is found but cannot be read reports
  // failure.
  bool ReadEntries(std::vector<ConnectorEntry>* entries) override {
    return ReadConnectorLibrary(ui_.res, entries) || !ProgramFilePath(ui_.res, FileName());
  }
  const char* FileName() const override { return "connect.dat"; }
  bool WriteEntries(const std::vector<ConnectorEntry>& entries) override {
    return WriteConnectorLibrary(ui_.res, entries);
  }
  ConnectorEntry NewEntry(std::string_view bitmap, int width, int height) override {
    return NewConnectorEntry(bitmap, width, height);
  }
  void EditEntry(ConnectorEntry& entry) override { EditConnectorEntry(ui_, entry); }
};

}  // namespace

const DialogTemplate& ConnectorListTemplate() {
  static const DialogTemplate tpl = LibraryListTemplate("CONNECTOR", "Configure Connector", "Connector List");
  return tpl;
}

int ConfigureConnectors(DialogContext ui) {
  ConnectorListProc proc(ui);
  return ui.dialogs.Run(proc, ConnectorListTemplate()) == kIdOk ? 1 : 0;
}

}  // namespace orv
