// Threads the drawing shares out its work to. A crew runs a batch of
// numbered tasks on its threads and the thread that asks; with one
// processor it has no threads and everything runs on the asking thread.
#pragma once

#include <functional>

namespace orv {

class WorkerCrew {
 public:
  // A crew of `threads` threads in all, the asking one among them (never
  // more than the machine has processors); its threads end with it, and
  // what Qt keeps per thread (fonts realised, glyphs rendered) with them.
  explicit WorkerCrew(int threads);
  ~WorkerCrew();
  WorkerCrew(const WorkerCrew&) = delete;
  WorkerCrew& operator=(const WorkerCrew&) = delete;

  // Threads that run tasks besides the one asking.
  int Count() const;
  // Runs task(0) to task(n - 1), each once, on the crew's threads and the
  // calling thread, and returns when all have returned. Tasks are taken in
  // order of their number as threads come free. A call made from inside a
  // task runs its tasks on the calling thread alone.
  void ForEach(int n, const std::function<void(int)>& task);

  // The processors the drawing may use: every one the machine has, or as
  // many as ORVAN_THREADS says when it is set lower (1: none besides the
  // asking thread), for measuring and testing.
  static int Processors();

 private:
  struct State;
  State* state_;
};

// The crew of every processor kept for the whole run.
WorkerCrew& Workers();

}  // namespace orv
