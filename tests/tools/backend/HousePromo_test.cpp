// The server's own promotion, offered when no promo.json is configured.
#include "backend/HousePromo.h"

#include <gtest/gtest.h>

#include "BackendTestEnv.h"
#include "backend/BackendCommandLine.h"
#include "engine/core/World.h"
#include "engine/render/RgbaImage.h"
#include "game/core/PictureHeader.h"

namespace capshot::test {
namespace {

// Each test starts the server itself, so it can still change options_ after SetUp and before
// StartServer.
class HousePromoTest : public BackendTest {
 protected:
  void SetUp() override {
    // The base set-up runs first, so the two settings below land on top of whatever it prepares.
    BackendTest::SetUp();
    options_.configDir.clear();
    options_.housePromotion = true;
  }
};

TEST_F(HousePromoTest, WithoutAListTheServerPromotesItsOwnGame) {
  StartServer();
  auto res = Post("player/promo/fetch", PromoBody());
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200);
  const nlohmann::json promo = nlohmann::json::parse(res->body);
  EXPECT_EQ(promo["name"], "Lid Runner");
  EXPECT_EQ(promo["bundleId"], "com.tarvock.lidrunner");
  EXPECT_EQ(promo["campaignId"], "house-1");
  EXPECT_EQ(promo["imageLink"], server_->BaseUrl() + "promo/" + backend::HousePromo::kImageName);

  // The links are followed just as the reply gives them, so a link that is well formed but leads
  // nowhere fails here.
  auto image = Get(TargetOf(promo["imageLink"]));
  ASSERT_TRUE(image);
  ASSERT_EQ(image->status, 200);
  EXPECT_EQ(image->get_header_value("Content-Type"), "image/png");
  EXPECT_EQ(image->body, backend::HousePromo::SheetPng());

  auto impression = Get(TargetOf(promo["impressionLink"]));
  auto click = Get(TargetOf(promo["clickedLink"]));
  ASSERT_TRUE(impression && click);
  EXPECT_EQ(impression->status, 200);
  EXPECT_EQ(click->status, 200);
  // The query filters on the kind, so the impression fetched just before must be stored apart: if
  // it were counted as a click, the count would be 2.
  EXPECT_EQ(QueryInt(options_.dbPath,
                     "SELECT count FROM promo_hits WHERE campaign_id = 'house-1' AND kind = 'click'"),
            1);
}

TEST_F(HousePromoTest, TheSheetIsARealPictureOfWholeFramesThatMove) {
  const std::string& png = backend::HousePromo::SheetPng();
  // The span only views the bytes of png, which stays in scope for the whole test.
  const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size());
  const auto header = capshot::ReadPictureHeader(bytes);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->width, backend::HousePromo::kFrameSize * backend::HousePromo::kColumns);
  EXPECT_EQ(header->height, backend::HousePromo::kFrameSize * backend::HousePromo::kRows);
  EXPECT_LT(png.size(), 1u << 20);

  engine::World world;  // decoding goes through SDL_image
  const auto image = engine::RgbaImage::Decode(bytes, header->kind);
  ASSERT_TRUE(image);
  // Every frame is drawn (opaque in the middle, clear in the corner), and no two in a row are alike.
  const int side = backend::HousePromo::kFrameSize;
  const int frames = backend::HousePromo::kColumns * backend::HousePromo::kRows;
  // Frames run left to right, then down: with 4 columns, frame 5 would start at (side, side).
  auto origin = [&](int f) {
    return std::pair{(f % backend::HousePromo::kColumns) * side, (f / backend::HousePromo::kColumns) * side};
  };
  for (int f = 0; f < frames; ++f) {
    const auto [x, y] = origin(f);
    EXPECT_EQ(image->At(x + side / 2, y + side / 2).a, 255) << f;
    EXPECT_EQ(image->At(x + 1, y + 1).a, 0) << f;
    // The modulo compares the last frame with the first, so the step where the animation loops
    // must show a change too.
    const auto [nx, ny] = origin((f + 1) % frames);
    int differing = 0;
    // Every second pixel in both directions is sampled, a quarter of the frame; more than 100
    // samples must differ, so a few stray pixels do not pass as movement.
    for (int py = 0; py < side; py += 2)
      for (int px = 0; px < side; px += 2)
        differing += !(image->At(x + px, y + py) == image->At(nx + px, ny + py));
    EXPECT_GT(differing, 100) << f;
  }
}

TEST_F(HousePromoTest, AListOfOurOwnReplacesTheHouseGame) {
  // housePromotion is still true from SetUp, so this shows that a configured list wins over the
  // switch.
  options_.configDir = FixturePath("config").string();
  StartServer();
  auto res = Post("player/promo/fetch", PromoBody());
  ASSERT_TRUE(res);
  EXPECT_EQ(nlohmann::json::parse(res->body)["campaignId"], "spring-7");
  // With a list in use the built-in picture is not served either.
  auto sheet = Get("/promo/" + std::string(backend::HousePromo::kImageName));
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->status, 404);
}

TEST(HousePromoCommandLine, OnUnlessTurnedOff) {
  // Two separate objects, so nothing from the first parse can carry over into the second.
  backend::CommandLine on, off;
  std::string error;
  ASSERT_TRUE(backend::ParseCommandLine({"--token", "t"}, on, error)) << error;
  EXPECT_TRUE(on.options.housePromotion);
  ASSERT_TRUE(backend::ParseCommandLine({"--token", "t", "--no-house-promo"}, off, error)) << error;
  EXPECT_FALSE(off.options.housePromotion);
}

}  // namespace
}  // namespace capshot::test
