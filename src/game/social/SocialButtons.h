#pragma once

namespace engine {
class GameObject;
}

namespace capshot {

class FacebookConnect;
class FacebookInvite;
class TarvockPopUp;
namespace ui {
struct Place;
}

// The end screen's two Facebook offers, built with the UI kit: a blue button with its caption and the
// gems it pays. Each starts hidden; the end screen decides which one shows.
struct SocialButtons {
  static FacebookConnect* BuildConnect(engine::GameObject* parent, const ui::Place& place,
                                       engine::GameObject* gemCounter);
  static FacebookInvite* BuildInvite(engine::GameObject* parent, const ui::Place& place,
                                     engine::GameObject* gemCounter, TarvockPopUp* popup);
};

}  // namespace capshot
