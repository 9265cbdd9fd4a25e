/*
 * Looks up the default CUPS queue and submits files to a queue the caller names. Failures come
 * back as text in a reason string, and the CUPS objects obtained are freed before returning.
 */
#include "platform/printspool.h"

#include <cups/cups.h>
#include <cstring>

namespace orv {

namespace {

// CUPS keeps only its latest error, so call this right after the failed call.
std::string LastCupsError(const char* fallback) {
  const char* text = cupsLastErrorString();
  return text && *text ? std::string(text) : std::string(fallback);
}

}  // namespace

PrintQueue DefaultPrintQueue() {
  PrintQueue queue;
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
  if (!dest) {
    queue.reason = LastCupsError("there is no default print queue");
    return queue;
  }
  queue.name = dest->name;
  const char* accepting =
      cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
  // A queue that doesn't report this option counts as accepting.
  queue.accepting = !accepting || std::strcmp(accepting, "true") == 0;
  if (!queue.accepting) queue.reason = "the queue " + queue.name + " does not accept jobs";
  if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
    if (ipp_attribute_t* res =
            cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution")) {
      ipp_res_t units = IPP_RES_PER_INCH;
      int y = 0;
      int x = ippGetResolution(res, 0, &y, &units);
      // An inch is 2.54 cm; integer division drops the fraction, so 118 per cm becomes 299.
      if (units == IPP_RES_PER_CM) x = x * 254 / 100;
      // A value outside this range leaves the resolution at 0, meaning none named.
      if (x >= 72 && x <= 9600) queue.resolution = x;
    }
    // `res` points into `info`, so it must be read before this.
    cupsFreeDestInfo(info);
  }
  cupsFreeDests(1, dest);
  return queue;
}

int SubmitPrintJob(const std::string& queue, const std::string& path, const std::string& title,
                   const JobOptions& options, std::string* reason) {
  int count = 0;
  cups_option_t* list = nullptr;
  // Each call may move the list and returns its new length, so both are carried forward.
  for (const auto& [name, value] : options)
    count = cupsAddOption(name.c_str(), value.c_str(), count, &list);
  int id = cupsPrintFile(queue.c_str(), path.c_str(), title.c_str(), count, list);
  cupsFreeOptions(count, list);
  if (id == 0 && reason) *reason = LastCupsError("the spooler refused the job");
  return id;
}

}  // namespace orv
