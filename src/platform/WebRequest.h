#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/EngineSystem.h"

#ifdef __EMSCRIPTEN__
struct emscripten_fetch_t;
#endif

namespace sky {

// An HTTP(S) or file:// GET that runs in the background of the frame loop (libcurl's multi
// interface, driven without blocking once a frame; in a browser page the browser's fetch, and
// file:// read from the program's own file system). A timed routine waits for it with
//   auto r = WebRequest::Get(url);
//   co_await WaitUntil{[r] { return r->Done(); }};
// A request never reports done in the frame it was sent, so a caller always sees the text
// arrive in a later frame, whatever the scheme.
class WebRequest {
 public:
  // Bodies larger than this are refused unless the caller asks for another limit.
  static constexpr std::size_t kDefaultMaxBytes = 16u << 20;

  // Starts the transfer. Never null; a request that cannot start is done (failed) from the
  // next frame on. A body past `maxBytes` stops the transfer: the request fails, its text is
  // empty and Error() names the limit, for the caller's developer-log line.
  static std::shared_ptr<WebRequest> Get(std::string url, std::size_t maxBytes = kDefaultMaxBytes);

  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const std::string& Url() const { return url; }
  // Finished, successfully or not. Drives the transfers itself if nothing has this frame.
  bool Done();
  // Drives the transfers, blocking, until this one has finished or `seconds` of real time have
  // passed; true when it finished. For loaders that cannot wait for a later frame. A browser
  // page never blocks: there it only says whether the request has finished already.
  bool WaitFinished(double seconds);
  // The body went past the size limit.
  bool TooLarge() const { return tooLarge; }
  std::size_t MaxBytes() const { return maxBytes; }
  // Finished with a complete transfer and, for HTTP, a 2xx status.
  bool Succeeded() const { return finished && transportOk && (status == 0 || (status >= 200 && status < 300)); }
  // The HTTP status code; 0 for schemes without one (file://) and before an answer.
  long Status() const { return status; }
  // The downloaded body (also the body of an error page); empty until done.
  const std::string& Text() const { return body; }
  // Why the request failed; empty when it succeeded.
  std::string Error() const;

  // Drives every pending transfer without blocking and completes the finished ones.
  static void Poll();
  // Number of requests still transferring.
  static int PendingCount();
  // Registered with a scene, polls at the start of every frame.
  static EngineSystem& FramePoller();

  // Percent-encodes the bytes of `url` that may not stand in one (blanks, controls, non-ASCII),
  // leaving everything else, escapes already present included, as it is.
  static std::string EncodeUrl(std::string_view url);

 private:
  struct Transfer;
  friend struct Transfer;
  explicit WebRequest(std::string url, std::size_t maxBytes);
  void Finish(bool ok, long httpStatus, std::string error);
#ifdef __EMSCRIPTEN__
  static void OnFetched(emscripten_fetch_t* fetch);
  void ReadLocal();  // a file:// link, from the program's own file system
#else
  static std::size_t Append(char* data, std::size_t size, std::size_t count, void* user);
#endif
  static void Drive();

  std::string url;
  std::string body;
  std::string transportError;
  long status = 0;
  bool finished = false;
  bool transportOk = false;
  bool tooLarge = false;
  std::size_t maxBytes = kDefaultMaxBytes;
  std::uint64_t sentFrame = 0;
  std::unique_ptr<Transfer> transfer;
};

}  // namespace sky
