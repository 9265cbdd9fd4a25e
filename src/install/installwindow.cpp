/*
 * Builds the installer's first screen and starts the install dialog from it. The constructor lays
 * out a fixed-size window with a box describing the product and two buttons below. Each button
 * calls a method of the window: Install runs a dialog over it, Cancel ends the program. The box
 * and buttons carry a numeric "orvId" property, by which Control finds them.
 */
#include "install/installwindow.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "install/paths.h"
#include "install/texts.h"

namespace orv::install {

InstallerWindow::InstallerWindow(DialogRunner& runner, BoxPresenter& boxes, InstallSettings settings)
    : runner_(runner), boxes_(boxes), settings_(std::move(settings)) {
  setWindowTitle(QStringLiteral("Orvanta"));
  setFixedSize(345, 265);
  // Read from settings_, as the parameter has already been moved from.
  const QString icon = QString::fromStdString(JoinPath(settings_.installerDir, kIconName));
  if (QFileInfo::exists(icon)) setWindowIcon(QIcon(icon));

  // Widgets made with a parent are deleted by it, so nothing here is freed by hand.
  auto* box = new QFrame(this);
  box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  box->setLineWidth(2);
  box->setGeometry(10, 10, 315, 160);
  box->setProperty("orvId", kShadedBox);
  // What is installed, and what Install does: the first screen tells.
  auto* picture = new QLabel(box);
  picture->setObjectName(QStringLiteral("icon"));
  picture->setGeometry(16, 16, 48, 48);
  const QPixmap iconPixmap(icon);
  if (!iconPixmap.isNull())
    picture->setPixmap(iconPixmap.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  auto* name = new QLabel(QStringLiteral("Orvanta"), box);
  name->setObjectName(QStringLiteral("name"));
  QFont bold = name->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.4);
  name->setFont(bold);
  name->setGeometry(78, 16, 225, 28);
  auto* version = new QLabel(QStringLiteral("Version ") + QStringLiteral(ORVAN_VERSION), box);
  version->setObjectName(QStringLiteral("version"));
  version->setGeometry(78, 44, 225, 20);
  auto* about = new QLabel(QString::fromLatin1(kWhatInstallDoes), box);
  about->setObjectName(QStringLiteral("about"));
  about->setWordWrap(true);
  about->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  about->setGeometry(16, 78, 283, 70);

  auto* divider = new QFrame(this);
  divider->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  divider->setGeometry(0, 180, 345, 2);

  auto button = [this](int id, const char* text, int x, void (InstallerWindow::*action)()) {
    auto* b = new QPushButton(QString::fromLatin1(text), this);
    b->setGeometry(x, 190, 80, 40);
    b->setDefault(true);
    b->setProperty("orvId", id);
    QObject::connect(b, &QPushButton::clicked, this, [this, action] { (this->*action)(); });
  };
  button(kInstallButton, "&Install", 90, &InstallerWindow::Install);
  button(kCancelButton, "&Cancel", 180, &InstallerWindow::Cancel);
}

// Labels inside the box are not direct children and cannot be found here. A widget without the
// property reads as 0, so 0 cannot serve as an id.
QWidget* InstallerWindow::Control(int id) const {
  for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w->property("orvId").toInt() == id) return w;
  return nullptr;
}

// A new dialog for each click, starting again from the same settings. It lives only for this call,
// so its pending exit timer goes with it when the user closes it early.
void InstallerWindow::Install() {
  InstallDialog dialog(boxes_, settings_);
  runner_.SetParent(this);
  runner_.Run(dialog, InstallDialogTemplate());
}

void InstallerWindow::Cancel() {
  if (quit) quit();
  else QCoreApplication::exit(0);
}

}  // namespace orv::install
