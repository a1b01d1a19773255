#pragma once
// Answers every request on a loopback port with one fixed HTTP response, until destroyed.
// BSD sockets or Winsock, and threads (not in a WebAssembly build); tests check
// SKYLOOM_LOOPBACK_HTTP.
#if (defined(__unix__) || defined(__APPLE__) || defined(_WIN32)) && !defined(__EMSCRIPTEN__)
#define SKYLOOM_LOOPBACK_HTTP 1

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace sky::test {

class LoopbackHttpServer {
 public:
  explicit LoopbackHttpServer(std::string response);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int Port() const { return port; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

  // A 200 response; without `withLength` the body ends when the connection closes.
  static std::string Ok(const std::string& body, bool withLength = true) {
    std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n";
    if (withLength) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return head + "\r\n" + body;
  }

 private:
  void Serve();
  std::string reply;
  std::intptr_t listener = -1;  // a socket descriptor, or Winsock's SOCKET; -1 for none
  int port = 0;
  std::atomic<bool> stop{false};
  std::thread worker;
};

}  // namespace sky::test
#endif
