// Test entry: a QApplication on the offscreen platform, then GoogleTest, or
// the helper a test asked for (support/child.h).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "support/child.h"

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  if (int status = 0; orv::test::RunChildIfAsked(&status)) return status;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
