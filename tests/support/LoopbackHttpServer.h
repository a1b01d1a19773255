#pragma once
// Answers every request on a loopback port with one fixed HTTP response, until destroyed.
// Only where BSD sockets and threads exist (not in a WebAssembly build); tests check
// SKYLOOM_LOOPBACK_HTTP.
#if (defined(__unix__) || defined(__APPLE__)) && !defined(__EMSCRIPTEN__)
#define SKYLOOM_LOOPBACK_HTTP 1
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace sky::test {

class LoopbackHttpServer {
 public:
  explicit LoopbackHttpServer(std::string response) : reply(std::move(response)) {
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        ::listen(listener, 16) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      return;
    port = ntohs(addr.sin_port);
    worker = std::thread([this] { Serve(); });
  }
  ~LoopbackHttpServer() {
    stop = true;
    if (listener >= 0) {
      ::shutdown(listener, SHUT_RDWR);  // wakes the blocked accept
      ::close(listener);
    }
    if (worker.joinable()) worker.join();
  }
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
  void Serve() {
    while (!stop) {
      int client = ::accept(listener, nullptr, nullptr);
      if (client < 0) return;
      char buffer[4096];
      std::string request;
      while (request.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
      }
      // A client that hangs up early must not end the test process with SIGPIPE.
      for (std::size_t sent = 0; sent < reply.size();) {
        ssize_t n = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
      }
      ::close(client);
    }
  }
  std::string reply;
  int listener = -1;
  int port = 0;
  std::atomic<bool> stop{false};
  std::thread worker;
};

}  // namespace sky::test
#endif
