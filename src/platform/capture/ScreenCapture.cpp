#include "platform/capture/ScreenCapture.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/DevLog.h"
#include "platform/QuitSignals.h"
#include "platform/RegularFile.h"
#include "platform/Screen.h"
#include "platform/WebPage.h"
#include "platform/capture/NullCaptureBackend.h"
#include "platform/capture/PngCodec.h"

namespace sky {

namespace {
// A read-back in flight is taken once the backend says it is done, or after this many frames
// whatever it says (the take then waits).
constexpr int kMaxFramesInFlight = 3;

using Naming = ScreenCapture::Naming;

struct Job {
  std::uint64_t id;
  std::string path;
  Naming naming;
  FrameBytes frame;
};
struct Result {
  std::uint64_t id;
  std::string path;
  bool ok;
  std::string error;
};

// One thread that converts, encodes and writes screenshots, so the frame never waits for the
// disk. It reports back through a queue that the main thread empties; it never logs by itself.
// On the worker: the PNG under its name, or under the first free one (reported in r.path).
bool Write(const Job& job, const std::vector<std::uint8_t>& png, Result& r) {
  const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
  if (job.naming == Naming::Replace) return RegularFile::Replace(job.path, bytes, r.error);
  std::string stem = job.path, ext;
  const std::size_t dot = stem.rfind('.');
  if (dot != std::string::npos && stem.find_first_of("/\\", dot) == std::string::npos) {
    ext = stem.substr(dot);
    stem.resize(dot);
  }
  std::string written = RegularFile::CreateFirstFree(
      [&](int n) { return RegularFile::Numbered(stem, "_", n, ext); }, [&](int) { return bytes; }, r.error);
  if (written.empty()) return false;
  r.path = std::move(written);
  return true;
}

class Worker {
 public:
  ~Worker() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    if (!thread.joinable()) return;
    // A write stuck on its file must not keep a quitting game alive.
    if (QuitSignals::Pending() && Busy() > 0) {
      thread.detach();
      return;
    }
    thread.join();
  }

  void Push(Job job) {
#ifdef __EMSCRIPTEN__
    jobs.push_back(std::move(job));
    ++busy;
    RunPending();
#else
    {
      std::lock_guard lock(mutex);
      jobs.push_back(std::move(job));
      ++busy;
      if (!thread.joinable()) thread = std::thread([this] { Loop(); });
    }
    wake.notify_all();
#endif
  }

  void TakeResults(std::vector<Result>& out) {
#ifdef __EMSCRIPTEN__
    RunPending();
#endif
    std::lock_guard lock(mutex);
    while (!results.empty()) {
      out.push_back(std::move(results.front()));
      results.pop_front();
    }
  }

  int Busy() {
    std::lock_guard lock(mutex);
    return busy;
  }

  void Hold(bool on) {
    {
      std::lock_guard lock(mutex);
      held = on;
    }
    wake.notify_all();
#ifdef __EMSCRIPTEN__
    RunPending();
#endif
  }

  // False when the worker was still busy after `seconds`.
  bool WaitIdle(double seconds) {
#ifdef __EMSCRIPTEN__
    (void)seconds;  // nothing runs meanwhile that waiting could wait for
    RunPending();
    return busy == 0;
#endif
    std::unique_lock lock(mutex);
    // Waits in short steps so a quit signal is noticed while a write is stuck.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (busy != 0 && !QuitSignals::Pending() && std::chrono::steady_clock::now() < until)
      idle.wait_for(lock, std::chrono::milliseconds(20));
    return busy == 0;
  }

  // A buffer a finished job left behind, so a 1080p read-back need not allocate every time.
  std::vector<std::uint8_t> SpareBuffer() {
    std::lock_guard lock(mutex);
    if (spare.empty()) return {};
    std::vector<std::uint8_t> b = std::move(spare.back());
    spare.pop_back();
    return b;
  }

 private:
#ifdef __EMSCRIPTEN__
  // A page has no threads to spare (they need cross-origin isolation): the PNGs are made on the
  // main thread, between two frames.
  void RunPending() {
    while (!held && !jobs.empty()) {
      Job job = std::move(jobs.front());
      jobs.pop_front();
      results.push_back(Encode(job, png, image));
      if (spare.size() < 2) spare.push_back(std::move(job.frame.bytes));
      --busy;
    }
  }
#endif

  static Result Encode(Job& job, std::vector<std::uint8_t>& png, RgbImage& image) {
    Result r{job.id, job.path, false, {}};
    if (!job.frame.ToRgb(image)) {
      r.error = "the read-back was short";
    } else if (!PngCodec::Encode(image, png, &r.error)) {
      r.error = "PNG encoding failed: " + r.error;
    } else {
      r.ok = Write(job, png, r);
    }
    return r;
  }

  void Loop() {
    std::vector<std::uint8_t> png;
    RgbImage image;
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return stopping || (!jobs.empty() && !held); });
        if (jobs.empty()) return;  // stopping with nothing left to write
        job = std::move(jobs.front());
        jobs.pop_front();
      }
      Result r = Encode(job, png, image);
      {
        std::lock_guard lock(mutex);
        results.push_back(std::move(r));
        if (spare.size() < 2) spare.push_back(std::move(job.frame.bytes));
        --busy;
      }
      idle.notify_all();
    }
  }

  std::mutex mutex;
  std::condition_variable wake, idle;
  std::deque<Job> jobs;
  std::deque<Result> results;
  std::vector<std::vector<std::uint8_t>> spare;
#ifdef __EMSCRIPTEN__
  std::vector<std::uint8_t> png;  // kept for the next capture
  RgbImage image;
#endif
  int busy = 0;
  bool stopping = false;
  bool held = false;
  std::thread thread;
};

struct Request {
  std::uint64_t id;
  std::string path;
  Naming naming;
};
struct Reading {
  std::uint64_t id;
  std::string path;
  Naming naming;
  std::uint32_t ticket;
  CaptureBackend* backend;
  int frames;  // end-of-frame points passed since the read-back started
};

struct State {
  State() : worker(std::make_unique<Worker>()) {}
  ~State() {
    // A worker stuck in the file system must not hold the process at exit: it is left to run
    // (and leak) rather than joined.
    if (!worker->WaitIdle(2.0)) (void)worker.release();
  }
  NullCaptureBackend nullBackend;
  CaptureBackend* backend = nullptr;
  std::vector<Request> requests;  // waiting for the end of the frame
  std::vector<Reading> reading;   // read-backs in flight
  std::vector<std::pair<std::uint64_t, ScreenCapture::Done>> callbacks;
  std::vector<Result> finished;
  std::uint64_t nextId = 1;
  std::unique_ptr<Worker> worker;  // last: stopped before the rest goes
};
State& S() {
  static State s;
  return s;
}

void Finish(const Result& r) {
  if (!r.ok) DevLog::Write("Screen capture: could not write " + DevLog::Quoted(r.path) + ": " + r.error);
  // In a page the picture is of no use inside the game's file system alone.
  if (r.ok && WebPage::Available()) WebPage::OfferDownload(r.path);
  auto& cbs = S().callbacks;
  for (std::size_t i = 0; i < cbs.size(); ++i) {
    if (cbs[i].first != r.id) continue;
    ScreenCapture::Done done = std::move(cbs[i].second);
    cbs.erase(cbs.begin() + static_cast<std::ptrdiff_t>(i));
    if (done) done(r.ok, r.path);
    return;
  }
}

// Hands read-backs over to the worker: the ready ones, the old ones, or (force) all.
void TakeReadBacks(bool force) {
  State& s = S();
  for (std::size_t i = 0; i < s.reading.size();) {
    Reading& r = s.reading[i];
    if (!force && r.frames < kMaxFramesInFlight && !r.backend->Ready(r.ticket)) {
      ++i;
      continue;
    }
    Job job{r.id, std::move(r.path), r.naming, {}};
    job.frame.bytes = s.worker->SpareBuffer();
    if (r.backend->Take(r.ticket, job.frame))
      s.worker->Push(std::move(job));
    else
      s.finished.push_back({job.id, job.path, false, "the screen could not be read"});
    s.reading.erase(s.reading.begin() + static_cast<std::ptrdiff_t>(i));
  }
}
}  // namespace

void ScreenCapture::HoldWritesForTests(bool hold) { S().worker->Hold(hold); }

void ScreenCapture::SetBackend(CaptureBackend* backend) {
  if (backend != S().backend) TakeReadBacks(true);  // tickets belong to the backend that gave them
  S().backend = backend;
}
CaptureBackend& ScreenCapture::Backend() { return S().backend ? *S().backend : S().nullBackend; }

bool ScreenCapture::ReadPixels(int x, int y, int width, int height, RgbImage& out) {
  if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > Screen::Width() || y + height > Screen::Height()) {
    DevLog::Write("Screen capture: rectangle " + std::to_string(x) + "," + std::to_string(y) + " " +
                  std::to_string(width) + "x" + std::to_string(height) + " is not inside the " +
                  std::to_string(Screen::Width()) + "x" + std::to_string(Screen::Height()) + " screen");
    out.Resize(0, 0);
    return false;
  }
  return Backend().ReadPixels(x, y, width, height, out);
}

bool ScreenCapture::ReadScreen(RgbImage& out) { return ReadPixels(0, 0, Screen::Width(), Screen::Height(), out); }

bool ScreenCapture::CaptureScreenshot(const std::string& path, Done done, Naming naming) {
  if (path.empty()) {
    DevLog::Write("Screen capture: no file name given");
    return false;
  }
  std::uint64_t id = S().nextId++;
  S().requests.push_back({id, path, naming});
  if (done) S().callbacks.emplace_back(id, std::move(done));
  return true;
}

int ScreenCapture::PendingCount() {
  return static_cast<int>(S().requests.size() + S().reading.size()) + S().worker->Busy();
}

void ScreenCapture::ProcessEndOfFrame() {
  State& s = S();
  for (Reading& r : s.reading) ++r.frames;
  TakeReadBacks(false);
  if (s.requests.empty()) return;
  std::vector<Request> requests;
  requests.swap(s.requests);
  CaptureBackend& backend = Backend();
  const int w = Screen::Width(), h = Screen::Height();
  for (Request& r : requests) {
    std::uint32_t ticket = w > 0 && h > 0 ? backend.StartRead(0, 0, w, h) : 0;
    if (ticket == 0) {
      s.finished.push_back({r.id, std::move(r.path), false, "the screen could not be read"});
      continue;
    }
    s.reading.push_back({r.id, std::move(r.path), r.naming, ticket, &backend, 0});
  }
  TakeReadBacks(false);  // a backend that reads at once is done already
}

void ScreenCapture::DeliverResults() {
  State& s = S();
  s.worker->TakeResults(s.finished);
  if (s.finished.empty()) return;
  std::vector<Result> done;
  done.swap(s.finished);
  for (const Result& r : done) Finish(r);
}

bool ScreenCapture::WaitForWrites(double maxSeconds) {
  return S().worker->Busy() == 0 || S().worker->WaitIdle(maxSeconds);
}

bool ScreenCapture::Flush(double maxSeconds) {
  TakeReadBacks(true);
  bool idle = S().worker->WaitIdle(maxSeconds);
  if (!idle)
    DevLog::Write("Screen capture: " + std::to_string(S().worker->Busy()) +
                  " screenshot(s) still being written; going on without waiting for them");
  DeliverResults();
  return idle;
}

}  // namespace sky
