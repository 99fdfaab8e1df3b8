// The boot's own screens at 9:16 and 9:19.5, written as PNG files into $CAPSHOT_SHOTS_DIR (or a
// temporary folder) for the screenshot sheet: the splash as it opens and the maker's two notices.
// A notice's buttons lie on the screen without overlapping.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "game/boot/TarvockPopUp.h"
#include "game/screens/ShellScene.h"
#include "support/ShotAspects.h"
#include "support/TempDir.h"

namespace {

using namespace capshot;
namespace fs = std::filesystem;

using Size = capshot::test::ShotAspect;

// Takes one shell scene per aspect from the opening splash to the second notice, saving a picture
// at each stop and checking the open notice's buttons after its picture. The order counts: the
// first picture needs the splash object still alive, and the notice is fetched only once that
// object is gone.
class BootScreenshots : public ::testing::TestWithParam<Size> {
 protected:
  test::TempDir dir;

  void Shot(test::ShellScene& s, const std::string& name) {
    capshot::test::SaveShot(
        s.world(), capshot::test::ShotsDir("capshot-boot-shots") / (name + "_" + GetParam().name + ".png"));
  }
  // Rectangles are in canvas units with the origin at the centre, hence the bounds of plus and
  // minus half the canvas size. Each button is compared with those before it, which covers every
  // pair once. A panel without buttons would pass the loop untouched, so the last check fails it.
  void ButtonsOnScreenApart(engine::GameObject* panel) {
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->activeInHierarchy());
    const engine::Vec2 half = panel->GetComponentInParent<engine::Canvas>()->size() * 0.5f;
    std::vector<engine::Rect> seen;
    for (engine::Button* b : panel->GetComponentsInChildren<engine::Button>()) {
      const engine::Rect r = ui::CanvasRect(*b->gameObject().GetComponent<engine::RectTransform>());
      EXPECT_TRUE(r.x >= -half.x && r.x + r.width <= half.x && r.y >= -half.y && r.y + r.height <= half.y)
          << b->gameObject().name();
      for (const engine::Rect& o : seen) EXPECT_FALSE(ui::Overlaps(r, o)) << b->gameObject().name();
      seen.push_back(r);
    }
    EXPECT_FALSE(seen.empty());
  }
};

TEST_P(BootScreenshots, TheSplashAndTheNotices) {
  test::ShellScene s{dir.File("data"), {GetParam().width, GetParam().height, true, false}};
  s.world().RunSeconds(0.8);  // the logo faded in
  ASSERT_NE(s.Find("SplashScreen"), nullptr);
  Shot(s, "splash");
  s.world().RunUntil([&] { return s.Find("SplashScreen") == nullptr; }, 10);
  s.world().RunSeconds(0.5);
  TarvockPopUp* notice = TarvockPopUp::Instance();
  ASSERT_NE(notice, nullptr);
  notice->OnShow();
  s.Settle(0.6);
  Shot(s, "notice");
  ButtonsOnScreenApart(notice->_panel);
  notice->OnClose();
  notice->OnShowErrorFB();
  s.Settle(0.6);
  Shot(s, "notice_facebook");
  ButtonsOnScreenApart(notice->_panelErrorFB);
}

INSTANTIATE_TEST_SUITE_P(Aspects, BootScreenshots,
                         ::testing::Values(Size{540, 960, "9x16"}, Size{540, 1170, "9x19.5"}),
                         [](const auto& info) {
                           // gtest allows no dot in a parameter name, so "9x19.5" serves for the
                           // file name but not here. Height 960 gives Tall16 and 1170 gives
                           // Tall19.
                           return std::string(info.param.height == 960 ? "Tall16" : "Tall19");
                         });

}  // namespace
