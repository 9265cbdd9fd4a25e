#include "shell/helpwindow.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QDesktopServices>
#include <QMessageBox>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <cerrno>
#include <optional>

#include "platform/ansi.h"
#include "platform/dialog.h"

namespace orv {

namespace {

// The scheme of the help's own pages: "help:/NAME" is the file NAME beside
// the help page. Relative links resolve within it, and a path that leaves
// the folder ("../x", "/etc/x") keeps a slash in its name and is refused.
const QString kHelpScheme = QStringLiteral("help");

// The largest page or picture the help reads.
constexpr qint64 kMaxHelpFile = qint64(16) << 20;

// The bytes of the file `name` in the folder `dir` (ending in '/'): a plain
// name, a regular file reached without following a link; nullopt
// otherwise.
std::optional<QByteArray> ReadBeside(const std::string& dir, const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return std::nullopt;
  const int fd = ::open((dir + name).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  QByteArray bytes;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxHelpFile;
  if (ok) bytes.resize(static_cast<qsizetype>(st.st_size));
  qsizetype got = 0;
  while (ok && got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, static_cast<std::size_t>(bytes.size() - got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += n;
  }
  ::close(fd);
  if (!ok) return std::nullopt;
  bytes.resize(got);
  return bytes;
}

bool IsPageName(const QString& name) {
  return name.endsWith(QLatin1String(".html"), Qt::CaseInsensitive) ||
         name.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive);
}

bool IsWebLink(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

// The file name a help URL names, or empty when it names none beside the page.
std::string NameOf(const QUrl& url) {
  if (url.scheme() != kHelpScheme || !url.host().isEmpty()) return {};
  const QString path = url.path();
  if (!path.startsWith('/') || path.indexOf('/', 1) >= 0) return {};
  return QStringToPath(path.mid(1));
}

class HelpBrowser : public QTextBrowser {
 public:
  HelpBrowser(QWidget* parent, const HelpLinkHandlers& links) : QTextBrowser(parent), links_(links) {
    // Links are followed here, never by Qt: only pages beside the help.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    QObject::connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { Follow(link); });
  }

  void SetFolder(const std::string& dir) { dir_ = dir; }
  void SetLinks(const HelpLinkHandlers& links) { links_ = links; }

  // Only what lies beside the help page: pages, pictures and style sheets
  // of the folder; nothing from elsewhere, on this machine or remote.
  QVariant loadResource(int type, const QUrl& name) override {
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    const std::string file = NameOf(url);
    if (file.empty()) return {};
    if (type == QTextDocument::HtmlResource && !IsPageName(url.fileName())) return {};
    std::optional<QByteArray> bytes = ReadBeside(dir_, file);
    if (!bytes) return {};
    if (type == QTextDocument::HtmlResource) return QString::fromUtf8(*bytes);
    return *bytes;
  }

 private:
  void Follow(const QUrl& link) {
    const QUrl url = link.isRelative() ? source().resolved(link) : link;
    if (IsWebLink(url)) {
      const std::string text = url.toString().toStdString();
      if (!Confirm(text)) return;
      if (links_.open) links_.open(text);
      else QDesktopServices::openUrl(url);
      return;
    }
    // A page beside the help (or a place in this one); anything else is not
    // followed.
    const std::string file = NameOf(url);
    if (file.empty() || !IsPageName(url.fileName()) || !ReadBeside(dir_, file)) return;
    setSource(url);
  }

  bool Confirm(const std::string& url) {
    if (links_.confirm) return links_.confirm(url);
    return QMessageBox::question(window(), QStringLiteral("Orvanta Help"),
                                 QStringLiteral("Open %1 in your web browser?").arg(QString::fromStdString(url))) ==
           QMessageBox::Yes;
  }

  HelpLinkHandlers links_;
  std::string dir_;
};

class HelpWindow : public QWidget {
 public:
  HelpWindow(QWidget* parent, const HelpLinkHandlers& links) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Orvanta Help"));
    if (!parent) setAttribute(Qt::WA_DeleteOnClose);
    browser_ = new HelpBrowser(this, links);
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

  void Open(const std::string& dir, const std::string& page, const HelpLinkHandlers& links, const char* anchor) {
    browser_->SetFolder(dir);
    browser_->SetLinks(links);
    QUrl url;
    url.setScheme(kHelpScheme);
    url.setPath(QLatin1Char('/') + PathToQString(page));
    if (anchor) url.setFragment(QString::fromLatin1(anchor));
    browser_->setSource(url);
    if (!anchor) browser_->verticalScrollBar()->setValue(0);
    show();
    raise();
    activateWindow();
  }

 private:
  HelpBrowser* browser_;
};

HelpWindow* FindHelpWindow(QWidget* parent) {
  if (parent) {
    for (QObject* child : parent->children())
      if (auto* help = dynamic_cast<HelpWindow*>(child)) return help;
    return nullptr;
  }
  // Help windows that belong to a main window are top-level too, so those with a parent are
  // skipped.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* help = dynamic_cast<HelpWindow*>(w); help && !help->parentWidget()) return help;
  return nullptr;
}

}  // namespace

bool ShowHelpWindow(QWidget* parent, const std::string& path, const char* anchor, const HelpLinkHandlers& links) {
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
  const std::string page = slash == std::string::npos ? path : path.substr(slash + 1);
  if (!ReadBeside(dir, page)) return false;
  HelpWindow* help = FindHelpWindow(parent);
  if (!help) help = new HelpWindow(parent, links);
  help->Open(dir, page, links, anchor);
  return true;
}

}  // namespace orv
