/*
 * Lets a task await an HTTP request: Send starts it on the current world's client, the awaiter
 * suspends until the call is done, and resuming moves the response out.
 */
#include "engine/net/HttpSystem.h"

#include "engine/core/Log.h"
#include "engine/tasks/Awaitables.h"

namespace engine {

HttpClient* Http::Client() {
  World* world = World::CurrentOrNull();
  HttpSystem* system = world ? world->GetSystem<HttpSystem>() : nullptr;
  return system ? &system->client() : nullptr;
}

Http::Awaiter Http::Send(HttpRequest request) {
  HttpClient* client = Client();
  if (!client) {
    Log(LogLevel::Error, "[Http]", "no HTTP client in this world");
    auto call = std::make_shared<HttpCall>();
    // An already completed call makes await_ready true, so the task continues without suspending.
    call->done = true;
    call->response.networkError = true;
    call->response.error = "no HTTP client";
    return Awaiter(std::move(call), nullptr);
  }
  return Awaiter(client->Start(std::move(request)), client);
}

Http::Awaiter::~Awaiter() {
  // The task was stopped while it waited: the answer has nobody to go to.
  if (call && !call->done && client && client == Client()) client->Cancel(call->id);
}

// The condition holds its own reference to the call, so it does not depend on the awaiter staying
// alive.
void Http::Awaiter::await_suspend(Task::Handle h) {
  std::shared_ptr<HttpCall> watched = call;
  WaitAwaiter wait = Until([watched] { return watched->done; });
  wait.await_suspend(h);
}

HttpResponse Http::Awaiter::await_resume() { return call ? std::move(call->response) : HttpResponse{}; }

}  // namespace engine
