#include "platform/workers.h"

#include <QCoreApplication>
#include <QThread>
#include <QRunnable>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orv {

namespace {
thread_local bool insideTask = false;

// The threads of Qt's pool that served a crew, counted as they end (with
// them goes what Qt and the drawing kept in each: fonts, glyphs).
struct Endings {
  std::mutex mutex;
  std::condition_variable ended;
  int count = 0;
  void Ended() {
    std::lock_guard<std::mutex> lock(mutex);
    ++count;
    ended.notify_all();
  }
};
// A pool thread's watch over its end, for the crew it served last.
struct EndingWatch {
  std::shared_ptr<Endings> endings;
  void Serve(std::shared_ptr<Endings> crew) {
    // Serving another crew, it is done with the one before.
    if (endings) endings->Ended();
    endings = std::move(crew);
  }
  ~EndingWatch() {
    if (endings) endings->Ended();
  }
};
thread_local EndingWatch endingWatch;

std::atomic<unsigned> poolHandover{0};

// How long a crew of pool threads waits for them to end.
constexpr int kPoolEndingMs = 2000;
}  // namespace

// The threads wait for a batch (a task, its count and the next number to
// take); the caller takes numbers too and waits until every thread that
// joined the batch has left it. The batch is handed over under the mutex,
// so what the caller wrote before is seen by the tasks and what the tasks
// wrote is seen by the caller after.
struct WorkerCrew::State {
  std::mutex mutex;
  std::condition_variable wake, done;
  const std::function<void(int)>* task = nullptr;
  int count = 0;
  std::atomic<int> next{0};
  std::uint64_t batch = 0;
  int busy = 0;  // threads inside the batch
  bool stopping = false;
  int ended = 0;  // threads that have left for good
  std::vector<std::unique_ptr<QThread>> threads;
  int pooled = 0;  // threads of Qt's pool
  std::shared_ptr<Endings> endings;  // theirs
  int Threads() const { return static_cast<int>(threads.size()) + pooled; }
  std::mutex forEach;  // one batch at a time

  void Take(const std::function<void(int)>& f, int n) {
    insideTask = true;
    for (int i; (i = next.fetch_add(1, std::memory_order_relaxed)) < n;) f(i);
    insideTask = false;
  }

  void Run() {
    std::unique_lock<std::mutex> lock(mutex);
    // From the crew's first batch on: a thread that starts late joins the
    // batch under way.
    std::uint64_t seen = 0;
    for (;;) {
      wake.wait(lock, [&] { return stopping || batch != seen; });
      if (stopping) {
        // The last this thread does with the state: say so under the lock,
        // so that the state may go once the crew has heard it.
        ++ended;
        done.notify_all();
        return;
      }
      seen = batch;
      if (!task) continue;  // woke after the batch was over
      const std::function<void(int)>* f = task;
      const int n = count;
      ++busy;
      lock.unlock();
      Take(*f, n);
      lock.lock();
      if (--busy == 0) done.notify_all();
    }
  }

  void Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    {
      std::unique_lock<std::mutex> lock(mutex);
      done.wait(lock, [&] { return ended == Threads(); });
    }
    for (auto& t : threads) t->wait();
    threads.clear();
  }
};

WorkerCrew& Workers() {
  // Never destroyed: the threads are stopped with the application (its
  // post routine), before the fonts and images they used go.
  static WorkerCrew* crew = [] {
    auto* c = new WorkerCrew(WorkerCrew::Processors());
    if (QCoreApplication::instance() && c->Count() > 0) qAddPostRoutine([] { Workers().~WorkerCrew(); });
    return c;
  }();
  return *crew;
}

int WorkerCrew::Processors() {
  static const int processors = [] {
    int n = std::max(1, QThread::idealThreadCount());
    if (const char* cap = std::getenv("ORVAN_THREADS"); cap && *cap) n = std::clamp(std::atoi(cap), 1, n);
    return n;
  }();
  return processors;
}

WorkerCrew::WorkerCrew(int threads) : state_(new State) {
  threads = std::min(threads, Processors());
  for (int i = 1; i < threads; ++i) {
    std::unique_ptr<QThread> t(QThread::create([this] { state_->Run(); }));
    t->setObjectName(QStringLiteral("orvan worker %1").arg(i));
    t->start();
    state_->threads.push_back(std::move(t));
  }
}

WorkerCrew::WorkerCrew(int threads, FromQtPool) : state_(new State) {
  threads = std::min(threads, Processors());
  QThreadPool* pool = QThreadPool::globalInstance();
  state_->endings = std::make_shared<Endings>();
  for (int i = 1; i < threads && pool; ++i) {
    State* state = state_;
    std::shared_ptr<Endings> endings = state_->endings;
    QRunnable* task = QRunnable::create([state, endings] {
      poolHandover.load(std::memory_order_acquire);
      endingWatch.Serve(endings);
      state->Run();
    });
    // The pool hands the task to its thread under locks of its own, which
    // ThreadSanitizer does not see; this release, once the task is made,
    // and the acquire that opens it show it that the task was made before
    // the thread reads it.
    poolHandover.fetch_add(1, std::memory_order_release);
    if (!pool->tryStart(task)) {
      delete task;  // not taken: still ours
      break;
    }
    ++state_->pooled;
  }
}

WorkerCrew::~WorkerCrew() {
  if (!state_) return;
  if (state_->pooled > 0) {
    // The pool threads end as soon as they are idle, and the crew waits
    // for that: what they kept goes now, as a crew's own threads' does.
    QThreadPool* pool = QThreadPool::globalInstance();
    const int expiry = pool->expiryTimeout();
    pool->setExpiryTimeout(0);
    state_->Stop();
    {
      Endings& e = *state_->endings;
      std::unique_lock<std::mutex> lock(e.mutex);
      e.ended.wait_for(lock, std::chrono::milliseconds(kPoolEndingMs), [&] { return e.count >= state_->pooled; });
    }
    pool->setExpiryTimeout(expiry);
    delete state_;
    state_ = nullptr;
    return;
  }
  state_->Stop();
  delete state_;
  state_ = nullptr;
}

int WorkerCrew::Count() const { return state_ ? state_->Threads() : 0; }

void WorkerCrew::ForEach(int n, const std::function<void(int)>& task) { ForEachBeside(n, task, nullptr); }

void WorkerCrew::ForEachBeside(int n, const std::function<void(int)>& task, const std::function<void()>& own) {
  auto ownFirst = [&] {
    if (!own) return;
    const bool was = insideTask;
    insideTask = true;
    own();
    insideTask = was;
  };
  if (n <= 0) {
    ownFirst();
    return;
  }
  if (insideTask || !state_ || state_->Threads() == 0 || (n == 1 && !own)) {
    ownFirst();
    for (int i = 0; i < n; ++i) task(i);
    return;
  }
  std::lock_guard<std::mutex> one(state_->forEach);
  State& s = *state_;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.stopping) {
      ownFirst();
      for (int i = 0; i < n; ++i) task(i);
      return;
    }
    s.task = &task;
    s.count = n;
    s.next.store(0, std::memory_order_relaxed);
    ++s.batch;
  }
  s.wake.notify_all();
  ownFirst();
  s.Take(task, n);
  std::unique_lock<std::mutex> lock(s.mutex);
  // Threads that woke late find no number left and leave at once; once
  // none is inside, the batch is over (a thread waking after this sees the
  // next batch or none).
  s.done.wait(lock, [&] { return s.busy == 0; });
  s.task = nullptr;
  s.count = 0;
}

}  // namespace orv
