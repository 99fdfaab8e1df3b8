#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/files/AtomicFileWriter.h"

namespace platform {

// One person of the desktop social network: a user id of digits, a name and a picture address
// (empty: no picture).
struct DesktopSocialPerson {
  std::string id;
  std::string name;
  std::string avatar;
};

// The desktop player's social account, kept in a small JSON file of the persistent data folder:
//   {"id":"...","name":"...","avatar":"...","loggedIn":false,"granted":[...],
//    "friends":[{"id","name","avatar"}...]}
// A developer edits it to play as someone else or with other friends. The session token is never kept:
// the file says only whether the player stayed logged in, and a fresh token is issued at start-up.
struct DesktopSocialAccount {
  DesktopSocialPerson me;
  std::vector<DesktopSocialPerson> friends;
  bool loggedIn = false;
  std::vector<std::string> granted;  // permissions of the kept login

  static DesktopSocialAccount Default();
  // The account in `path`; a missing file is created with the default account, an unreadable one is
  // set aside ("<path>.unreadable") and replaced by the default, each logged.
  static DesktopSocialAccount LoadOrCreate(const std::string& path);
  // Parses the file's text; nothing when it is no account (ids of digits, a name).
  static std::optional<DesktopSocialAccount> Parse(const std::string& text);
  std::string ToText() const;
  bool Save(const std::string& path, engine::AtomicFileWriter::Durability durability =
                                         engine::AtomicFileWriter::Durability::kSynced) const;

  // Graph answers in the network's JSON shapes.
  std::string MeAnswer() const;       // "me?fields=id,name,picture{url}"
  std::string FriendsAnswer() const;  // "/me/friends?fields=picture{url},name"
};

}  // namespace platform
