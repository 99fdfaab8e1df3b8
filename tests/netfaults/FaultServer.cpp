/*
 * Plays an HTTP server on loopback that misbehaves in one chosen way. For most faults the
 * constructor starts an accept thread, which gives each connection a thread of its own; Serve then
 * reads the request, acts out the fault and shuts the connection down. Refused and BlackHole do
 * their work in the constructor alone and never accept. The serving threads wait in short ticks
 * and look at the stop flag between them, which is what lets the destructor join them all.
 */
#include "netfaults/FaultServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace capshot::test {

namespace {

// The longest a serving thread waits in one poll, sleep or blocked send before it looks at the
// stop flag again, so it also bounds how long stopping takes.
constexpr int kTickMs = 50;
// 64 MiB, which is 1024 of the 64 KiB chunks that Serve sends.
constexpr size_t kOversizedBytes = 64u << 20;

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  return address;
}

// Binding loopback to a free port does not fail on a working machine; if it does, the tests would all
// talk to port 0, so stop here with the reason.
void BindOrStop(int fd, sockaddr_in address) {
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) return;
  std::perror("FaultServer: cannot bind a loopback port");
  std::abort();
}

// After a bind to port 0 the kernel has picked the port, and getsockname is how to learn it.
int BoundPort(int fd) {
  sockaddr_in address{};
  socklen_t length = sizeof(address);
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return -1;
  return ntohs(address.sin_port);
}

// A loopback port that was free a moment ago and has nobody listening now.
int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  BindOrStop(fd, Loopback(0));
  // The port has to be read before the close, while the socket still has its address.
  const int port = BoundPort(fd);
  ::close(fd);
  return port;
}

// Connects without blocking; true when the handshake completed within `waitMs`.
bool ConnectsWithin(int fd, int port, int waitMs) {
  sockaddr_in address = Loopback(port);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) return true;
  if (errno != EINPROGRESS) return false;
  pollfd p{fd, POLLOUT, 0};
  if (::poll(&p, 1, waitMs) != 1) return false;
  // Poll also reports a socket writable when its connect failed, so SO_ERROR has to tell the two
  // apart.
  int error = 0;
  socklen_t length = sizeof(error);
  ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
  return error == 0;
}

// Gives 0 when the header is absent, so such a request ends with its headers. The search includes
// the line break before the name, so "X-Content-Length" does not match. The 17 skipped characters
// are the line break, the name and the colon.
size_t AnnouncedLength(const std::string& head) {
  std::string lower(head);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  const size_t at = lower.find("\r\ncontent-length:");
  if (at == std::string::npos) return 0;
  return static_cast<size_t>(std::strtoull(lower.c_str() + at + 17, nullptr, 10));
}

}  // namespace

const char* FaultName(Fault fault) {
  switch (fault) {
    case Fault::BlackHole:
      return "BlackHole";
    case Fault::SilentAfterAccept:
      return "SilentAfterAccept";
    case Fault::SlowDrip:
      return "SlowDrip";
    case Fault::SlowHeaders:
      return "SlowHeaders";
    case Fault::Refused:
      return "Refused";
    case Fault::Oversized:
      return "Oversized";
    case Fault::Malformed:
      return "Malformed";
    case Fault::WrongContentType:
      return "WrongContentType";
  }
  // Reached only by a value outside the enumerators. With no default case, a compiler can warn
  // when a new fault has no name here.
  return "?";
}

FaultServer::FaultServer(Fault fault) : fault_(fault) {
  if (fault_ == Fault::Refused) {
    // Nothing listens on this port, so the kernel itself turns connections away and no thread is
    // needed.
    port_ = FreePort();
    return;
  }
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int yes = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  BindOrStop(listenFd_, Loopback(0));
  port_ = BoundPort(listenFd_);
  if (fault_ == Fault::BlackHole) {
    // A backlog of 0 and nobody accepting: once our own connections fill the queue, the kernel drops
    // every further handshake, as a host that has gone away does.
    ::listen(listenFd_, 0);
    // Each filler gets 100 ms to connect. The first that cannot shows that the queue is full, so
    // the loop usually ends well before its limit of 8.
    for (int i = 0; i < 8; ++i) {
      const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      const bool connected = ConnectsWithin(filler, port_, 100);
      // Kept even when its handshake hangs, so that the destructor closes it with the others.
      fillers_.push_back(filler);
      if (!connected) break;  // this one hangs in its handshake: the queue is full
    }
    return;
  }
  ::listen(listenFd_, 16);
  // Started last, because the loop polls a socket that must already be bound and listening.
  acceptThread_ = std::thread([this] { AcceptLoop(); });
}

FaultServer::~FaultServer() {
  // The order matters: the flag goes up first, so that threads woken by the shutdown find it set.
  stopping_ = true;
  {
    std::lock_guard lock(mutex_);
    // Shutdown wakes a thread waiting on the socket but keeps the descriptor number taken. Closing
    // here could let the number be reused while Serve still holds it.
    for (int fd : clientFds_) ::shutdown(fd, SHUT_RDWR);
  }
  // Only the accept thread adds clients, so once it is joined the lists below can be walked
  // without the lock.
  if (acceptThread_.joinable()) acceptThread_.join();
  for (std::thread& t : clientThreads_) t.join();
  for (int fd : clientFds_) ::close(fd);
  for (int fd : fillers_) ::close(fd);
  if (listenFd_ >= 0) ::close(listenFd_);
}

void FaultServer::AcceptLoop() {
  while (!Stopping()) {
    pollfd p{listenFd_, POLLIN, 0};
    // A poll with a timeout comes before accept, which could otherwise block for good when no
    // client arrives.
    if (::poll(&p, 1, kTickMs) != 1) continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // Limits a blocked send to 50,000 microseconds; SendAll then sees EAGAIN and can check the
    // stop flag.
    timeval sendWait{0, kTickMs * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendWait, sizeof(sendWait));
    ++accepted_;
    std::lock_guard lock(mutex_);
    clientFds_.push_back(fd);
    clientThreads_.emplace_back([this, fd] { Serve(fd); });
  }
}

bool FaultServer::ReadRequest(int fd) {
  std::string received;
  // A client that never completes its request is given up after five seconds and gets no answer.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!Stopping() && std::chrono::steady_clock::now() < giveUp) {
    const size_t end = received.find("\r\n\r\n");
    // Complete means the headers, the blank line and the announced body: with the blank line found
    // at 100 and a length of 20, 124 bytes are needed.
    if (end != std::string::npos && received.size() >= end + 4 + AnnouncedLength(received.substr(0, end + 2)))
      return true;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, kTickMs) != 1) continue;
    char buffer[4096];
    const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
    if (n <= 0) return false;
    received.append(buffer, static_cast<size_t>(n));
  }
  return false;
}

bool FaultServer::SendAll(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    if (Stopping()) return false;
    // May take only part of the data, hence the running offset. MSG_NOSIGNAL turns a write to a
    // departed peer into an error instead of a SIGPIPE that would end the test process.
    const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      continue;  // the peer reads slowly or not at all: look at the stop flag again
    } else {
      return false;  // the peer has gone
    }
  }
  return true;
}

void FaultServer::Drip(int fd, const std::string& data) {
  for (char byte : data) {
    if (!SendAll(fd, std::string(1, byte))) return;
    // One byte a second, slept as 20 ticks of 50 ms so that a stop is noticed within a tick.
    for (int waited = 0; waited < 1000; waited += kTickMs) {
      if (Stopping()) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(kTickMs));
    }
  }
}

// Reads and discards what the peer still sends, so that its hanging up shows as a recv of 0 and
// ends the wait early.
void FaultServer::HoldUntilStopped(int fd) {
  while (!Stopping()) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, kTickMs) != 1) continue;
    char buffer[4096];
    if (::recv(fd, buffer, sizeof(buffer), 0) <= 0) return;  // the peer gave up
  }
}

void FaultServer::Serve(int fd) {
  if (!ReadRequest(fd)) return;
  switch (fault_) {
    case Fault::SilentAfterAccept:
      HoldUntilStopped(fd);
      break;
    case Fault::SlowDrip: {
      const std::string body =
          R"({"tkuid":"from-a-drip","message":"","pad":"................................"})";
      // The headers go out at once with the true body length, so the client knows that more is
      // coming. The body then takes over a minute, though no single gap is much longer than a
      // second.
      if (SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                          std::to_string(body.size()) + "\r\n\r\n"))
        Drip(fd, body);
      break;
    }
    case Fault::SlowHeaders:
      // Only the status line is prompt; the blank line that ends the headers comes near the end of
      // the drip.
      if (SendAll(fd, "HTTP/1.1 200 OK\r\n"))
        Drip(fd, "Content-Type: application/json\r\nX-Padding: ................................\r\n\r\n{}");
      break;
    case Fault::Oversized: {
      // With no Content-Length, only the end of the connection marks the end of the body, so the
      // client cannot learn the size beforehand. The JSON string is never closed.
      if (!SendAll(fd,
                   "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n"
                   "{\"tkuid\":\"from-a-huge-answer\",\"message\":\"\",\"pad\":\""))
        break;
      const std::string chunk(64u << 10, 'x');
      // The sending stops early when the peer hangs up or the server is stopping.
      for (size_t sent = 0; sent < kOversizedBytes && SendAll(fd, chunk); sent += chunk.size()) {
      }
      break;
    }
    case Fault::Malformed: {
      static constexpr char kGarbage[] = "\x16\x03\x01\x02\x00 this is no HTTP answer\r\n\r\n{\"tkuid\":";
      // The explicit length keeps the zero byte inside the array and drops only the terminator;
      // built from a plain pointer, the string would end after four bytes.
      SendAll(fd, std::string(kGarbage, sizeof(kGarbage) - 1));
      break;
    }
    case Fault::WrongContentType: {
      // The answer is well-formed HTTP with status 200 and a true length, so only its type and
      // content show that it is not JSON.
      const std::string page =
          "<!DOCTYPE html><html><body><h1>Sign in to use this network</h1></body></html>";
      SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                      std::to_string(page.size()) + "\r\nConnection: close\r\n\r\n" + page);
      break;
    }
    // These two never start the accept thread, so Serve does not run for them; they are listed to
    // cover every fault.
    case Fault::BlackHole:
    case Fault::Refused:
      break;
  }
  // Whatever was said is all there is: the peer sees the end of the connection.
  ::shutdown(fd, SHUT_RDWR);
}

}  // namespace capshot::test
