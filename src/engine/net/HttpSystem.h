#pragma once

#include <memory>

#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/tasks/Task.h"

namespace engine {

// Owns the HTTP client of a world and moves its transfers on once a frame.
class HttpSystem : public ISystem {
 public:
  HttpSystem() = default;
  explicit HttpSystem(HttpClient::Options options) : client_(std::move(options)) {}
  HttpClient& client() { return client_; }
  void OnFrameBegin() override { client_.Poll(); }

 private:
  HttpClient client_;
};

// `co_await Http::Send(request)` inside a frame task resumes with the response on the main thread.
// A task stopped while it waits cancels its request.
class Http {
 public:
  struct Awaiter {
    std::shared_ptr<HttpCall> call;
    HttpClient* client = nullptr;
    Awaiter(std::shared_ptr<HttpCall> c, HttpClient* owner) : call(std::move(c)), client(owner) {}
    Awaiter(Awaiter&& o) noexcept : call(std::move(o.call)), client(o.client) { o.client = nullptr; }
    Awaiter(const Awaiter&) = delete;
    ~Awaiter();
    bool await_ready() const noexcept { return !call || call->done; }
    void await_suspend(Task::Handle h);
    HttpResponse await_resume();
  };
  // Needs an HttpSystem in the current world; without one the request fails at once.
  static Awaiter Send(HttpRequest request);
  static HttpClient* Client();
};

}  // namespace engine
