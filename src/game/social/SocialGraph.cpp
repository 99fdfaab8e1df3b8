/*
 * Turns the raw text of two Graph answers into GraphPerson values. Both parsers hand their JSON
 * objects to one shared reader, which demands an id, a name and a picture address, and leave the
 * reason for a failure in `error`. They differ on a bad id: the single-user parser fails, while
 * the list parser drops the element and counts it.
 */
#include "game/social/SocialGraph.h"

#include <nlohmann/json.hpp>
#include <set>

#include "game/social/SocialIds.h"

namespace capshot {

namespace {
using nlohmann::json;

std::optional<GraphPerson> Person(const json& j, std::string& error) {
  if (!j.is_object()) {
    error = "not an object";
    return std::nullopt;
  }
  // A member of the wrong type counts as missing: an id sent as the number 42 gives null here. The
  // pointer refers into `j`, so it holds only while `j` lives.
  auto text = [&j](const char* name) -> const std::string* {
    auto it = j.find(name);
    return it != j.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
  };
  const std::string* id = text("id");
  const std::string* name = text("name");
  const json* url = nullptr;
  if (auto picture = j.find("picture"); picture != j.end() && picture->is_object())
    if (auto data = picture->find("data"); data != picture->end() && data->is_object())
      if (auto u = data->find("url"); u != data->end() && u->is_string()) url = &*u;
  if (!id || !name || !url) {
    error = std::string("missing ") + (!id ? "id" : !name ? "name" : "picture.data.url");
    return std::nullopt;
  }
  return GraphPerson{*id, *name, url->get<std::string>()};
}
}  // namespace

std::optional<GraphPerson> SocialGraph::ParseMe(const std::string& raw, std::string& error) {
  const json j = json::parse(raw, nullptr, false);
  if (j.is_discarded()) {
    error = "not JSON";
    return std::nullopt;
  }
  std::optional<GraphPerson> me = Person(j, error);
  if (me && !SocialIds::IsUserId(me->id)) {
    error = "the user id is not a user id";
    return std::nullopt;
  }
  return me;
}

std::optional<std::vector<GraphPerson>> SocialGraph::ParseFriends(const std::string& raw, std::string& error,
                                                                  int& refused) {
  refused = 0;
  const json j = json::parse(raw, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  auto data = j.find("data");
  if (data == j.end() || !data->is_array()) {
    error = "missing data";
    return std::nullopt;
  }
  std::vector<GraphPerson> out;
  std::set<std::string> seen;
  for (const json& element : *data) {
    std::optional<GraphPerson> person = Person(element, error);
    if (!person) {
      error = "a friend: " + error;
      return std::nullopt;
    }
    // The digit test runs first, so a malformed id never enters `seen`. With the ids 7, 7 and x
    // the list keeps one person and `refused` ends at 2.
    if (!SocialIds::IsUserId(person->id) || !seen.insert(person->id).second) {
      ++refused;
      continue;
    }
    out.push_back(std::move(*person));
  }
  return out;
}

}  // namespace capshot
