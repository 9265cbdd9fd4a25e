// The crews of threads the drawing shares its work with: every task runs
// once, the calling thread's own work runs beside the crew's, and a crew of
// Qt's pool threads leaves the pool as it found it.
#include <gtest/gtest.h>

#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <mutex>
#include <set>
#include <vector>

#include "platform/workers.h"

namespace orv {
namespace {

TEST(WorkerCrew, EveryTaskRunsOnce) {
  WorkerCrew crew(4);
  std::vector<std::atomic<int>> runs(500);
  crew.ForEach(static_cast<int>(runs.size()), [&](int i) { runs[static_cast<std::size_t>(i)].fetch_add(1); });
  for (const auto& r : runs) EXPECT_EQ(r.load(), 1);
}

// The calling thread runs its own work while the crew takes the tasks, then
// takes those left; a crew asked from inside its own work runs there alone.
TEST(WorkerCrew, OwnWorkRunsOnTheCallingThreadBesideTheTasks) {
  WorkerCrew crew(4);
  const QThread* caller = QThread::currentThread();
  std::atomic<int> tasks{0};
  bool ownOnCaller = false, nestedOnCaller = true;
  crew.ForEachBeside(
      64, [&](int) { tasks.fetch_add(1); },
      [&] {
        ownOnCaller = QThread::currentThread() == caller;
        crew.ForEach(8, [&](int) { nestedOnCaller = nestedOnCaller && QThread::currentThread() == caller; });
      });
  EXPECT_TRUE(ownOnCaller);
  EXPECT_TRUE(nestedOnCaller);
  EXPECT_EQ(tasks.load(), 64);
  // No tasks: the own work alone.
  bool own = false;
  crew.ForEachBeside(0, [](int) {}, [&] { own = true; });
  EXPECT_TRUE(own);
}

// What a thread kept, counted as it goes.
std::atomic<int> keptGone{0};
struct Kept {
  bool used = false;
  ~Kept() {
    if (used) keptGone.fetch_add(1);
  }
};
thread_local Kept kept;

// A crew of Qt's pool threads runs every task; once it is gone its threads
// have ended (with what they kept) and the pool keeps its expiry.
TEST(WorkerCrew, ACrewFromQtsPoolEndsItsThreadsWithIt) {
  QThreadPool* pool = QThreadPool::globalInstance();
  const int expiry = pool->expiryTimeout();
  const QThread* caller = QThread::currentThread();
  std::mutex mutex;
  std::set<const QThread*> others;
  keptGone = 0;
  int threads = 0;
  {
    WorkerCrew crew(4, WorkerCrew::FromQtPool{});
    threads = crew.Count();
    EXPECT_LE(threads, 3);
    std::vector<std::atomic<int>> runs(200);
    crew.ForEach(static_cast<int>(runs.size()), [&](int i) {
      runs[static_cast<std::size_t>(i)].fetch_add(1);
      QThread::usleep(200);
      if (QThread::currentThread() == caller) return;
      kept.used = true;
      std::lock_guard<std::mutex> lock(mutex);
      others.insert(QThread::currentThread());
    });
    for (const auto& r : runs) EXPECT_EQ(r.load(), 1);
  }
  // (With one processor, or no free pool thread, the caller ran them all.)
  if (threads > 0) EXPECT_FALSE(others.empty());
  EXPECT_EQ(keptGone.load(), static_cast<int>(others.size()));
  EXPECT_EQ(pool->expiryTimeout(), expiry);
}

}  // namespace
}  // namespace orv
