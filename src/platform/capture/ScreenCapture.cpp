#include "platform/capture/ScreenCapture.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/DevLog.h"
#include "platform/QuitSignals.h"
#include "platform/Screen.h"
#include "platform/capture/NullCaptureBackend.h"
#include "platform/capture/PngCodec.h"

namespace sky {

namespace {
struct Job {
  std::uint64_t id;
  std::string path;
  RgbImage image;
};
struct Result {
  std::uint64_t id;
  std::string path;
  bool ok;
  std::string error;
};

// One thread that encodes and writes screenshots, so the frame never waits for the disk.
// It reports back through a queue that the main thread empties; it never logs by itself.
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
    {
      std::lock_guard lock(mutex);
      jobs.push_back(std::move(job));
      ++busy;
      if (!thread.joinable()) thread = std::thread([this] { Loop(); });
    }
    wake.notify_all();
  }

  void TakeResults(std::vector<Result>& out) {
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

  void WaitIdle() {
    std::unique_lock lock(mutex);
    // Waits in short steps so a quit signal is noticed while a write is stuck.
    while (busy != 0 && !QuitSignals::Pending()) idle.wait_for(lock, std::chrono::milliseconds(20));
  }

 private:
  void Loop() {
    std::vector<std::uint8_t> png;
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return stopping || !jobs.empty(); });
        if (jobs.empty()) return;  // stopping with nothing left to write
        job = std::move(jobs.front());
        jobs.pop_front();
      }
      Result r{job.id, job.path, false, {}};
      if (!PngCodec::Encode(job.image, png, &r.error)) {
        r.error = "PNG encoding failed: " + r.error;
      } else if (std::FILE* f = std::fopen(job.path.c_str(), "wb")) {
        bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
        bool closed = std::fclose(f) == 0;
        r.ok = written && closed;
        if (!r.ok) r.error = "write failed";
      } else {
        r.error = "cannot open the file for writing";
      }
      {
        std::lock_guard lock(mutex);
        results.push_back(std::move(r));
        --busy;
      }
      idle.notify_all();
    }
  }

  std::mutex mutex;
  std::condition_variable wake, idle;
  std::deque<Job> jobs;
  std::deque<Result> results;
  int busy = 0;
  bool stopping = false;
  std::thread thread;
};

struct Request {
  std::uint64_t id;
  std::string path;
};

struct State {
  NullCaptureBackend nullBackend;
  CaptureBackend* backend = nullptr;
  std::vector<Request> requests;                                // waiting for the end of the frame
  std::vector<std::pair<std::uint64_t, ScreenCapture::Done>> callbacks;
  std::vector<Result> finished;
  std::uint64_t nextId = 1;
  Worker worker;  // last: joined before the rest goes
};
State& S() {
  static State s;
  return s;
}

void Finish(const Result& r) {
  if (!r.ok) DevLog::Write("Screen capture: could not write '" + r.path + "': " + r.error);
  auto& cbs = S().callbacks;
  for (std::size_t i = 0; i < cbs.size(); ++i) {
    if (cbs[i].first != r.id) continue;
    ScreenCapture::Done done = std::move(cbs[i].second);
    cbs.erase(cbs.begin() + static_cast<std::ptrdiff_t>(i));
    if (done) done(r.ok, r.path);
    return;
  }
}
}  // namespace

void ScreenCapture::SetBackend(CaptureBackend* backend) { S().backend = backend; }
CaptureBackend& ScreenCapture::Backend() { return S().backend ? *S().backend : S().nullBackend; }

bool ScreenCapture::ReadPixels(int x, int y, int width, int height, RgbImage& out) {
  if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > Screen::Width() || y + height > Screen::Height()) {
    DevLog::Write("Screen capture: rectangle " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) +
                  "x" + std::to_string(height) + " is not inside the " + std::to_string(Screen::Width()) + "x" +
                  std::to_string(Screen::Height()) + " screen");
    out.Resize(0, 0);
    return false;
  }
  return Backend().ReadPixels(x, y, width, height, out);
}

bool ScreenCapture::ReadScreen(RgbImage& out) { return ReadPixels(0, 0, Screen::Width(), Screen::Height(), out); }

bool ScreenCapture::CaptureScreenshot(const std::string& path, Done done) {
  if (path.empty()) {
    DevLog::Write("Screen capture: no file name given");
    return false;
  }
  std::uint64_t id = S().nextId++;
  S().requests.push_back({id, path});
  if (done) S().callbacks.emplace_back(id, std::move(done));
  return true;
}

int ScreenCapture::PendingCount() { return static_cast<int>(S().requests.size()) + S().worker.Busy(); }

void ScreenCapture::ProcessEndOfFrame() {
  State& s = S();
  if (s.requests.empty()) return;
  std::vector<Request> requests;
  requests.swap(s.requests);
  for (Request& r : requests) {
    Job job{r.id, std::move(r.path), {}};
    if (!ReadScreen(job.image)) {
      s.finished.push_back({job.id, job.path, false, "the screen could not be read"});
      continue;
    }
    s.worker.Push(std::move(job));
  }
}

void ScreenCapture::DeliverResults() {
  State& s = S();
  s.worker.TakeResults(s.finished);
  if (s.finished.empty()) return;
  std::vector<Result> done;
  done.swap(s.finished);
  for (const Result& r : done) Finish(r);
}

void ScreenCapture::Flush() {
  S().worker.WaitIdle();
  DeliverResults();
}

}  // namespace sky
