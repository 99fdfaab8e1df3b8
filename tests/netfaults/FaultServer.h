#pragma once

// A loopback server that misbehaves in one chosen way, on raw sockets so that it can do what no HTTP
// library would: hold a connection without a word, drip a byte a second, answer with garbage.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace capshot::test {

enum class Fault {
  BlackHole,          // the handshake never completes: the listener's queue is full and never read
  SilentAfterAccept,  // the connection is taken and the request read, then nothing is ever said
  SlowDrip,           // a whole status and headers, then the body at one byte a second
  SlowHeaders,        // the status line, then the headers at one byte a second
  Refused,            // nobody listens on the port
  Oversized,          // a 200 JSON answer of no announced length that goes on for 64 MB
  Malformed,          // bytes that are not HTTP at all, then the connection closes
  WrongContentType,   // a 200 answer that is a web page (a captive portal's), not JSON
};

const char* FaultName(Fault fault);

class FaultServer {
 public:
  explicit FaultServer(Fault fault);
  ~FaultServer();
  FaultServer(const FaultServer&) = delete;
  FaultServer& operator=(const FaultServer&) = delete;

  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  // Connections accepted so far (none for the black hole and the refused port).
  int Accepted() const { return accepted_; }

 private:
  void AcceptLoop();
  void Serve(int fd);
  // Reads one request (headers and a body of the announced length) or gives up when stopping.
  bool ReadRequest(int fd);
  // Sends all of `data`, or gives up when stopping or when the peer has gone.
  bool SendAll(int fd, const std::string& data);
  // Sends `data` one byte a second.
  void Drip(int fd, const std::string& data);
  void HoldUntilStopped(int fd);
  bool Stopping() const { return stopping_; }

  Fault fault_;
  int port_ = 0;
  int listenFd_ = -1;
  std::vector<int> fillers_;  // the black hole's own connections that fill the listener's queue
  std::atomic<bool> stopping_{false};
  std::atomic<int> accepted_{0};
  std::thread acceptThread_;
  std::mutex mutex_;
  std::vector<int> clientFds_;
  std::vector<std::thread> clientThreads_;
};

}  // namespace capshot::test
