#pragma once

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace capshot::test {

// A small HTTP server on 127.0.0.1 at a free port, serving on a thread of its own until it is destroyed.
// Add routes to `server`, then Start().
class LoopbackServer {
 public:
  LoopbackServer() {
    server.set_keep_alive_max_count(1);  // no idle connection to wait for when stopping
    server.set_tcp_nodelay(true);
  }
  ~LoopbackServer() { Stop(); }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  void Start() {
    port_ = server.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void Stop() {
    server.stop();
    if (thread_.joinable()) thread_.join();
  }
  // "http://127.0.0.1:PORT" followed by `path`.
  std::string Url(const std::string& path = "") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  httplib::Server server;

 private:
  int port_ = 0;
  std::thread thread_;
};

}  // namespace capshot::test
