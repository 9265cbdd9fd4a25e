// A print scheduler of the print tests' own: cupsd with its configuration
// in a temporary directory, and cups-pdf queues that write their PDFs into
// directories of the test's. The scheduler is started once per test
// program and serves only it (CUPS_SERVER names its socket).
#pragma once

#include <QImage>
#include <QRect>
#include <string>
#include <vector>

namespace orv::test {

struct QueueSetup {
  int dpi = 300;  // the queue's default resolution
  // The printable area's margins on A4 in points (the PPD's ImageableArea).
  int marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
};

class PdfQueue {
 public:
  // Starts the scheduler when it is not running yet, adds a new cups-pdf
  // queue with A4 paper and makes it the default. On any failure ok() is
  // false and error() tells why.
  explicit PdfQueue(const QueueSetup& setup = {});
  ~PdfQueue();
  PdfQueue(const PdfQueue&) = delete;
  PdfQueue& operator=(const PdfQueue&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& name() const { return name_; }

  // Waits until the scheduler has finished every job, then returns the
  // PDF files the queue wrote, in the order of their jobs.
  std::vector<std::string> WaitForOutput();

  // Makes the queue refuse new jobs.
  bool Reject();

 private:
  std::string name_, outDir_, confFile_, error_;
};

// Starts the scheduler of this test program when it is not running yet;
// false with the reason when it cannot be started.
bool StartPrintScheduler(std::string* error);

// Runs a command line; returns its exit status (-1 when it did not run or
// finish) and collects standard output and error.
int RunCommand(const std::string& program, const std::vector<std::string>& args,
               std::string* output = nullptr, int timeoutMs = 60000);

// The page size of the PDF's first page in points, as pdfinfo reports it.
bool PdfPageSize(const std::string& pdf, double* width, double* height);

// The PDF's first page rendered by pdftoppm at `dpi` in grey, or the part
// `crop` (pixels at that resolution) of it; null when it cannot be read.
QImage RenderPdf(const std::string& pdf, int dpi, const QRect& crop = QRect());

// The box of the dark pixels of the PDF's first page rendered by pdftoppm
// at `dpi`, in points from the page's top-left corner. False when nothing
// is dark or the page could not be rendered.
struct DarkBox {
  double left = 0, top = 0, right = 0, bottom = 0;
};
bool PdfDarkBox(const std::string& pdf, int dpi, DarkBox* box);

}  // namespace orv::test
