#include "shell/helpwindow.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/ansi.h"
#include "platform/dialog.h"

namespace orv {

namespace {

class HelpWindow : public QWidget {
 public:
  explicit HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Orvanta Help"));
    if (!parent) setAttribute(Qt::WA_DeleteOnClose);
    browser_ = new QTextBrowser(this);
    browser_->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(720, 640);
    // Escape closes the help as it closes a dialog; the window it was
    // opened from takes the keys again.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    QObject::connect(escape, &QShortcut::activated, this, [this] {
      QWidget* from = parentWidget();
      close();
      if (from) ActivateWindowBelow(from);
    });
  }

  void Open(const QUrl& page, const char* anchor) {
    QUrl url = page;
    if (anchor) url.setFragment(QString::fromLatin1(anchor));
    browser_->setSource(url);
    if (!anchor) browser_->verticalScrollBar()->setValue(0);
    show();
    raise();
    activateWindow();
  }

 private:
  QTextBrowser* browser_;
};

HelpWindow* FindHelpWindow(QWidget* parent) {
  if (parent) {
    for (QObject* child : parent->children())
      if (auto* help = dynamic_cast<HelpWindow*>(child)) return help;
    return nullptr;
  }
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* help = dynamic_cast<HelpWindow*>(w); help && !help->parentWidget()) return help;
  return nullptr;
}

}  // namespace

bool ShowHelpWindow(QWidget* parent, const std::string& path, const char* anchor) {
  const QString name = PathToQString(path);
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return false;
  file.close();
  HelpWindow* help = FindHelpWindow(parent);
  if (!help) help = new HelpWindow(parent);
  help->Open(QUrl::fromLocalFile(name), anchor);
  return true;
}

}  // namespace orv
