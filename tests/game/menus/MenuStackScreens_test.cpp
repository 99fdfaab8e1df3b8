// Two menus and a popup registered as a game screen registers them, opened and closed by taps on their
// own buttons, drawn headless at 9:16 and 9:19.5. A PNG of the second menu with the popup over it is
// left for a look: <build>/screens/menu_stack_popup_9x16.png and menu_stack_popup_9x19.5.png.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphics.h"
#include "game/menus/PopupItem.h"
#include "game/menus/UIManager.h"
#include "game/ui/UiKit.h"
#include "support/BuildDir.h"

namespace capshot::test {
namespace {

using engine::Color;
using engine::GameObject;
using ui::Place;

constexpr auto kHome = static_cast<MenuType>(1);
constexpr auto kLevels = static_cast<MenuType>(2);
constexpr auto kNotice = static_cast<MenuType>(101);

const Color kInk{0.17f, 0.14f, 0.25f, 1};
const Color kHomeSky{0.36f, 0.72f, 0.93f, 1};
const Color kLevelsSky{0.55f, 0.42f, 0.85f, 1};

// A button of the game's set with a caption on it.
engine::Button* CaptionButton(GameObject* parent, const std::string& name, const std::string& art,
                              const std::string& caption, const Place& place, std::function<void()> onClick) {
  engine::Button* b = ui::IconButton(parent, name, art, place, std::move(onClick));
  b->gameObject().GetComponent<engine::Image>()->SetType(engine::ImageType::Sliced);
  ui::Label(&b->gameObject(), "Caption", caption, 64, {place.size, {0, 4}})->SetRaycastTarget(false);
  return b;
}

// A full-screen menu: its sky, a title plate and one button that opens the next screen.
GameObject* BuildMenu(GameObject* parent, const std::string& name, Color sky, const std::string& title,
                      const std::string& button, const std::string& caption, std::function<void()> onClick) {
  engine::RectTransform* root = ui::Fill(parent, name);
  root->gameObject().AddComponent<MenuItem>();
  ui::Fill(&root->gameObject(), "Sky")->gameObject().AddComponent<engine::Image>()->SetColor(sky);
  ui::Picture(&root->gameObject(), "Plate", "ui/panel", {{860, 260}, {0, 560}}, true);
  ui::Label(&root->gameObject(), "Title", title, 110, {{800, 200}, {0, 560}}, kInk);
  CaptionButton(&root->gameObject(), button, "ui/button_green", caption, {{600, 180}, {0, -640}},
                std::move(onClick));
  return &root->gameObject();
}

// A popup: a dim over everything (it also keeps taps off the menu below), a panel, a message, an OK
// button and a close button on the panel's corner.
GameObject* BuildNotice(GameObject* parent) {
  engine::RectTransform* root = ui::Fill(parent, "Notice");
  auto* popup = root->gameObject().AddComponent<PopupItem>();
  ui::Fill(&root->gameObject(), "Dim")->gameObject().AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.6f});
  GameObject* panel =
      &ui::Picture(&root->gameObject(), "Panel", "ui/panel", {{860, 760}, {0, 0}}, true)->gameObject();
  ui::Label(panel, "Title", "Coming soon", 96, {{760, 140}, {0, 250}}, kInk);
  ui::Label(panel, "Message", "This screen opens in a later update.", 52, {{720, 220}, {0, 60}}, kInk);
  CaptionButton(panel, "Ok", "ui/button_orange", "OK", {{420, 160}, {0, -240}},
                [popup] { popup->OnCloseButton(); });
  ui::IconButton(panel, "Close", "ui/btn_close", {{130, 130}, {-20, -20}, {1, 1}, {0.5f, 0.5f}},
                 [popup] { popup->OnCloseButton(); });
  return &root->gameObject();
}

struct Aspect {
  int width, height;
  const char* name;
};

class MenuStackScreensAt : public ::testing::TestWithParam<Aspect> {
 protected:
  void SetUp() override {
    world.screen() = {GetParam().width, GetParam().height};
    engine::ArtLibrary::Instance().SetRoot(std::string(CAPSHOT_SOURCE_DIR) + "/assets/art");
    ui::RegisterUiArt();
    renderer = &engine::InstallHeadlessGraphics(world).renderer;
    GameObject* cam = world.scene().CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>()->SetBackgroundColor(Color::Black());

    manager = UIManager::Create(world);
    manager->RegisterScreen(kHome, "screens/Home", [this](engine::Scene&, GameObject* parent) {
      return BuildMenu(parent, "Home", kHomeSky, "Capshot", "OpenLevels", "Levels",
                       [this] { manager->PushMenu(kLevels, {}, false); });
    });
    manager->RegisterScreen(kLevels, "screens/Levels", [this](engine::Scene&, GameObject* parent) {
      return BuildMenu(parent, "Levels", kLevelsSky, "Levels", "OpenNotice", "Chapter 2", [this] {
        ++noticeTaps;
        manager->PushPopUp(kNotice);
      });
    });
    manager->RegisterScreen(kNotice, "screens/Notice",
                            [](engine::Scene&, GameObject* parent) { return BuildNotice(parent); });
  }

  engine::Canvas* canvas() { return manager->GetComponent<engine::Canvas>(); }
  bool Settle() {
    return world.RunUntil([this] { return !manager->IsMenuInTransition(); }, 2);
  }
  // Taps the middle of a named element of the screen in front.
  void Tap(const std::string& name) {
    GameObject* target = manager->transform().gameObject().FindDeep(name);
    ASSERT_NE(target, nullptr) << name;
    const engine::Rect r = ui::CanvasRect(*target->GetComponent<engine::RectTransform>());
    const engine::Vec2 at = canvas()->CanvasToScreen({r.x + r.width / 2, r.y + r.height / 2});
    world.input().PushPointer({engine::RawPointerEvent::Type::Down, 0, at});
    world.RunFrame(1.0 / 60);
    world.input().PushPointer({engine::RawPointerEvent::Type::Up, 0, at});
    world.RunFrame(1.0 / 60);
  }
  // A point of the sky, clear of every plate, panel and button: the top left corner's neighbourhood.
  engine::RgbaImage::Pixel Sky() {
    world.RunFrame(1.0 / 60);
    return renderer->Capture().At(20, 20);
  }
  static bool Near(engine::RgbaImage::Pixel p, Color c, float scale = 1, int tol = 12) {
    auto ch = [&](float v) { return static_cast<int>(std::lround(v * scale * 255)); };
    return std::abs(p.r - ch(c.r)) <= tol && std::abs(p.g - ch(c.g)) <= tol && std::abs(p.b - ch(c.b)) <= tol;
  }

  engine::World world;
  engine::Renderer* renderer = nullptr;
  UIManager* manager = nullptr;
  int noticeTaps = 0;
};

TEST_P(MenuStackScreensAt, TwoMenusAndAPopupComeAndGoByTheirButtons) {
  manager->PushMenu(kHome);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(Near(Sky(), kHomeSky));

  Tap("OpenLevels");  // the home menu's button opens the levels menu over it
  ASSERT_TRUE(Settle());
  ASSERT_EQ(manager->GetCurrentMenu()->GetMenuType(), kLevels);
  EXPECT_TRUE(Near(Sky(), kLevelsSky));

  Tap("OpenNotice");
  ASSERT_TRUE(Settle());
  ASSERT_EQ(manager->PopupsOnScreen().size(), 1u);
  world.RunFrame(1.0 / 60);
  const engine::RgbaImage shot = renderer->Capture();
  const std::filesystem::path out = std::filesystem::path(BuildDir()) / "screens";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(shot.SavePng((out / (std::string("menu_stack_popup_") + GetParam().name + ".png")).string()));
  // The menu shows dimmed around the popup's panel, which is drawn over it in the middle.
  EXPECT_TRUE(Near(shot.At(20, 20), kLevelsSky, 0.4f)) << int(shot.At(20, 20).r);
  const auto middle = shot.At(GetParam().width / 2, GetParam().height / 2 + 60);
  EXPECT_GT(middle.r + middle.g + middle.b, 3 * 200);  // the light panel

  // The dim keeps taps off the menu below: its button does nothing now.
  Tap("OpenNotice");
  EXPECT_EQ(noticeTaps, 1);
  Tap("Close");
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(manager->PopupsOnScreen().empty());
  EXPECT_TRUE(Near(Sky(), kLevelsSky));

  manager->PopMenu();
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(Near(Sky(), kHomeSky));
  ASSERT_EQ(manager->MenusOnScreen().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Phones, MenuStackScreensAt,
                         ::testing::Values(Aspect{540, 960, "9x16"}, Aspect{540, 1170, "9x19.5"}),
                         [](const auto& info) {
                           return std::string(info.param.height == 960 ? "Tall9x16" : "Taller9x19");
                         });

}  // namespace
}  // namespace capshot::test
