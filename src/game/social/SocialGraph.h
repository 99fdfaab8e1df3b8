#pragma once

#include <optional>
#include <string>
#include <vector>

namespace capshot {

// The members the game reads from the social network's Graph answers. An answer that lacks one of
// them is no answer: the caller reports a failure instead of making a profile with an empty name.
struct GraphPerson {
  std::string id;
  std::string name;
  std::string pictureUrl;  // picture -> data -> url
};

struct SocialGraph {
  // "me?fields=id,name,picture{url}": nothing (with `error` set) when a member is missing.
  static std::optional<GraphPerson> ParseMe(const std::string& raw, std::string& error);
  // "/me/friends?fields=picture{url},name": the `data` elements; nothing when the answer or one of its
  // elements misses a member. An element whose id is no user id (digits) is left out and counted in
  // `refused`, as is a second element with the same id.
  static std::optional<std::vector<GraphPerson>> ParseFriends(const std::string& raw, std::string& error,
                                                              int& refused);
};

}  // namespace capshot
