/*
 * Draws small scenes without a window and checks pixels of the captured frame, covering cameras,
 * sprites, materials, masks, interpolated poses, render textures and texture reuse. The fixture
 * builds a world with a headless renderer and one main camera; a test adds objects, runs a frame
 * and reads the picture back. The usual view is 200 x 400 pixels at 50 pixels per unit with the
 * scene's origin at pixel (100, 200) and y pointing up, so a point (x, y) lands at (100 + 50x, 200
 * - 50y). Expected pixels follow from that formula.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VisualPose.h"
#include "support/LogCapture.h"

namespace engine {
namespace {

using Px = RgbaImage::Pixel;

// Compares the three colour channels and ignores alpha. The tolerance absorbs rounding and
// filtering; sliced art needs a wider one because its few pixels are stretched a lot.
bool PixelNear(Px p, int r, int g, int b, int tol = 14) {
  return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
}

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.screen() = {200, 400};
    ArtLibrary::Instance().SetRoot(std::string(CAPSHOT_FIXTURES_DIR) + "/render");
    renderer = &world.AddSystem(Renderer::CreateHeadless(world));
    GameObject* cam = world.scene().CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<Camera>();
    camera->SetOrthographicSize(4);  // 400 px over 8 units: 50 px per unit
    camera->SetBackgroundColor(Color::Black());
  }

  // The position is given in scene coordinates even when there is a parent; tests that need an
  // offset from the parent set the local position afterwards.
  SpriteRenderer* AddSprite(const std::string& art, Vec2 pos, Vec2 size = {1, 1},
                            GameObject* parent = nullptr) {
    GameObject* o = world.scene().CreateObject(art, parent);
    o->transform().SetPosition({pos.x, pos.y, 0});
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->SetSprite(Sprite::Art(art));
    sr->SetSize(size);
    return sr;
  }

  // Changes to the scene show up in a picture only after a frame has run, so the capture comes
  // second.
  RgbaImage Frame() {
    world.RunFrame(1.0 / 60);
    return renderer->Capture();
  }

  World world;
  Renderer* renderer = nullptr;
  Camera* camera = nullptr;
};

TEST_F(RendererTest, SpriteAppearsInItsColourAtTheProjectedPosition) {
  AddSprite("shapes/red_square", {1, 1});  // 1 x 1 unit around (1, 1)
  RgbaImage frame = Frame();
  ASSERT_EQ(frame.width(), 200);
  ASSERT_EQ(frame.height(), 400);
  const Vec2 c = camera->WorldToScreenPoint({1, 1});
  EXPECT_FLOAT_EQ(c.x, 150);
  EXPECT_FLOAT_EQ(c.y, 150);
  EXPECT_TRUE(PixelNear(frame.At(150, 150), 255, 0, 0));
  // The square covers pixels 125 to 175 both ways: 128 is just inside its corner and 121 just
  // outside its edge.
  EXPECT_TRUE(PixelNear(frame.At(128, 128), 255, 0, 0));  // 25 px either side
  EXPECT_TRUE(PixelNear(frame.At(121, 150), 0, 0, 0));    // just outside on the left
  EXPECT_TRUE(PixelNear(frame.At(100, 200), 0, 0, 0));    // the origin stays background
}

TEST_F(RendererTest, CameraMovesTheViewAndPaintsItsBackground) {
  camera->SetBackgroundColor({0, 0, 1, 1});
  // With the camera on the square, the square moves to the screen's centre, pixel (100, 200).
  camera->transform().SetPosition({1, 1, -10});
  AddSprite("shapes/red_square", {1, 1});
  RgbaImage frame = Frame();
  EXPECT_TRUE(PixelNear(frame.At(100, 200), 255, 0, 0));  // now centred
  EXPECT_TRUE(PixelNear(frame.At(10, 10), 0, 0, 255));
}

TEST_F(RendererTest, ScreenAndWorldPointsRoundTrip) {
  struct Case {
    int w, h;
    float size;
    Vec2 camera;
    Vec2 point;
  };
  // The second case lies off screen: at 2400 / 12 = 200 pixels per unit, a point 5 units left of
  // the camera lands at 540 - 1000 = -460. The conversions must not clamp to the screen.
  const Case cases[] = {{200, 400, 4, {0, 0}, {1.5f, -2.25f}},
                        {1080, 2400, 6, {3, -60}, {-2, -58}},
                        {1600, 900, 2.5f, {-1, 7}, {0.3f, 7.7f}}};
  for (const Case& c : cases) {
    world.screen() = {c.w, c.h};
    camera->SetOrthographicSize(c.size);
    camera->transform().SetPosition({c.camera.x, c.camera.y, -10});
    const Vec2 s = camera->WorldToScreenPoint(c.point);
    const Vec2 back = camera->ScreenToWorldPoint(s);
    EXPECT_NEAR(back.x, c.point.x, 1e-4f);
    EXPECT_NEAR(back.y, c.point.y, 1e-4f);
    // The camera's centre is the screen's centre; up in the scene is up on screen.
    EXPECT_NEAR(camera->WorldToScreenPoint(c.camera).x, c.w / 2.0f, 1e-3f);
    EXPECT_LT(camera->WorldToScreenPoint(c.camera + Vec2{0, 1}).y, c.h / 2.0f);
    // The orthographic size is half the visible height, so 900 pixels with size 2.5 give 900 / 5 =
    // 180 pixels per unit.
    EXPECT_NEAR(camera->pixelsPerUnit(), c.h / (2 * c.size), 1e-4f);
    const Vec2 vp = camera->WorldToViewportPoint(c.point);
    const Vec2 w = camera->ViewportToWorldPoint(vp);
    EXPECT_NEAR(w.x, c.point.x, 1e-4f);
    EXPECT_NEAR(w.y, c.point.y, 1e-4f);
  }
}

TEST_F(RendererTest, RotationAndScaleComeFromTheTransform) {
  SpriteRenderer* sr = AddSprite("shapes/red_square", {0, 0}, {2, 0.4f});  // 100 x 20 px, wide
  RgbaImage flat = Frame();
  EXPECT_TRUE(PixelNear(flat.At(100 + 40, 200), 255, 0, 0));
  EXPECT_TRUE(PixelNear(flat.At(100, 200 + 40), 0, 0, 0));
  // A quarter turn swaps the extents, so the two probes 40 pixels from the centre swap colours.
  sr->transform().SetRotationZ(90);  // now tall
  RgbaImage turned = Frame();
  EXPECT_TRUE(PixelNear(turned.At(100, 200 + 40), 255, 0, 0));
  EXPECT_TRUE(PixelNear(turned.At(100 + 40, 200), 0, 0, 0));
  sr->transform().SetRotationZ(0);
  // Half the width leaves 25 pixels on either side of the centre: 20 is inside, 30 outside.
  sr->transform().SetLocalScale({0.5f, 1, 1});  // 50 px wide
  RgbaImage scaled = Frame();
  EXPECT_TRUE(PixelNear(scaled.At(100 + 20, 200), 255, 0, 0));
  EXPECT_TRUE(PixelNear(scaled.At(100 + 30, 200), 0, 0, 0));
}

TEST_F(RendererTest, HigherSortingOrderDrawsOnTopThenHierarchy) {
  SpriteRenderer* red = AddSprite("shapes/red_square", {0, 0});
  SpriteRenderer* white = AddSprite("shapes/white_square", {0, 0});
  EXPECT_TRUE(PixelNear(Frame().At(100, 200), 255, 255, 255));  // same order: later in the hierarchy wins
  // Red comes earlier in the hierarchy, so it can win only through its order.
  red->SetSortingOrder(5);
  EXPECT_TRUE(PixelNear(Frame().At(100, 200), 255, 0, 0));
  white->SetSortingLayer(1);  // a higher layer beats any order
  EXPECT_TRUE(PixelNear(Frame().At(100, 200), 255, 255, 255));
}

TEST_F(RendererTest, SlicedSpriteKeepsItsCornersAtAnySize) {
  // 8 x 8 px art with 2 px corners (red, green, blue, yellow), grey edges and a white middle.
  // At 8 px per unit a corner is 0.25 units: 12.5 screen pixels at 50 px per unit.
  ArtLibrary::Instance().SetSpriteDefaults("shapes/sliced_corners", {{2, 2, 2, 2}, 8, {0.5f, 0.5f}});
  SpriteRenderer* sr = AddSprite("shapes/sliced_corners", {0, 0}, {2, 2});
  sr->SetDrawMode(SpriteDrawMode::Sliced);
  for (Vec2 size : {Vec2{2, 2}, Vec2{3.6f, 1.2f}}) {
    sr->SetSize(size);
    RgbaImage f = Frame();
    // Half the size at 50 pixels per unit is size * 25: a 3.6 x 1.2 sprite spans 10 to 190 across
    // and 170 to 230 down. The right and bottom values are the first pixels outside, so -5 mirrors
    // +4 on the other side.
    const int left = 100 - static_cast<int>(size.x * 25), right = 100 + static_cast<int>(size.x * 25);
    const int top = 200 - static_cast<int>(size.y * 25), bottom = 200 + static_cast<int>(size.y * 25);
    SCOPED_TRACE(testing::Message() << "size " << size.x << " x " << size.y);
    EXPECT_TRUE(PixelNear(f.At(left + 4, top + 4), 255, 0, 0, 40));        // top-left red
    EXPECT_TRUE(PixelNear(f.At(right - 5, top + 4), 0, 255, 0, 40));       // top-right green
    EXPECT_TRUE(PixelNear(f.At(left + 4, bottom - 5), 0, 0, 255, 40));     // bottom-left blue
    EXPECT_TRUE(PixelNear(f.At(right - 5, bottom - 5), 255, 255, 0, 40));  // bottom-right yellow
    // Just past a corner's 12.5 px the edge colour starts, whatever the size.
    EXPECT_TRUE(PixelNear(f.At(left + 18, top + 4), 128, 128, 128, 40));
    EXPECT_TRUE(PixelNear(f.At(left + 4, top + 18), 128, 128, 128, 40));
    EXPECT_TRUE(PixelNear(f.At(100, 200), 255, 255, 255, 40));
  }
}

TEST_F(RendererTest, GradientMaterialColoursBottomAndTopDifferently) {
  SpriteRenderer* sr = AddSprite("shapes/white_square", {0, 0}, {2, 4});  // 100 x 200 px
  auto shared = Material::Gradient({1, 0, 0, 1}, {0, 0, 1, 1});
  sr->SetSharedMaterial(shared);
  RgbaImage f = Frame();
  // The sprite spans rows 100 to 300, so these probes sit about 5 pixels from its ends, where the
  // blend is still about 97 percent one colour. The first colour belongs to the bottom.
  const Px bottom = f.At(100, 200 + 95), top = f.At(100, 200 - 95);
  EXPECT_GT(bottom.r, 220);
  EXPECT_LT(bottom.b, 35);
  EXPECT_GT(top.b, 220);
  EXPECT_LT(top.r, 35);
  const Px middle = f.At(100, 200);
  EXPECT_NEAR(middle.r, 128, 20);
  EXPECT_NEAR(middle.b, 128, 20);

  // A renderer's own copy changes that renderer only.
  SpriteRenderer* other = AddSprite("shapes/white_square", {0, 3}, {1, 1});  // y 25..75 px
  other->SetSharedMaterial(shared);
  // Asking for the renderer's material gives it a private copy, so the change must reach neither
  // the shared material nor the second sprite.
  sr->material().SetColor("_Color1", {0, 1, 0, 1});
  EXPECT_EQ(shared->GetColor("_Color1"), (Color{1, 0, 0, 1}));
  f = Frame();
  EXPECT_GT(f.At(100, 200 + 95).g, 220);
  EXPECT_GT(f.At(100, 72).r, 220);  // the other one still starts red at its bottom
  EXPECT_LT(f.At(100, 72).g, 35);
}

TEST_F(RendererTest, MissingArtLogsOnceAndDrawsAPlaceholder) {
  capshot::test::LogCapture log;
  AddSprite("shapes/not_there", {0, 0});
  RgbaImage f = Frame();
  Frame();
  Frame();
  // Three frames asked for the missing art, yet it is reported once, not once per frame.
  EXPECT_EQ(log.ErrorCount(), 1u);
  EXPECT_TRUE(log.ContainsError("shapes/not_there"));
  EXPECT_TRUE(PixelNear(f.At(100, 200), 255, 0, 255));
  // A name that leaves the art folder is refused the same way.
  AddSprite("../render/shapes/red_square", {2, 2});
  Frame();
  EXPECT_TRUE(log.ContainsError("refused"));
}

TEST_F(RendererTest, SvgArtIsRasterisedOncePerSizeBucket) {
  SpriteRenderer* sr = AddSprite("shapes/red_square", {0, 0}, {1, 1});
  Frame();
  EXPECT_EQ(renderer->sprites().rasterCount(), 1);
  // A slightly smaller size reuses the raster already made, while 2.5 units needs a finer one and
  // adds a second. The counter adds up over the renderer's life.
  sr->SetSize({0.95f, 0.95f});  // within the same bucket
  Frame();
  EXPECT_EQ(renderer->sprites().rasterCount(), 1);
  sr->SetSize({2.5f, 2.5f});
  Frame();
  EXPECT_EQ(renderer->sprites().rasterCount(), 2);
  EXPECT_EQ(SpriteCache::BucketOf(1.0f), 0);
  // The raster chosen for 1.3 is at least that large, so it is shrunk on screen rather than blown
  // up and blurred.
  EXPECT_GE(SpriteCache::BucketScale(SpriteCache::BucketOf(1.3f)), 1.3f);
}

TEST_F(RendererTest, DeviceResetDropsTexturesAndTheNextFrameRebuildsThem) {
  AddSprite("shapes/red_square", {0, 0});
  Frame();
  ASSERT_GT(renderer->sprites().size(), 0u);
  SDL_Event e{};
  // SDL sends this event when the graphics device was reset and its textures are lost, so the
  // cached ones must be given up, not reused.
  e.type = SDL_RENDER_DEVICE_RESET;
  renderer->HandleEvent(e);
  EXPECT_EQ(renderer->sprites().size(), 0u);
  RgbaImage f = Frame();
  EXPECT_TRUE(PixelNear(f.At(100, 200), 255, 0, 0));
  // The first raster and the one made after the reset: dropping textures does not set the counter
  // back.
  EXPECT_EQ(renderer->sprites().rasterCount(), 2);
}

TEST_F(RendererTest, WorldDrivenObjectsDrawAtTheInterpolatedPose) {
  SpriteRenderer* body = AddSprite("shapes/red_square", {0, 0}, {0.4f, 0.4f});
  SpriteRenderer* child = AddSprite("shapes/white_square", {0, 0}, {0.4f, 0.4f}, &body->gameObject());
  child->transform().SetLocalPosition({0, 1, 0});
  body->transform().SetWorldDriven(true);
  // The driven pose stays at the origin while the interpolator answers (1, -1), so the picture
  // tells which of the two was drawn.
  body->transform().SetDrivenPose({0, 0}, 0);
  renderer->SetPoseInterpolator([&](GameObject& o, float) -> std::optional<InterpolatedPose> {
    // No answer means that the object has no interpolated pose of its own; the child then takes
    // its place from its parent's drawn pose, (1, -1) plus (0, 1), which is pixel (150, 200).
    if (&o != &body->gameObject()) return std::nullopt;
    return InterpolatedPose{{1, -1}, 0};
  });
  RgbaImage f = Frame();
  EXPECT_TRUE(PixelNear(f.At(150, 250), 255, 0, 0));      // (1, -1)
  EXPECT_TRUE(PixelNear(f.At(150, 200), 255, 255, 255));  // the child follows, one unit above
  EXPECT_TRUE(PixelNear(f.At(100, 200), 0, 0, 0));
}

TEST_F(RendererTest, VisualPoseAlphaFadesTheSubtree) {
  SpriteRenderer* sr = AddSprite("shapes/white_square", {0, 0});
  VisualPose* v = sr->gameObject().AddComponent<VisualPose>();
  v->SetAlpha(0.5f);
  v->SetOffset({1, 0});
  RgbaImage f = Frame();
  // White at half alpha over black gives about 128, and the offset of one unit moves the sprite 50
  // pixels to the right.
  EXPECT_NEAR(f.At(150, 200).r, 128, 12);
  EXPECT_TRUE(PixelNear(f.At(100, 200), 0, 0, 0));
  EXPECT_EQ(sr->transform().position(), (Vec3{0, 0, 0}));  // the transform is not touched
}

TEST_F(RendererTest, CaptureSavesAPngThatReadsBackTheSame) {
  AddSprite("shapes/red_square", {0, 0});
  Frame();
  const std::string path = (std::filesystem::temp_directory_path() / "capshot_render_capture.png").string();
  ASSERT_TRUE(renderer->SaveCapture(path));
  std::optional<RgbaImage> back = RgbaImage::LoadFile(path);
  ASSERT_TRUE(back);
  // No frame runs between saving and this capture, so both hold the same picture and can be
  // compared exactly, without a tolerance.
  RgbaImage now = renderer->Capture();
  ASSERT_EQ(back->width(), now.width());
  EXPECT_EQ(back->pixels(), now.pixels());
  std::filesystem::remove(path);
  capshot::test::LogCapture log;
  // An empty image can't be saved: the call returns false and logs one error.
  EXPECT_FALSE(RgbaImage().SavePng(path));
  EXPECT_EQ(log.ErrorCount(), 1u);
}

TEST_F(RendererTest, RuntimePicturesShowAndFollowTheirChanges) {
  auto picture = std::make_shared<RgbaImage>(4, 4, Color{0, 1, 0, 1});
  GameObject* o = world.scene().CreateObject("picture");
  auto* sr = o->AddComponent<SpriteRenderer>();
  sr->SetSprite(Sprite::FromImage(picture));
  sr->SetSize({1, 1});
  EXPECT_TRUE(PixelNear(Frame().At(100, 200), 0, 255, 0));
  // The sprite shares this picture, so its pixels can be edited in place. The change is announced
  // after the last pixel is set, and the next frame shows it.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) picture->Set(x, y, {0, 0, 255, 255});
  picture->MarkChanged();
  EXPECT_TRUE(PixelNear(Frame().At(100, 200), 0, 0, 255));
}

TEST_F(RendererTest, ScreenSizeChangesResizeTheOffscreenTarget) {
  AddSprite("shapes/red_square", {0, 0});
  world.screen() = {100, 300};
  RgbaImage f = Frame();
  EXPECT_EQ(f.width(), 100);
  EXPECT_EQ(f.height(), 300);
  // The visible height stays 8 units, so the scale becomes 300 / 8 = 37.5 pixels per unit and the
  // origin lands at (50, 150).
  EXPECT_TRUE(PixelNear(f.At(50, 150), 255, 0, 0));
}

TEST_F(RendererTest, SpriteMaskKeepsOnlyWhatIsInsideIt) {
  // Liquid 2 x 2 units (100 x 100 px) around the origin; a mask over its lower half.
  GameObject* bottle = world.scene().CreateObject("bottle");
  SpriteRenderer* liquid = AddSprite("shapes/white_square", {0, 0}, {2, 2}, bottle);
  liquid->SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
  GameObject* maskObject = world.scene().CreateObject("mask", bottle);
  maskObject->transform().SetLocalPosition({0, -1, 0});
  auto* mask = maskObject->AddComponent<SpriteMask>();
  // With the pivot at the bottom centre, the mask grows upwards from its position: one unit high
  // from y = -1, it covers rows 200 to 250. Scaling it later lowers its top edge and leaves the
  // bottom where it is.
  mask->SetSprite(Sprite::Art("shapes/white_square").SetPivot({0.5f, 0}));
  mask->SetSize({2, 1});
  RgbaImage f = Frame();
  EXPECT_TRUE(PixelNear(f.At(100, 240), 255, 255, 255));  // lower half shows
  EXPECT_TRUE(PixelNear(f.At(100, 160), 0, 0, 0));        // upper half is cut
  // Half the height leaves rows 225 to 250 visible, so row 215 is now cut.
  maskObject->transform().SetLocalScale({1, 0.5f, 1});    // the level drops
  f = Frame();
  EXPECT_TRUE(PixelNear(f.At(100, 240), 255, 255, 255));
  EXPECT_TRUE(PixelNear(f.At(100, 215), 0, 0, 0));
  // The turn carries the visible strip from below the centre to its right, columns 125 to 150.
  bottle->transform().SetRotationZ(90);  // the mask turns with the bottle
  f = Frame();
  EXPECT_TRUE(PixelNear(f.At(140, 200), 255, 255, 255));
  EXPECT_TRUE(PixelNear(f.At(60, 200), 0, 0, 0));
  // A sprite set to show inside a mask disappears when no mask is active; it does not fall back to
  // being drawn whole.
  maskObject->SetActive(false);  // no mask: nothing inside one to show
  f = Frame();
  EXPECT_TRUE(PixelNear(f.At(140, 200), 0, 0, 0));
}

TEST_F(RendererTest, ACameraDrawsIntoARenderTextureShownOnABillboard) {
  constexpr int kEffects = 8;
  // Layers are bits in the mask: the main camera sees all but this layer, and the effects camera
  // below sees this one alone.
  camera->SetCullingMask(~(1u << kEffects));
  // The effect, far away on its own layer, seen only by the effects camera.
  SpriteRenderer* effect = AddSprite("shapes/red_square", {100, 100}, {2, 2});
  effect->gameObject().SetLayer(kEffects);
  GameObject* fxCam = world.scene().CreateObject("effects camera");
  fxCam->transform().SetPosition({100, 100, -10});
  auto* fx = fxCam->AddComponent<Camera>();
  // The effects camera shows 2 x 2 units, which the effect fills exactly, so the whole texture
  // turns red.
  fx->SetOrthographicSize(1);
  fx->SetCullingMask(1u << kEffects);
  fx->SetBackgroundColor({0, 0, 0, 0});
  auto texture = std::make_shared<RenderTexture>(64, 64);
  fx->SetTargetTexture(texture);
  // The second camera does not take over as the main one.
  EXPECT_EQ(Camera::Main(), camera);

  SpriteRenderer* billboard = AddSprite("shapes/white_square", {-1, 0}, {1, 1});
  // The billboard keeps its white sprite for shape and place; the texture set on its material
  // supplies the picture.
  billboard->material().SetTexture(Material::kMainTexture, Sprite::FromRenderTexture(texture));
  RgbaImage f = Frame();
  EXPECT_TRUE(PixelNear(f.At(50, 200), 255, 0, 0));  // the billboard shows the effect
  EXPECT_TRUE(PixelNear(f.At(100, 200), 0, 0, 0));   // the main camera does not see the effect layer
  EXPECT_EQ(f.width(), 200);                         // and the screen is still the screen
}

TEST_F(RendererTest, RenderingCanBeSwitchedOff) {
  AddSprite("shapes/red_square", {0, 0});
  Frame();
  const int64_t drawn = renderer->framesDrawn();
  renderer->SetRenderingEnabled(false);
  // The world keeps running its frames while drawing is off; only the count of drawn frames stands
  // still.
  world.RunFrames(3);
  EXPECT_EQ(renderer->framesDrawn(), drawn);
}

}  // namespace
}  // namespace engine
