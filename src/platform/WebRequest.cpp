/*
 * Fetches a URL into memory, one request object for each transfer, and lets callers ask frame by
 * frame whether it has finished. Get starts the transfer and lists the request in the shared
 * `active` list; on completion the request leaves the list and Finish records the outcome that
 * Done and Error read. With libcurl nothing moves unless Drive runs, which the frame poller, Done
 * and WaitFinished see to; in a browser the fetch callback completes the request. The list and the
 * callbacks hold raw pointers, so the destructor has to withdraw a running transfer.
 */
#include "platform/WebRequest.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#else
#include <curl/curl.h>
#endif

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/Time.h"

namespace sky {

// A browser page fetches through the browser (which never blocks the page: the answer comes
// between two frames); everywhere else libcurl's multi interface runs the transfers.
#ifdef __EMSCRIPTEN__
struct WebRequest::Transfer {
  emscripten_fetch_t* fetch = nullptr;
};
#else
struct WebRequest::Transfer {
  // Null again once the transfer has ended, which tells the destructor that there is nothing left
  // to cancel.
  CURL* easy = nullptr;
  // libcurl writes here during the transfer, so the buffer has to outlive the easy handle.
  char error[CURL_ERROR_SIZE] = {};
};
#endif

namespace {

struct State {
#ifndef __EMSCRIPTEN__
  CURLM* multi = nullptr;
  bool initFailed = false;
#endif
  // Not owners: dropping the last shared_ptr to a request cancels its transfer and removes the
  // entry.
  std::vector<WebRequest*> active;
  // The largest 64-bit value, which no real frame count reaches, so the first poll is never taken
  // for a repeat.
  std::uint64_t lastPollFrame = ~std::uint64_t{0};
};

// Never destroyed: requests held in statics may be released after other statics are gone.
State& S() {
  static State* s = new State;
  return *s;
}

#ifndef __EMSCRIPTEN__
// Starts libcurl on first use. A failure of either step is remembered, so later requests fail at
// once instead of trying again.
CURLM* Multi() {
  State& s = S();
  if (!s.multi && !s.initFailed) {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) s.multi = curl_multi_init();
    s.initFailed = s.multi == nullptr;
  }
  return s.multi;
}
#endif

#ifdef __EMSCRIPTEN__
// Returns -1 for anything but a hex digit, which lets ReadLocal keep a stray '%' as plain text.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
#endif

// Moves the transfers on at the start of a frame, even when nobody calls Done.
class Poller final : public EngineSystem {
 public:
  void OnBeginFrame(Scene&) override { WebRequest::Poll(); }
};

}  // namespace

// Escapes controls, spaces, DEL and non-ASCII bytes. '%' passes unchanged, so a link that is
// already escaped is not escaped twice: "a b%20ë" in UTF-8 becomes "a%20b%20%C3%AB".
std::string WebRequest::EncodeUrl(std::string_view url) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(url.size());
  for (char ch : url) {
    // Where char is signed, a byte such as 0xC3 would be negative and index kHex out of range.
    auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c >= 0x7f) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    } else {
      out += ch;
    }
  }
  return out;
}

WebRequest::WebRequest(std::string u, std::size_t limit)
    : url(std::move(u)), maxBytes(limit), transfer(std::make_unique<Transfer>()) {}

#ifdef __EMSCRIPTEN__
// Receives both success and failure. A reply with status 404 still counts as a completed transfer
// here; Error reports the status.
void WebRequest::OnFetched(emscripten_fetch_t* fetch) {
  auto* r = static_cast<WebRequest*>(fetch->userData);
  if (r) {
    // Cleared so that the destructor does not close a fetch that is closed at the end of this
    // function.
    r->transfer->fetch = nullptr;
    std::erase(S().active, r);
    const auto bytes = static_cast<std::size_t>(fetch->numBytes);
    // The browser reads the whole body before it answers, so the limit is checked here.
    if (bytes > r->maxBytes) {
      r->tooLarge = true;
      r->Finish(false, fetch->status, "larger than the limit");
    } else {
      r->body.assign(fetch->data, bytes);
      // Status 0 is the browser's word for a transfer that failed (no answer, blocked).
      if (fetch->status == 0)
        r->Finish(false, 0, fetch->statusText[0] ? fetch->statusText : "no answer");
      else
        r->Finish(true, fetch->status, {});
    }
  }
  emscripten_fetch_close(fetch);
}

void WebRequest::ReadLocal() {
  std::string_view rest = std::string_view(url).substr(7);
  if (rest.starts_with("localhost/")) rest.remove_prefix(9);
  if (rest.empty() || rest.front() != '/') {
    Finish(false, 0, "a file link names another machine");
    return;
  }
  std::string path;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    // Two hex digits must follow: "%20" gives 2 * 16 + 0 = 32, a space, while the '%' ending
    // "/100%" stays as it is.
    if (rest[i] == '%' && i + 2 < rest.size() && HexDigit(rest[i + 1]) >= 0 && HexDigit(rest[i + 2]) >= 0) {
      path += static_cast<char>(HexDigit(rest[i + 1]) * 16 + HexDigit(rest[i + 2]));
      i += 2;
    } else {
      path += rest[i];
    }
  }
  std::error_code ec;
  // The error_code overloads report a missing file through `ec` instead of throwing.
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || !std::filesystem::is_regular_file(path, ec)) {
    Finish(false, 0, "Couldn't open file " + path);
    return;
  }
  // Checked before reading, so an oversized file never fills memory.
  if (size > maxBytes) {
    tooLarge = true;
    Finish(false, 0, "larger than the limit");
    return;
  }
  std::ifstream in(path, std::ios::binary);
  body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // A failed open sets the fail bit without the end bit; it must not pass for an empty file.
  if (!in && !in.eof()) {
    body.clear();
    Finish(false, 0, "Couldn't read file " + path);
    return;
  }
  Finish(true, 0, {});
}

WebRequest::~WebRequest() {
  if (transfer && transfer->fetch) {
    transfer->fetch->userData = nullptr;  // the answer finds no request any more
    emscripten_fetch_close(transfer->fetch);
    transfer->fetch = nullptr;
    std::erase(S().active, this);
  }
}

// Never returns null: a request that cannot start comes back already finished, with its error set.
std::shared_ptr<WebRequest> WebRequest::Get(std::string url, std::size_t maxBytes) {
  std::shared_ptr<WebRequest> r(new WebRequest(std::move(url), maxBytes));
  r->sentFrame = Time::FrameCount();
  // file:// names the program's own file system (the preloaded assets among it), read here at
  // once; the answer is still seen from the next frame on, like every other.
  if (r->url.rfind("file://", 0) == 0) {
    r->ReadLocal();
    return r;
  }
  if (r->url.rfind("http://", 0) != 0 && r->url.rfind("https://", 0) != 0) {
    r->Finish(false, 0, "only http, https and file links can be fetched");
    return r;
  }
  if (!EM_ASM_INT({ return typeof XMLHttpRequest === 'function' ? 1 : 0; })) {
    r->Finish(false, 0, "no web client here (not in a browser)");
    return r;
  }
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  // Makes the browser's answer available in fetch->data, where OnFetched copies it from.
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.onsuccess = &OnFetched;
  attr.onerror = &OnFetched;
  attr.userData = r.get();
  attr.timeoutMSecs = 60000;  // a stalled server must not keep a loader waiting for ever
  const std::string encoded = EncodeUrl(r->url);
  emscripten_fetch_t* fetch = emscripten_fetch(&attr, encoded.c_str());
  if (!fetch) {
    r->Finish(false, 0, "the browser refused the request");
    return r;
  }
  r->transfer->fetch = fetch;
  S().active.push_back(r.get());
  return r;
}

#else
// Called by libcurl with each piece of the body. Reaching the limit exactly is allowed: with a
// limit of 10 and 8 bytes stored, 2 more fit but 3 end the transfer.
std::size_t WebRequest::Append(char* data, std::size_t size, std::size_t count, void* user) {
  auto* r = static_cast<WebRequest*>(user);
  const std::size_t n = size * count;
  if (r->body.size() + n > r->maxBytes) {
    // Returning short makes libcurl stop the transfer with a write error.
    r->tooLarge = true;
    r->body.clear();
    // clear alone may keep the buffer for as long as the failed request lives.
    r->body.shrink_to_fit();
    return 0;
  }
  r->body.append(data, n);
  return n;
}

WebRequest::~WebRequest() {
  if (transfer && transfer->easy) {
    State& s = S();
    // libcurl wants the handle out of the multi before its cleanup. After both, no callback can
    // reach this object through the raw pointers set in Get.
    if (s.multi) curl_multi_remove_handle(s.multi, transfer->easy);
    curl_easy_cleanup(transfer->easy);
    transfer->easy = nullptr;
    std::erase(s.active, this);
  }
}

// File links go through libcurl here too. As in the browser build, a failed start gives a finished
// request, not null.
std::shared_ptr<WebRequest> WebRequest::Get(std::string url, std::size_t maxBytes) {
  std::shared_ptr<WebRequest> r(new WebRequest(std::move(url), maxBytes));
  r->sentFrame = Time::FrameCount();
  CURLM* multi = Multi();
  CURL* easy = multi ? curl_easy_init() : nullptr;
  if (!easy) {
    r->Finish(false, 0, "the web client could not start");
    return r;
  }
  r->transfer->easy = easy;
  const std::string encoded = EncodeUrl(r->url);
  curl_easy_setopt(easy, CURLOPT_URL, encoded.c_str());  // libcurl keeps its own copy
  // Drive finds the request again through this pointer.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, r.get());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Append);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, r.get());
  // Refused up front when the server announces a larger body; Append catches the rest.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, r->transfer->error);
  // Keeps libcurl from using signals, which act on the whole process, for its time-outs.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 15L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT, 60L);  // a stalled server must not keep a loader waiting for ever
  // Asset folders are local files or web servers; a server may redirect only to another server.
#if LIBCURL_VERSION_NUM >= 0x075500
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS | CURLPROTO_FILE));
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
  if (CURLMcode mc = curl_multi_add_handle(multi, easy); mc != CURLM_OK) {
    curl_easy_cleanup(easy);
    // Otherwise the destructor would clean up the same handle again.
    r->transfer->easy = nullptr;
    r->Finish(false, 0, curl_multi_strerror(mc));
    return r;
  }
  S().active.push_back(r.get());
  return r;
}

#endif

// Records the outcome; callers set `body` and `tooLarge` beforehand. `ok` says that the transfer
// completed, not that the HTTP status is a good one.
void WebRequest::Finish(bool ok, long httpStatus, std::string error) {
  finished = true;
  transportOk = ok;
  status = httpStatus;
  transportError = std::move(error);
}

// The order matters: an oversized body also ends as a failed transfer, so the limit is tested
// first to give the clearer text. Empty means success.
std::string WebRequest::Error() const {
  if (!finished) return "not finished";
  if (tooLarge) return "larger than the limit of " + std::to_string(maxBytes) + " bytes";
  if (!transportOk) return transportError.empty() ? "transfer failed" : transportError;
  if (!Succeeded()) return "HTTP status " + std::to_string(status);
  return {};
}

// False throughout the frame of the Get, even if the request has already finished: one sent in
// frame 7 can be done in frame 8 at the earliest. Later, only the first unfinished request asked
// in a frame polls, and only if the poller has not.
bool WebRequest::Done() {
  const std::uint64_t frame = Time::FrameCount();
  if (frame == sentFrame) return false;
  if (!finished && S().lastPollFrame != frame) Poll();
  return finished;
}

#ifdef __EMSCRIPTEN__
bool WebRequest::WaitFinished(double) {
  // Nothing may block a page: its answers come between frames, never inside one.
  return finished;
}

#else
// Drives all active transfers, so other requests may finish meanwhile. Drive runs at least once
// for an unfinished request, even with 0 seconds. It ignores the sending frame, so it can return
// true while Done still says false.
bool WebRequest::WaitFinished(double seconds) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() +
                        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  while (!finished) {
    Drive();
    if (finished || Clock::now() >= deadline) break;
    // Sleeps until there is network activity, for 50 ms at most, so the deadline can be overrun by
    // about that much.
    if (CURLM* multi = S().multi) curl_multi_poll(multi, nullptr, 0, 50, nullptr);
  }
  return finished;
}

#endif

void WebRequest::Poll() {
  // Noted before driving, so Done does not drive again in this frame.
  S().lastPollFrame = Time::FrameCount();
  Drive();
}

#ifdef __EMSCRIPTEN__
void WebRequest::Drive() {}  // the browser completes its fetches itself
#else
// Lets libcurl do what it can without blocking, then finishes each transfer it reports as ended.
void WebRequest::Drive() {
  State& s = S();
  if (!s.multi || s.active.empty()) return;
  int running = 0;
  curl_multi_perform(s.multi, &running);
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(s.multi, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    CURL* easy = msg->easy_handle;
    // Copied now, because the message is no longer valid once the handle is removed below.
    const CURLcode result = msg->data.result;
    WebRequest* r = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&r));
    long code = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    curl_multi_remove_handle(s.multi, easy);
    curl_easy_cleanup(easy);
    if (!r) continue;
    r->transfer->easy = nullptr;
    std::erase(s.active, r);
    std::string error;
    // When the server announces too large a body, libcurl stops before Append sees any of it, so
    // the flag is set here.
    if (result == CURLE_FILESIZE_EXCEEDED) r->tooLarge = true;
    if (r->tooLarge) r->body.clear();
    // The buffer has the more precise text, but libcurl may leave it empty.
    if (result != CURLE_OK) error = r->transfer->error[0] ? r->transfer->error : curl_easy_strerror(result);
    r->Finish(result == CURLE_OK, code, std::move(error));
  }
}

#endif

// Counts transfers under way; finished requests and those that never started are not in the list.
int WebRequest::PendingCount() { return static_cast<int>(S().active.size()); }

// The poller is a static that lives until the program ends; callers must not delete it.
EngineSystem& WebRequest::FramePoller() {
  static Poller poller;
  return poller;
}

}  // namespace sky
