/*
 * Gives one test process its own CUPS and measures the PDFs that come out of it. The first
 * PdfQueue or StartPrintScheduler call constructs the static Scheduler, which starts cupsd and
 * then sets CUPS_SERVER, so that programs run afterwards inherit the socket's address. A PdfQueue
 * writes a PPD and a cups-pdf settings file, then registers itself with lpadmin; printed jobs
 * become files in its output directory, which WaitForOutput collects. PdfPageSize, RenderPdf and
 * PdfDarkBox examine such a file with pdfinfo and pdftoppm. Setup failures are kept as text, and
 * an empty text means success.
 */
#include "output/printqueue.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <memory>

namespace orv::test {

namespace {

const char* const kCupsd = "/usr/sbin/cupsd";
const char* const kBackend = "/usr/lib/cups/backend/cups-pdf";
const char* const kPdfPpd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
// cups-pdf reads the settings of a queue whose device is cups-pdf:/NAME
// from here, and no other place.
const char* const kPdfConfDir = "/etc/cups";

// Replaces the whole file. The sizes compared are UTF-8 bytes, not characters, so a partial write
// returns false.
bool WriteText(const QString& path, const QString& text) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return f.write(text.toUtf8()) == text.toUtf8().size();
}

// A final newline yields an empty last element that counts as a line: asking for 20 then gives 19
// lines of text. An unreadable file gives an empty string.
QString Tail(const QString& path, int lines) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList all = QString::fromUtf8(f.readAll()).split('\n');
  return all.mid(std::max<qsizetype>(0, all.size() - lines)).join('\n');
}

// The one scheduler of this test program.
class Scheduler {
 public:
  // Constructed on first use, also when starting fails: the failure stays in error_, and later
  // callers get the same text instead of a second attempt.
  static Scheduler& Get() {
    static Scheduler s;
    return s;
  }
  const std::string& error() const { return error_; }
  QString dir() const { return dir_.path(); }
  int nextQueue = 0;

  // process_ is null when Start() gave up early. SIGTERM lets cupsd shut down in order; SIGKILL
  // follows after 10 seconds. This body runs before the members are destroyed, so the scheduler is
  // stopped before its directory is deleted.
  ~Scheduler() {
    if (process_) {
      process_->terminate();
      if (!process_->waitForFinished(10000)) process_->kill();
      process_->waitForFinished(5000);
    }
  }

 private:
  Scheduler() { error_ = Start(); }

  std::string Start() {
    if (geteuid() != 0)
      return "the print tests start a print scheduler (cupsd) of their own, which needs root";
    for (const char* f : {kCupsd, kBackend, kPdfPpd})
      if (!QFileInfo::exists(f))
        return std::string(f) + " is missing: scripts/bootstrap.sh installs cups and cups-pdf";
    if (!dir_.isValid()) return "no temporary directory";
    const QString d = dir_.path();
    // QTemporaryDir creates the directory for its owner alone; mode 0755 lets the filters, running
    // as lp, reach what lies below it.
    QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                 QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                 QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                 QFileDevice::ExeOther);
    for (const char* sub : {"spool", "cache", "state", "log", "ppd", "home"}) QDir(d).mkpath(sub);
    // The filters run as lp and keep their temporary files here.
    QDir(d).mkpath("tmp");
    // Mode 1777 lets every user create files but delete only their own. QFile's permission flags
    // have no sticky bit, hence the chmod command.
    if (std::system(("chmod 1777 '" + d.toStdString() + "/tmp'").c_str()) != 0)
      return "cannot open the scheduler's temporary directory";
    // The only Listen line is a Unix socket inside the private directory, so no network port is
    // taken. With abort-job a failing job is dropped rather than stopping the queue, which lets
    // WaitForOutput see the queue run empty.
    const QString conf = QStringLiteral(
                             "Listen %1/cups.sock\n"
                             "LogLevel warn\n"
                             "Browsing Off\n"
                             "WebInterface No\n"
                             "DefaultAuthType None\n"
                             "ErrorPolicy abort-job\n"
                             "Printcap %1/printcap\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                             "</Policy>\n")
                             .arg(d);
    const QString files = QStringLiteral(
                              "ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/tmp\n"
                              "CacheDir %1/cache\nStateDir %1/state\nErrorLog %1/log/error_log\n"
                              "AccessLog %1/log/access_log\nPageLog %1/log/page_log\n")
                              .arg(d);
    if (!WriteText(d + "/cupsd.conf", conf) || !WriteText(d + "/cups-files.conf", files))
      return "cannot write the scheduler's configuration";

    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::MergedChannels);
    // The scheduler ends with the test program, even when it crashes.
    process_->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // -f keeps cupsd in the foreground. If it detached, process_ would see its child end, and
    // neither the state check below nor the destructor would reach the real scheduler.
    process_->start(kCupsd, {"-f", "-c", d + "/cupsd.conf", "-s", d + "/cups-files.conf"});
    if (!process_->waitForStarted(10000))
      return "cupsd did not start: " + process_->errorString().toStdString();

    // The programs of this test (Qt, libcups, lpadmin, lpstat) talk to it.
    setenv("CUPS_SERVER", (d + "/cups.sock").toLocal8Bit().constData(), 1);
    setenv("CUPS_SERVERROOT", d.toLocal8Bit().constData(), 1);
    // Either variable would take precedence over the default queue that PdfQueue sets with lpadmin
    // -d.
    unsetenv("LPDEST");
    unsetenv("PRINTER");
    // libcups reads the user's own default printer (lpoptions -d, kept in
    // ~/.cups/lpoptions) before the scheduler's: the tests' user is a
    // fresh one, whose default is the test queue.
    setenv("HOME", (d + "/home").toLocal8Bit().constData(), 1);
    // A started process need not be listening yet, so lpstat is asked up to 300 times with pauses
    // of 100 ms, at least 30 seconds in all. The text is checked besides the exit status, and a
    // cupsd that has already exited ends the wait early.
    for (int i = 0; i < 300; ++i) {
      std::string out;
      if (RunCommand("lpstat", {"-r"}, &out) == 0 && out.find("not running") == std::string::npos)
        return {};
      if (process_->state() == QProcess::NotRunning) break;
      QThread::msleep(100);
    }
    return "the print scheduler (cupsd) did not start: " +
           QString::fromLocal8Bit(process_->readAll()).toStdString() + "\n" +
           Tail(d + "/log/error_log", 20).toStdString();
  }

  // Declared first and so destroyed last, after process_.
  QTemporaryDir dir_{QDir::tempPath() + "/orvan-cups-XXXXXX"};
  std::unique_ptr<QProcess> process_;
  std::string error_;
};

}  // namespace

// Arguments go to the program as a list without a shell, so spaces and quotes in them need no
// escaping.
int RunCommand(const std::string& program, const std::vector<std::string>& args,
               std::string* output, int timeoutMs) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  QStringList list;
  for (const std::string& a : args) list << QString::fromStdString(a);
  p.start(QString::fromStdString(program), list);
  if (!p.waitForStarted(10000)) {
    if (output) *output = program + ": " + p.errorString().toStdString();
    return -1;
  }
  bool finished = p.waitForFinished(timeoutMs);
  // Read before the timeout is handled, so the caller also gets what a hanging program had printed
  // until then.
  if (output) *output = QString::fromLocal8Bit(p.readAll()).toStdString();
  if (!finished) {
    p.kill();
    p.waitForFinished();
    return -1;
  }
  // After a crash exitCode() means nothing, so -1 is returned instead.
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

bool StartPrintScheduler(std::string* error) {
  const std::string& e = Scheduler::Get().error();
  if (error) *error = e;
  return e.empty();
}

PdfQueue::PdfQueue(const QueueSetup& setup) {
  Scheduler& s = Scheduler::Get();
  // Returns while name_ is still empty, which keeps the destructor from calling lpadmin without a
  // scheduler.
  if (!s.error().empty()) {
    error_ = s.error();
    return;
  }
  // Process 4321 names its second queue orvan-test-4321-2. The process id matters because the
  // settings file lies in /etc/cups, which other test programs running at the same time share.
  const int n = ++s.nextQueue;
  name_ = "orvan-test-" + std::to_string(getpid()) + "-" + std::to_string(n);
  const QString base = s.dir() + "/" + QString::fromStdString(name_);
  outDir_ = (base + "-out").toStdString();
  QDir().mkpath(base + "-out");
  QDir().mkpath(base + "-spool");

  // The PPD of cups-pdf with this queue's resolution and printable area.
  QFile ppd(kPdfPpd);
  if (!ppd.open(QIODevice::ReadOnly)) {
    error_ = "cannot read ";
    error_ += kPdfPpd;
    return;
  }
  QString text = QString::fromLatin1(ppd.readAll());
  text.replace(QRegularExpression("\\*DefaultResolution: \\S+"),
               QStringLiteral("*DefaultResolution: %1dpi").arg(setup.dpi));
  text.replace(QRegularExpression("\\*DefaultPageSize: \\S+"), "*DefaultPageSize: A4");
  text.replace(QRegularExpression("\\*DefaultPageRegion: \\S+"), "*DefaultPageRegion: A4");
  text.replace(QRegularExpression("\\*DefaultImageableArea: \\S+"), "*DefaultImageableArea: A4");
  text.replace(QRegularExpression("\\*DefaultPaperDimension: \\S+"), "*DefaultPaperDimension: A4");
  // The four numbers are left, bottom, right and top, measured from the lower left corner of a 595
  // x 842 point page. Margins of 18 at the sides and 36 at top and bottom give "18 36 577 806".
  text.replace(QRegularExpression("\\*ImageableArea A4/A4: \"[^\"]*\""),
               QStringLiteral("*ImageableArea A4/A4: \"%1 %2 %3 %4\"")
                   .arg(setup.marginLeft)
                   .arg(setup.marginBottom)
                   .arg(595 - setup.marginRight)
                   .arg(842 - setup.marginTop));
  const QString ppdPath = base + ".ppd";
  if (!WriteText(ppdPath, text)) {
    error_ = "cannot write the queue's PPD";
    return;
  }

  // Set before the file is written, so the destructor also removes a file left half written.
  confFile_ = kPdfConfDir;
  confFile_ += "/cups-pdf-" + name_ + ".conf";
  const QString conf = QStringLiteral("Out %1-out\nSpool %1-spool\nLog %2/log\nLabel 2\nTitlePref 1\n")
                           .arg(base, s.dir());
  if (!WriteText(QString::fromStdString(confFile_), conf)) {
    error_ = "cannot write " + confFile_ + " (cups-pdf reads its settings only there)";
    return;
  }
  std::string out;
  // The queue must exist before it can become the default; if adding fails, the second command is
  // skipped and `out` holds the first one's message. -E after -p enables the queue and makes it
  // accept jobs.
  if (RunCommand("lpadmin", {"-p", name_, "-E", "-v", "cups-pdf:/" + name_, "-P",
                             ppdPath.toStdString()},
                 &out) != 0 ||
      RunCommand("lpadmin", {"-d", name_}, &out) != 0) {
    error_ = "lpadmin could not add the queue: " + out;
    return;
  }
}

// Also runs after a failed constructor, where lpadmin may find no such queue; its result is
// ignored. The PDFs stay in the scheduler's directory until the program ends, so paths from
// WaitForOutput outlive the queue.
PdfQueue::~PdfQueue() {
  if (!name_.empty()) RunCommand("lpadmin", {"-x", name_});
  if (!confFile_.empty()) QFile::remove(QString::fromStdString(confFile_));
}

std::vector<std::string> PdfQueue::WaitForOutput() {
  // Waits at least two minutes for a busy queue, then goes on with the files present. Called
  // before a job is submitted, it finds the queue empty and returns at once.
  for (int i = 0; i < 1200; ++i) {
    std::string out;
    if (RunCommand("lpstat", {"-o", name_}, &out) == 0 && out.find(name_) == std::string::npos)
      break;
    QThread::msleep(100);
  }
  QDir dir(QString::fromStdString(outDir_));
  QFileInfoList files = dir.entryInfoList({"*.pdf"}, QDir::Files);
  // Named ...-job_N.pdf: in the order of N.
  auto job = [](const QFileInfo& f) {
    QRegularExpressionMatch m = QRegularExpression("job_(\\d+)\\.pdf$").match(f.fileName());
    return m.hasMatch() ? m.captured(1).toInt() : 0;
  };
  // By name job_10 would come before job_9; by number it comes after. A file without a number
  // counts as 0 and comes first.
  std::sort(files.begin(), files.end(),
            [&](const QFileInfo& a, const QFileInfo& b) { return job(a) < job(b); });
  std::vector<std::string> paths;
  for (const QFileInfo& f : files) paths.push_back(f.absoluteFilePath().toStdString());
  return paths;
}

bool PdfQueue::Reject() { return RunCommand("cupsreject", {name_}) == 0; }

bool PdfPageSize(const std::string& pdf, double* width, double* height) {
  std::string out;
  if (RunCommand("pdfinfo", {pdf}, &out) != 0) return false;
  // "Page size: 595 x 842 pts" yields 595 and 842. When false is returned, width and height are
  // left unchanged.
  QRegularExpressionMatch m = QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")
                                  .match(QString::fromStdString(out));
  if (!m.hasMatch()) return false;
  *width = m.captured(1).toDouble();
  *height = m.captured(2).toDouble();
  return true;
}

QImage RenderPdf(const std::string& pdf, int dpi, const QRect& crop) {
  QTemporaryDir dir;
  const std::string prefix = dir.path().toStdString() + "/page";
  // -singlefile makes pdftoppm write exactly prefix.pgm, without a page number, which is the name
  // loaded below.
  std::vector<std::string> args{"-r", std::to_string(dpi), "-gray", "-f", "1", "-l", "1",
                                "-singlefile"};
  if (!crop.isNull()) {
    for (const auto& [flag, v] : {std::pair{"-x", crop.x()}, {"-y", crop.y()},
                                  {"-W", crop.width()}, {"-H", crop.height()}}) {
      args.push_back(flag);
      args.push_back(std::to_string(v));
    }
  }
  args.push_back(pdf);
  args.push_back(prefix);
  if (RunCommand("pdftoppm", args) != 0) return QImage();
  QImage image(QString::fromStdString(prefix + ".pgm"));
  // One byte per pixel is what PdfDarkBox relies on when it indexes a scan line by x. The pixels
  // are in memory by now, so the temporary directory may go on return.
  return image.isNull() ? image : image.convertToFormat(QImage::Format_Grayscale8);
}

bool PdfDarkBox(const std::string& pdf, int dpi, DarkBox* box) {
  const QImage image = RenderPdf(pdf, dpi);
  if (image.isNull()) return false;
  // The box starts inside out, so the first dark pixel sets all four sides; x1 still at -1
  // afterwards means there was none.
  int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < image.height(); ++y) {
    const uchar* row = image.constScanLine(y);
    for (int x = 0; x < image.width(); ++x) {
      if (row[x] >= 128) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return false;
  // Adding 1 turns the last dark pixel into its far edge. At 144 dpi a pixel is 0.5 points, so
  // dark columns 20 to 39 give left 10 and right 20.
  const double pt = 72.0 / dpi;
  *box = DarkBox{x0 * pt, y0 * pt, (x1 + 1) * pt, (y1 + 1) * pt};
  return true;
}

}  // namespace orv::test
