// The command ids of the menu, the toolbar and the accelerators. The ids
// are stored as they are wherever a choice is kept (the option check
// marks, the group items), so each constant carries its number.
#pragma once

namespace orv {

enum CommandId : int {
  // File.
  kCmdNew = 1000,
  kCmdOpen = 1010,
  // File > Open Recent: the diagram opened or saved k-th last (k = 0..7).
  kCmdOpenRecent = 1011,
  kCmdOpenRecentLast = 1018,
  kCmdSave = 1020,
  kCmdSaveAs = 1030,
  kCmdExport = 1035,
  kCmdPrint = 1040,
  kCmdPrinterSetup = 1050,
  kCmdPageSetup = 1060,
  kCmdDos = 1070,
  kCmdExit = 1080,

  // Edit.
  kCmdClear = 1500,
  kCmdUndo = 1502,
  kCmdRedo = 1503,
  kCmdCut = 1510,
  kCmdPaste = 1515,
  kCmdCopy = 1517,
  kCmdRefresh = 1518,
  kCmdCenter = 1530,
  kCmdAlignMarker = 1535,
  kCmdAlignVertical = 1540,
  kCmdAlignHorizontal = 1545,
  kCmdSpaceVertical = 1550,
  kCmdSpaceHorizontal = 1555,
  kCmdSize = 1560,
  kCmdRefer = 1565,
  kCmdTemplate = 1575,
  kCmdGroupFont = 1577,

  // Shape: the nine shape kinds, filling the area selection.
  kCmdShapeRectangle = 1800,
  kCmdShapeEllipse = 1810,
  kCmdShapeDiamond = 1820,
  kCmdShapeHexagon = 1830,
  kCmdShapeOctagon = 1840,
  kCmdShapeTriangleUp = 1850,
  kCmdShapeTriangleDown = 1860,
  kCmdShapeTriangleLeft = 1870,
  kCmdShapeTriangleRight = 1880,

  // View.
  kCmdObjects = 2000,
  kCmdToolBox = 2010,
  kCmdRuler = 2020,
  kCmdZoom100 = 5010,
  kCmdZoom50 = 5015,
  kCmdViewToggle = 5040,
  kCmdZoomIn = 5050,
  kCmdZoomOut = 5055,
  kCmdFitPage = 5060,

  // Options: the flags with their check marks.
  kCmdUseDefaultObject = 4028,
  kCmdUseDefaultConnection = 4020,
  kCmdUseDefaultShape = 4025,
  kCmdTransparentText = 4030,
  kCmdLockPosition = 1520,
  kCmdShowConnection = 5030,
  kCmdRulerGuide = 5020,
  kCmdAllowOverlap = 4015,

  // Options: defaults and libraries.
  kCmdConnectionDefault = 4010,
  kCmdShapeDefault = 4050,
  kCmdFontDefault = 4070,
  kCmdConfigureToolBox = 4040,
  kCmdObjectList = 4060,
  kCmdConnectorList = 4065,

  // Help.
  kCmdHelpIndex = 9010,
  kCmdUsingHelp = 9030,
  kCmdAbout = 9040,
};

}  // namespace orv
