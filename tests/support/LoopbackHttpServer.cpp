/*
 * Serves one canned reply over loopback TCP. The constructor opens the listener and starts a
 * worker thread, which takes clients one at a time: read the request headers, send the reply,
 * close. The destructor ends the loop by shutting the listener down, then joins the thread.
 */
#include "support/LoopbackHttpServer.h"

#ifdef SKYLOOM_LOOPBACK_HTTP

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace sky::test {

namespace {
#ifdef _WIN32
using Socket = SOCKET;
void CloseSocket(Socket s) { ::closesocket(s); }
constexpr int kNoSignal = 0;  // Winsock raises no signal on a closed peer
constexpr int kShutBoth = SD_BOTH;
// Winsock counts its users; one per server keeps it up while any runs.
struct Winsock {
  Winsock() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
  }
  ~Winsock() { WSACleanup(); }
};
#else
using Socket = int;
void CloseSocket(Socket s) { ::close(s); }
constexpr int kNoSignal = MSG_NOSIGNAL;  // a client that hangs up early must not raise SIGPIPE
constexpr int kShutBoth = SHUT_RDWR;
struct Winsock {};
#endif
// Cast to Winsock's unsigned SOCKET, -1 becomes INVALID_SOCKET, so one test fits both platforms.
constexpr std::intptr_t kNone = -1;

Socket Of(std::intptr_t s) { return static_cast<Socket>(s); }
}  // namespace

LoopbackHttpServer::LoopbackHttpServer(std::string response) : reply(std::move(response)) {
  // Static, so Winsock starts with the first server and stays up until the process exits.
  [[maybe_unused]] static Winsock winsock;
  const Socket s = ::socket(AF_INET, SOCK_STREAM, 0);
  if (s == Of(kNone)) return;
  listener = static_cast<std::intptr_t>(s);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof(addr);
  // Port 0 in addr lets the system pick a free port; getsockname writes it back. On failure port
  // stays 0 and no thread starts.
  if (::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(s, 16) != 0 ||
      ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    return;
  port = ntohs(addr.sin_port);
  worker = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  stop = true;
  if (listener != kNone) {
    ::shutdown(Of(listener), kShutBoth);  // wakes the blocked accept
    CloseSocket(Of(listener));
  }
  if (worker.joinable()) worker.join();
}

void LoopbackHttpServer::Serve() {
  while (!stop) {
    const Socket client = ::accept(Of(listener), nullptr, nullptr);
    if (client == Of(kNone)) return;
    char buffer[4096];
    std::string request;
    // The blank line may arrive split over two reads, so the whole text so far is searched.
    while (request.find("\r\n\r\n") == std::string::npos) {
      const auto n = ::recv(client, buffer, sizeof(buffer), 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<std::size_t>(n));
    }
    // send may take only part: with 60 of 100 bytes sent, the next call offers the last 40.
    for (std::size_t sent = 0; sent < reply.size();) {
      const auto n = ::send(client, reply.data() + sent, static_cast<int>(reply.size() - sent), kNoSignal);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    CloseSocket(client);
  }
}

}  // namespace sky::test

#endif
