// The system's print spooler (CUPS on Linux): its default queue, and print
// jobs handed to it as finished PDF files.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace orv {

// The default queue as the user's programs see it: LPDEST or PRINTER, the
// user's lpoptions, then the scheduler's default.
struct PrintQueue {
  std::string name;        // empty when there is none
  bool accepting = false;  // the queue takes new jobs
  int resolution = 0;      // its default dots per inch, 0 when it names none
  std::string reason;      // why there is no queue or it takes no jobs
};
PrintQueue DefaultPrintQueue();

using JobOptions = std::vector<std::pair<std::string, std::string>>;

// Hands the PDF file at `path` to `queue` as one job named `title`.
// Returns the job's id, or 0 with the spooler's reason when it refused it.
int SubmitPrintJob(const std::string& queue, const std::string& path, const std::string& title,
                   const JobOptions& options, std::string* reason = nullptr);

}  // namespace orv
