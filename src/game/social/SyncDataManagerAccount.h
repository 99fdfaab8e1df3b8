#pragma once

#include <string>

namespace capshot {

// What the cloud save needs of the social login: whether a valid login is there, whose it is, and
// the access token every request for that identity carries ("Social-Token"). FBManager answers it
// in the game; tests answer it themselves.
class SyncDataManagerAccount {
 public:
  virtual ~SyncDataManagerAccount() = default;

  virtual bool HasAccessToken() const = 0;
  // The social user id (digits); empty without a valid login.
  virtual std::string GetUserID() const = 0;
  // The access token; empty without a valid login. A secret: never logged.
  virtual std::string AccessToken() const = 0;
};

}  // namespace capshot
