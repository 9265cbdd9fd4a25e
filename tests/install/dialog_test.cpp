// The INSTALLDLG dialog played by a script through the dialog runner: the
// boxes of the checks, the progress, the state after the copy, a failed
// copy and another try, and the exit timer.
#include <QColor>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <map>
#include <gtest/gtest.h>

#include "helpers.h"
#include "install/copy.h"
#include "install/installdlg.h"
#include "install/installwindow.h"
#include "install/texts.h"

namespace orv::install {
namespace {

using namespace orv::install::test;
namespace fs = std::filesystem;

// Each test builds its own: a distribution in a fresh temporary folder, a target path beside it
// that is not created here, and settings that lead both the copy and the registration into that
// folder. The exit callback captures this, so a Fixture must stay where it was constructed; a copy
// would still count on the first object.
struct Fixture {
  Fixture() {
    root = OpenTempDir();
    source = root + "/dist";
    target = root + "/orvan";
    WriteTree(source, WithDesktopFiles(SmallProduct()));
    runner.scriptedOnly = true;
    settings.installerDir = source;
    // This path lies outside the temporary folder, so a test that clicks OK has to type f.target
    // or another path of its own first.
    settings.defaultTarget = "/home/someone/orvan";
    settings.xdg = XdgDirs{root + "/home/data", root + "/home/config"};
    // Long enough that the timer is still pending when a test asks for it; the test of the exit
    // itself shortens it.
    settings.exitDelayMs = 60000;
    // Counts instead of quitting, since a real exit would end the test program too.
    settings.exit = [this] { ++exits; };
  }
  std::string root, source, target;
  DialogRunner runner;
  ScriptedBoxPresenter boxes;
  InstallSettings settings;
  int exits = 0;

  // The texts of the boxes shown so far; every one is an error box.
  std::vector<std::string> BoxTexts() const {
    // The caption and style are checked again at each call, for each box recorded since the list
    // was last cleared.
    std::vector<std::string> out;
    for (const BoxRequest& b : boxes.shown) {
      EXPECT_EQ(b.caption, "Error");
      EXPECT_EQ(b.style, MB_OK | MB_ICONSTOP);
      out.push_back(b.text);
    }
    return out;
  }
};

// The style's colour of progress bars.
QColor BarColor() { return QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight); }

// Width of the filled part of the bar: the style's colour from its left.
int RedWidth(const QImage& bar) {
  // Walks the middle row from the left and stops at the first pixel of another colour, so a full
  // bar gives bar.width(). An image without width gives 0, because the bound is tested before the
  // pixel is read.
  int x = 0;
  while (x < bar.width() && QColor(bar.pixel(x, bar.height() / 2)) == BarColor()) ++x;
  return x;
}

TEST(InstallDialog, StartsWithTheInstallersDirectoryAsSource) {
  Fixture f;
  InstallDialog dlg(f.boxes, f.settings);
  f.runner.Script("INSTALLDLG", [&](DialogSession& s) {
    EXPECT_EQ(s.Text(kSourceEdit), f.source);
    EXPECT_EQ(s.Text(kTargetEdit), "/home/someone/orvan");
    // The blank at the end belongs to the caption.
    EXPECT_EQ(dlg.Caption(), "Orvanta Installation ");
    s.Click(kIdCancel);
  });
  EXPECT_EQ(f.runner.Run(dlg, InstallDialogTemplate()), kIdCancel);
  EXPECT_TRUE(f.boxes.shown.empty());
}

TEST(InstallDialog, EachFailedCheckShowsItsBoxAndKeepsTheDialogOpen) {
  Fixture f;
  struct Case {
    std::string source, target, box;
  };
  // Each row fails at one check. A slash after the source still names the same folder, and f.root
  // as the source contains the target f.root/orvan, which gets the same box as equal paths. In the
  // last row the parents no/such are missing too, and the installer is expected to report that
  // instead of creating them.
  const Case cases[] = {
      {"A:", f.target, "Invalid source drive"},
      {f.source, "C:\\ORVAN", "Invalid Target Drive"},
      {f.source, f.source + "/", "Source and Target Drive cannot be the same"},
      {f.root, f.target, "Source and Target Drive cannot be the same"},
      {f.source + "/res", f.target, "Invalid Source Drive specified."},
      {f.source, f.root + "/no/such/dir", "Cannot create Directory " + f.root + "/no/such/dir"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source + " -> " + c.target);
    // The presenter is shared by all rows, so the boxes of the row before have to go first.
    f.boxes.shown.clear();
    InstallDialog dlg(f.boxes, f.settings);
    f.runner.Script("INSTALLDLG", [&](DialogSession& s) {
      s.Type(kSourceEdit, c.source);
      s.Type(kTargetEdit, c.target);
      s.Click(kIdOk);
      EXPECT_FALSE(s.Ended());
      EXPECT_TRUE(s.Enabled(kIdOk));
      EXPECT_TRUE(s.Enabled(kTargetEdit));
      // An empty status line shows that the check stopped the installation before it had a result
      // to report.
      EXPECT_EQ(s.Text(kStatusText), "");
    });
    f.runner.Run(dlg, InstallDialogTemplate());
    EXPECT_EQ(f.BoxTexts(), std::vector<std::string>{c.box});
    EXPECT_FALSE(dlg.installOk());
  }
  // Three of the rows name this target; a refused installation must not leave even an empty folder
  // there.
  EXPECT_FALSE(fs::exists(f.target));
}

TEST(InstallDialog, OkCopiesWithAGrowingBarAndThenRegisters) {
  Fixture f;
  // The write hook has to be in the settings before the dialog receives them, yet it reads that
  // dialog. The pointer closes the circle: it is set after construction and first used when the
  // script clicks OK.
  InstallDialog* shown = nullptr;
  std::vector<std::pair<int, std::string>> steps;  // red width and percentage at each write
  // Samples the dialog before passing the data on to the real write. Each step therefore shows the
  // progress of the earlier pieces only, which is why the first is expected at 0 and the last
  // short of the full width.
  f.settings.write = [&](int fd, const void* data, std::size_t size) {
    steps.emplace_back(RedWidth(shown->bar()), shown->ItemText(kPercentText));
    return ::write(fd, data, size);
  };
  InstallDialog dlg(f.boxes, f.settings);
  shown = &dlg;
  f.runner.Script("INSTALLDLG", [&](DialogSession& s) {
    s.Type(kTargetEdit, f.target);
    s.Click(kIdOk);
    // The result can be read right after the click because the whole copy runs inside it.
    EXPECT_EQ(s.Text(kStatusText), "Orvanta installed sucessfully.");
    EXPECT_EQ(s.Text(kPercentText), "100 %");
    EXPECT_FALSE(s.Enabled(kIdOk));
    EXPECT_FALSE(s.Enabled(kSourceEdit));
    EXPECT_FALSE(s.Enabled(kTargetEdit));
    EXPECT_TRUE(s.Enabled(kIdCancel));
    // Nothing is left to cancel.
    EXPECT_EQ(s.Text(kIdCancel), "&Close");
    EXPECT_FALSE(s.Ended());
  });
  f.runner.Run(dlg, InstallDialogTemplate());
  EXPECT_TRUE(f.boxes.shown.empty()) << f.boxes.shown.front().text;
  // RedWidth tells the filled part by colour alone. With a white highlight on a white ground it
  // could not see where the filling ends, and the width checks would prove nothing.
  EXPECT_NE(BarColor(), QColor(Qt::white));
  EXPECT_TRUE(dlg.installOk());
  // The installation adds a manifest that the source lacks, so it is left out of the comparison.
  EXPECT_EQ(WithoutManifest(ReadTree(f.target)), ReadTree(f.source));
  EXPECT_EQ(RedWidth(dlg.bar()), dlg.bar().width());

  // Before the first write the bar is empty; it grows with each piece.
  ASSERT_GE(steps.size(), 5u);
  EXPECT_EQ(steps.front(), (std::pair<int, std::string>{0, ""}));
  // Equal widths are allowed, since a small piece may not move the bar by a whole pixel.
  for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_GE(steps[i].first, steps[i - 1].first);
  EXPECT_GT(steps.back().first, 0);
  EXPECT_LT(steps.back().first, dlg.bar().width());

  EXPECT_TRUE(dlg.registered());
  EXPECT_TRUE(fs::exists(f.root + "/home/data/applications/orvanta.desktop"));
  EXPECT_TRUE(dlg.exitTimerRunning());
  EXPECT_EQ(f.exits, 0);
}

TEST(InstallDialog, FullDiskShowsItsBoxAndAnotherTrySucceeds) {
  Fixture f;
  // The limit has to be reached while object.dat is being written, as the box below names that
  // file. Other sizes in SmallProduct or another copy order may call for another number.
  f.settings.write = FillsUpAfter(15000);
  auto dlg = std::make_unique<InstallDialog>(f.boxes, f.settings);
  f.runner.Script("INSTALLDLG", [&](DialogSession& s) {
    s.Type(kTargetEdit, f.target);
    s.Click(kIdOk);
    EXPECT_EQ(s.Text(kStatusText), "Error found during Installation!");
    EXPECT_TRUE(s.Enabled(kIdOk));
    EXPECT_TRUE(s.Enabled(kTargetEdit));
  });
  f.runner.Run(*dlg, InstallDialogTemplate());
  EXPECT_EQ(f.BoxTexts(), std::vector<std::string>{"Cannot write output file: " + f.target +
                                                   "/object.dat (No space left on device)"});
  // The failed copy takes its partly filled target away again, so the next try starts from
  // nothing.
  EXPECT_FALSE(fs::exists(f.target));
  EXPECT_FALSE(dlg->registered());
  EXPECT_FALSE(dlg->exitTimerRunning());

  f.settings.write = nullptr;
  f.boxes.shown.clear();
  // The new dialog is built before the old one is destroyed, so both exist for a moment.
  dlg = std::make_unique<InstallDialog>(f.boxes, f.settings);
  f.runner.Script("INSTALLDLG", [&](DialogSession& s) {
    s.Type(kTargetEdit, f.target);
    s.Click(kIdOk);
    EXPECT_EQ(s.Text(kStatusText), "Orvanta installed sucessfully.");
  });
  f.runner.Run(*dlg, InstallDialogTemplate());
  EXPECT_TRUE(f.boxes.shown.empty());
  EXPECT_EQ(WithoutManifest(ReadTree(f.target)), ReadTree(f.source));
}

// Installed again after the user changed a library file: the status line
// says that the file was kept and where the new default is; with several,
// how many.
TEST(InstallDialog, StatusLineTellsOfTheChangedFilesItKept) {
  Fixture f;
  f.settings.registerDesktop = false;
  RecordingObserver first;
  // The first installation bypasses the dialog; it only provides the installed state that the
  // user's changes are measured against.
  ASSERT_EQ(InstallFiles(f.source, f.target, first), CopyOutcome::kCopied);
  WriteTree(f.target, {{"object.dat", {"my library", 0644}}});
  // The rows build on each other. In the first only object.dat differs from what was installed, so
  // the status names it. The second also changes select.dat while object.dat stays changed, which
  // makes 2, and the status gives the number instead.
  const std::pair<Tree, std::string> cases[] = {
      {{}, "Orvanta installed sucessfully. Kept your changed object.dat: the new default is object.dat.new."},
      {{{"select.dat", {"Mine mine.bmp 10 10 \n", 0644}}},
       "Orvanta installed sucessfully. Kept your 2 changed files: the new defaults are beside them as NAME.new."},
  };
  for (const auto& [more, status] : cases) {
    // A new default for select.dat. In the first row the user has not touched that file, so it
    // must not be counted as kept.
    WriteTree(f.source, {{"select.dat", {"Process process.bmp 80 44 \n", 0644}}});
    if (!more.empty()) WriteTree(f.target, more);
    InstallDialog dlg(f.boxes, f.settings);
    std::string shown;
    f.runner.Script("INSTALLDLG", [&](DialogSession& s) {
      s.Type(kTargetEdit, f.target);
      s.Click(kIdOk);
      shown = s.Text(kStatusText);
    });
    f.runner.Run(dlg, InstallDialogTemplate());
    EXPECT_EQ(shown, status);
  }
  EXPECT_EQ(ReadTree(f.target).at("object.dat").bytes, "my library");
}

TEST(InstallDialog, ExitTimerEndsTheProgramAfterTheRegistration) {
  Fixture f;
  f.settings.exitDelayMs = 30;
  InstallDialog dlg(f.boxes, f.settings);
  f.runner.Script("INSTALLDLG", [&](DialogSession& s) {
    s.Type(kTargetEdit, f.target);
    s.Click(kIdOk);
    EXPECT_EQ(f.exits, 0) << "not before the timer";
  });
  f.runner.Run(dlg, InstallDialogTemplate());
  // A Qt timer fires only while events are processed, which qWaitFor does. It returns as soon as
  // the exit is counted; the 10000 ms are just the upper limit.
  EXPECT_TRUE(QTest::qWaitFor([&] { return f.exits > 0; }, 10000));
  EXPECT_EQ(f.exits, 1);
  EXPECT_FALSE(dlg.exitTimerRunning());
}

TEST(InstallDialog, FailedRegistrationIsShownAndTheInstallerStaysOpen) {
  Fixture f;
  // A regular file named home makes it impossible to create home/data or home/config below it,
  // whatever rights the test runs with.
  WriteTree(f.root, {{"home", {"a file where the folders should be", 0644}}});
  InstallDialog dlg(f.boxes, f.settings);
  f.runner.Script("INSTALLDLG", [&](DialogSession& s) {
    s.Type(kTargetEdit, f.target);
    s.Click(kIdOk);
  });
  f.runner.Run(dlg, InstallDialogTemplate());
  ASSERT_EQ(f.BoxTexts().size(), 1u);
  EXPECT_TRUE(f.BoxTexts()[0].starts_with("Cannot add Orvanta to the desktop: ")) << f.BoxTexts()[0];
  // The copy counts as done although the registration failed; only the timed exit is withheld.
  EXPECT_TRUE(dlg.installOk());
  EXPECT_FALSE(dlg.exitTimerRunning());
}

TEST(InstallWindow, FixedWindowWithItsBoxDividerAndButtons) {
  Fixture f;
  InstallerWindow w(f.runner, f.boxes, f.settings);
  EXPECT_EQ(w.windowTitle(), "Orvanta");
  // Equal minimum and maximum sizes are what keep the window from being resized.
  EXPECT_EQ(w.minimumSize(), QSize(345, 265));
  EXPECT_EQ(w.maximumSize(), QSize(345, 265));
  EXPECT_EQ(w.Control(kShadedBox)->geometry(), QRect(10, 10, 315, 160));
  struct Button {
    int id;
    const char* text;
    QRect place;
  };
  // The first button ends at 90 + 80 = 170 and the second starts at 180, a gap of 10; both start
  // 20 below the box, which ends at 10 + 160 = 170.
  for (const Button& b : {Button{kInstallButton, "&Install", {90, 190, 80, 40}},
                          Button{kCancelButton, "&Cancel", {180, 190, 80, 40}}}) {
    auto* button = qobject_cast<QPushButton*>(w.Control(b.id));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), b.text);
    EXPECT_EQ(button->geometry(), b.place);
  }
}

// The first screen tells what is installed and what Install does: the
// program's icon, name and version in the shaded box, and a line on Install.
TEST(InstallWindow, TheShadedBoxShowsTheProgramAndWhatInstallDoes) {
  Fixture f;
  // One solid colour, so the pixel checked below is the same at whatever size the icon is shown.
  // PNG is lossless and keeps it exact.
  QImage icon(64, 64, QImage::Format_RGB32);
  icon.fill(QColor(10, 120, 40));
  ASSERT_TRUE(icon.save(QString::fromStdString(f.source + "/orvan.png"), "PNG"));
  InstallerWindow w(f.runner, f.boxes, f.settings);
  QWidget* box = w.Control(kShadedBox);
  ASSERT_NE(box, nullptr);
  std::map<QString, QLabel*> labels;
  // Labels with the same object name would fall together here, so the count below is of distinct
  // names.
  for (QLabel* l : box->findChildren<QLabel*>()) labels[l->objectName()] = l;
  ASSERT_EQ(labels.size(), 4u);
  EXPECT_EQ(labels["name"]->text(), "Orvanta");
  EXPECT_EQ(labels["version"]->text(), "Version " ORVAN_VERSION);
  EXPECT_EQ(labels["about"]->text().toStdString(), kWhatInstallDoes);
  ASSERT_FALSE(labels["icon"]->pixmap().isNull());
  EXPECT_EQ(labels["icon"]->pixmap().toImage().pixelColor(24, 24), QColor(10, 120, 40));
  for (const auto& [name, label] : labels) EXPECT_TRUE(box->rect().contains(label->geometry())) << name.toStdString();
}

TEST(InstallWindow, InstallRunsTheDialogAndCancelEndsTheProgram) {
  Fixture f;
  InstallerWindow w(f.runner, f.boxes, f.settings);
  w.show();
  int quits = 0;
  // Replaces the quit action with a counter, so that Cancel can be clicked without ending the test
  // program.
  w.quit = [&] { ++quits; };
  bool ran = false;
  f.runner.Script("INSTALLDLG", [&](DialogSession& s) {
    ran = true;
    s.Click(kIdCancel);
  });
  QTest::mouseClick(w.Control(kInstallButton), Qt::LeftButton);
  EXPECT_TRUE(ran);
  EXPECT_EQ(f.runner.ran, std::vector<std::string>{"INSTALLDLG"});
  // Cancelling the dialog only closes the dialog; the window stays until its own Cancel button is
  // clicked.
  EXPECT_EQ(quits, 0);
  QTest::mouseClick(w.Control(kCancelButton), Qt::LeftButton);
  EXPECT_EQ(quits, 1);
}

}  // namespace
}  // namespace orv::install
