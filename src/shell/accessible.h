// What a screen reader finds in the main window beyond Qt's own: menu
// items named without the keys shown beside them (which it reads as their
// shortcuts), and the canvas's diagram as a child per object, connection
// and shape, each with its name and text.
#pragma once

class QWidget;

namespace orv {

class CanvasWindow;

// Installs the interfaces (once per program): for QActions marked with the
// property "orvMenuItem" and for the canvas window.
void InstallAccessibility();

// The diagram on `canvas` changed: a screen reader walking it learns so.
void DiagramChangedForAccessibility(CanvasWindow* canvas);

}  // namespace orv
