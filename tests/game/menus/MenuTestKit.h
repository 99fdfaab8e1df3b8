#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Animator.h"
#include "game/events/GameChannels.h"
#include "game/menus/PopupItem.h"
#include "game/menus/UIManager.h"

namespace capshot::test {

// How a test screen animates.
enum class Anim {
  Default,    // the default show and hide clips (a real animator)
  None,       // no animator at all
  NoEndHook,  // an animator whose clips never call the end hooks
  NeverEnds,  // an animator whose clips call the end hooks a minute in
};

// A screen that writes what it is told into the test's journal ("focus 3", "defocus 101").
template <class Screen>
class Probe : public Screen {
 public:
  std::vector<std::string>* journal = nullptr;
  void OnMenuFocus() override { Note("focus"); }
  void OnMenuDefocus() override { Note("defocus"); }

 private:
  void Note(const char* what) {
    if (journal)
      journal->push_back(std::string(what) + " " + std::to_string(static_cast<int>(this->GetMenuType())));
  }
};
using ProbeMenu = Probe<MenuItem>;
using ProbePopup = Probe<PopupItem>;

inline std::shared_ptr<const engine::AnimatorController> OddController(Anim anim) {
  const float end = anim == Anim::NeverEnds ? 60.0f : 0.2f;
  auto clip = [&](const char* name, const char* started, const char* ended) {
    engine::AnimationClip::Builder b(name);
    b.Curve("", engine::AnimProperty::Alpha, {{0, 1}, {end, 1}}).Event(0, started);
    if (anim == Anim::NeverEnds) b.Event(end, ended);
    return b.Build();
  };
  auto c = std::make_shared<engine::AnimatorController>();
  c->AddState("Idle", nullptr);
  c->AddState("Show", clip("Show", MenuItem::kShowStarted, MenuItem::kShowEnded));
  c->AddState("Hide", clip("Hide", MenuItem::kHideStarted, MenuItem::kHideEnded));
  c->AddTransition(engine::AnimatorTransition::kAnyState, "Show").OnTrigger("Show");
  c->AddTransition(engine::AnimatorTransition::kAnyState, "Hide").OnTrigger("Hide");
  return c;
}

// A headless world with the menu stack, a journal of the four menu channels and of the screens' focus
// calls, and screens registered by type.
class MenuWorld {
 public:
  MenuWorld() {
    manager = UIManager::Create(world);
    GameChannels& channels = GameChannels::Instance();
    engine::GameObject* ears = world.scene().CreateObject("Ears");
    Listen(ears, channels.PushMenuEvent, "pushEvent");
    Listen(ears, channels.PopMenuEvent, "popEvent");
    Listen(ears, channels.MenuFocusEvent, "focusEvent");
    Listen(ears, channels.MenuDefocusEvent, "defocusEvent");
  }

  // Registers a screen of the type; popups are PopupItems. Counts the builds in `builds`.
  void Register(int type, Anim anim = Anim::Default, bool popup = false) {
    const std::string path = "screens/test" + std::to_string(type);
    manager->RegisterScreen(static_cast<MenuType>(type), path,
                            [this, anim, popup](engine::Scene& scene, engine::GameObject* parent) {
                              ++builds;
                              return Build(scene, parent, anim, popup);
                            });
  }

  engine::GameObject* Build(engine::Scene& scene, engine::GameObject* parent, Anim anim, bool popup) {
    engine::GameObject* root = scene.CreateObject(popup ? "Popup" : "Menu", parent);
    if (anim == Anim::NoEndHook || anim == Anim::NeverEnds)
      root->AddComponent<engine::Animator>()->SetController(OddController(anim));
    MenuItem* item = nullptr;
    if (popup) {
      auto* p = root->AddComponent<ProbePopup>();
      p->journal = &journal;
      item = p;
    } else {
      auto* m = root->AddComponent<ProbeMenu>();
      m->journal = &journal;
      item = m;
    }
    item->useDefaultAnimations = anim == Anim::Default;
    return root;
  }

  void Frame() { world.RunFrame(1.0 / 60); }
  // Runs until no transition runs; false when that took longer than maxSeconds.
  bool Settle(double maxSeconds = 2) {
    return world.RunUntil([this] { return !manager->IsMenuInTransition(); }, maxSeconds);
  }
  std::vector<int> Menus() const { return Types(manager->MenusOnScreen()); }
  std::vector<int> Popups() const { return Types(manager->PopupsOnScreen()); }
  static std::vector<int> Types(const std::vector<MenuItem*>& screens) {
    std::vector<int> out;
    for (MenuItem* s : screens) out.push_back(static_cast<int>(s->GetMenuType()));
    return out;
  }
  // Journal lines that start with one of the words, in order.
  std::vector<std::string> Only(std::initializer_list<const char*> words) const {
    std::vector<std::string> out;
    for (const std::string& line : journal)
      for (const char* w : words)
        if (line.rfind(std::string(w) + " ", 0) == 0) out.push_back(line);
    return out;
  }

  engine::World world;
  UIManager* manager = nullptr;
  std::vector<std::string> journal;
  int builds = 0;

 private:
  void Listen(engine::GameObject* o, MenuTypeEvent& channel, const std::string& word) {
    world.scene().BeginConstruction();
    auto* l = o->AddComponent<MenuTypeEventListener>();
    l->Event = &channel;
    l->Response.push_back(
        [this, word](MenuType t) { journal.push_back(word + " " + std::to_string(static_cast<int>(t))); });
    world.scene().EndConstruction();
  }
};

}  // namespace capshot::test
