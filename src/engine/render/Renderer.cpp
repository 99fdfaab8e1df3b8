/*
 * Turns the scene tree into a picture. OnRender decides whether this frame is drawn; Draw has
 * Collect flatten the tree into lists of items and cameras, sorts both, then runs the cameras with
 * a render texture, the screen cameras and the layers, in that order. OnFrameEnd presents the
 * result, so a windowed capture belongs between the two calls. The texture caches are built on one
 * SDL renderer and are replaced whenever the headless one is.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderable.h"
#include "engine/render/ScreenSpaceRoot.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/VisualPose.h"

namespace engine {

namespace {
// Textures unused this many frames are let go.
constexpr int64_t kEvictAfterFrames = 600;

SDL_Color ToSdl(Color c) {
  const Rgba8 k = ToRgba8(c);
  return {k.r, k.g, k.b, k.a};
}
}  // namespace

// A renderable with the pose, alpha and depth worked out during the walk, so every camera draws
// from the same values.
struct Renderer::Item {
  Renderable* renderable;
  DrawState state;
  float z;
  uint32_t layerBit;
  size_t seq;
};

// Holds the position the camera's object is drawn at, interpolation and VisualPose included, so
// the view moves in step with the sprites.
struct Renderer::CameraItem {
  Camera* camera;
  Vec2 position;
  size_t seq;
};

std::unique_ptr<Renderer> Renderer::CreateHeadless(World& world) {
  return std::unique_ptr<Renderer>(new Renderer(world, nullptr, true));
}

std::unique_ptr<Renderer> Renderer::CreateWindowed(World& world, SDL_Renderer* target) {
  if (!target) Log(LogLevel::Error, "[Render]", "windowed renderer created without an SDL renderer");
  return std::unique_ptr<Renderer>(new Renderer(world, target, false));
}

Renderer::Renderer(World& world, SDL_Renderer* target, bool headless)
    : world_(world), headless_(headless), sdl_(target) {
  if (headless_) {
    EnsureTarget();
  } else {
    sprites_ = std::make_unique<SpriteCache>(sdl_);
    textures_ = std::make_unique<TextureCache>(sdl_);
  }
}

Renderer::~Renderer() {
  // Layers may hold textures through the caches; they go first.
  layers_.clear();
  ReleaseTarget();
}

void Renderer::ReleaseTarget() {
  // The caches go while their renderer still exists, because SDL_DestroyRenderer frees its
  // textures too. The surface goes last, as the software renderer draws into it. Windowed, only
  // the caches are dropped: the app owns the renderer.
  sprites_.reset();
  textures_.reset();
  if (headless_) {
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
    sdl_ = nullptr;
    surface_ = nullptr;
  }
}

void Renderer::EnsureTarget() {
  if (!headless_) return;
  const int w = std::max(1, world_.screen().width), h = std::max(1, world_.screen().height);
  // The target is rebuilt only when the world's screen size has changed or an earlier attempt left
  // sdl_ null. After a failure Draw returns early, and the next draw tries again.
  if (surface_ && surface_->w == w && surface_->h == h && sdl_) return;
  ReleaseTarget();
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface_) sdl_ = SDL_CreateSoftwareRenderer(surface_);
  if (!sdl_)
    Log(LogLevel::Error, "[Render]", std::string("cannot create the offscreen renderer: ") + SDL_GetError());
  sprites_ = std::make_unique<SpriteCache>(sdl_);
  textures_ = std::make_unique<TextureCache>(sdl_);
  // Textures taken from the old caches are gone; the new number lets their holders notice.
  ++generation_;
}

void Renderer::DropTextures() {
  if (sprites_) sprites_->Clear();
  if (textures_) textures_->Clear();
  ++generation_;
}

void Renderer::HandleEvent(const SDL_Event& event) {
  if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
    Log(LogLevel::Important, "[Render]", "render device reset: textures are made again");
    DropTextures();
  }
}

void Renderer::OnRender(float interpolation) {
  drewThisFrame_ = false;
  const bool requested = drawRequested_;
  // A request is good for one frame, and is used up even if rendering is on anyway.
  drawRequested_ = false;
  if (!enabled_ && !requested) {
    if (keepLayers_)
      for (const auto& layer : layers_) layer->Skip();
    return;
  }
  Draw(interpolation);
}

void Renderer::OnFrameEnd() {
  // After a present SDL treats the back buffer as undefined, so a frame that was not drawn must
  // not be presented again.
  if (!headless_ && present_ && drewThisFrame_ && sdl_) SDL_RenderPresent(sdl_);
}

// Walks depth first, handing each object's pose, z and alpha down to its children. An inactive
// object or a ScreenSpaceRoot returns before the recursion, which leaves out its whole subtree.
void Renderer::Collect(GameObject& o, const Pose2D& parent, float parentZ, float parentAlpha,
                       float interpolation) {
  if (!o.IsAlive() || !o.activeSelf()) return;
  VisualPose* visual = nullptr;
  // Runs before the pose is built because the VisualPose may sit anywhere in the component list;
  // the first live one counts.
  for (const auto& c : o.components()) {
    if (!c->IsAlive()) continue;
    if (dynamic_cast<ScreenSpaceRoot*>(c.get())) return;  // drawn by a screen-space layer
    if (!visual) visual = dynamic_cast<VisualPose*>(c.get());
  }

  Transform& t = o.transform();
  const Vec3 ls = t.localScale();
  Pose2D pose;
  float z;
  // A world-driven object already has its position and rotation in scene terms, so only scale
  // comes from the parent: a local scale of 0.5 under a parent drawn at 2 gives 1.
  if (t.IsWorldDriven()) {
    std::optional<InterpolatedPose> ip = interpolator_ ? interpolator_(o, interpolation) : std::nullopt;
    const Vec3 p = t.position();
    pose.position = ip ? ip->position : p.xy();
    pose.rotation = ip ? ip->rotation : t.rotationZ();
    pose.scale = {parent.scale.x * ls.x, parent.scale.y * ls.y};
    if (visual) {
      // Added after rotation and scale, so the offset runs along the scene's axes however the body
      // is turned.
      pose.position += visual->offset();
      pose.rotation += visual->rotation();
      pose.scale = {pose.scale.x * visual->scale().x * visual->feedbackScale(),
                    pose.scale.y * visual->scale().y * visual->feedbackScale()};
    }
    z = p.z;
  } else {
    const Vec3 lp = t.localPosition();
    Pose2D local{lp.xy(), t.localRotationZ(), {ls.x, ls.y}};
    if (visual) local = visual->Adjust(local);
    pose = parent.Compose(local);
    // Depth adds up without scaling: a child at z -1 under a parent at 3 gets 2, and at equal
    // layer and order is drawn over the parent.
    z = parentZ + lp.z;
  }
  const float alpha = parentAlpha * (visual ? visual->alpha() : 1.0f);
  // Masking with 31 keeps the shift defined for a 32-bit value; layer 33 shares bit 1 with layer
  // 1.
  const uint32_t layerBit = 1u << (static_cast<unsigned>(o.layer()) & 31u);

  for (const auto& c : o.components()) {
    if (!c->IsAlive() || !c->enabled()) continue;
    if (auto* r = dynamic_cast<Renderable*>(c.get())) {
      items_.push_back({r, {pose, alpha}, z, layerBit, seq_++});
    } else if (auto* cam = dynamic_cast<Camera*>(c.get())) {
      cameras_.push_back({cam, pose.position, seq_++});
    } else if (dynamic_cast<SpriteMask*>(c.get())) {
      // Noted during the walk, before anything is drawn, so PoseOf finds a mask wherever it stands
      // in the tree.
      notedPoses_[&o] = pose;
    }
  }
  for (GameObject* child : o.children()) Collect(*child, pose, z, alpha, interpolation);
}

void Renderer::Draw(float interpolation) {
  EnsureTarget();
  if (!sdl_) return;
  // Counts draws, not world frames, so textures do not age while rendering is off.
  ++frames_;
  drawnAtFrame_ = world_.time().frameCount;
  sprites_->SetFrame(frames_);
  textures_->SetFrame(frames_);

  const Vec2 screen{static_cast<float>(std::max(1, world_.screen().width)),
                    static_cast<float>(std::max(1, world_.screen().height))};
  SDL_RenderSetClipRect(sdl_, nullptr);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);

  items_.clear();
  cameras_.clear();
  notedPoses_.clear();
  seq_ = 0;
  for (GameObject* root : world_.scene().Roots()) Collect(*root, Pose2D{}, 0, 1, interpolation);
  // Depth matters only within one sorting layer and order. The walk number settles what is left,
  // so equal objects keep their order from frame to frame, children over parents.
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    const int la = a.renderable->sortingLayer(), lb = b.renderable->sortingLayer();
    if (la != lb) return la < lb;
    const int oa = a.renderable->sortingOrder(), ob = b.renderable->sortingOrder();
    if (oa != ob) return oa < ob;
    if (a.z != b.z) return a.z > b.z;
    return a.seq < b.seq;
  });
  std::stable_sort(cameras_.begin(), cameras_.end(), [](const CameraItem& a, const CameraItem& b) {
    return a.camera->depth() < b.camera->depth();
  });

  RenderContext ctx(sdl_, *sprites_, *textures_, screen, frames_);
  ctx.SetPoses(&notedPoses_);
  auto drawItems = [&](const Camera& camera) {
    const uint32_t mask = camera.cullingMask();
    for (const Item& item : items_) {
      // Bit n of the mask lets layer n through: a mask of 5 draws layers 0 and 2.
      if (!(mask & item.layerBit) || !item.renderable->IsAlive()) continue;
      item.renderable->Render(ctx, item.state);
    }
  };

  // Cameras that draw into render textures go first, so the screen can show what they drew.
  for (const CameraItem& cam : cameras_) {
    const auto& target = cam.camera->targetTexture();
    if (!cam.camera->IsAlive() || !target) continue;
    SDL_Texture* texture = sprites_->Target(*target);
    // Skipped on failure, since the clear below would otherwise wipe whichever target is still
    // set.
    if (!texture || SDL_SetRenderTarget(sdl_, texture) != 0) continue;
    const Rgba8 bg = ToRgba8(cam.camera->backgroundColor());
    SDL_SetRenderDrawColor(sdl_, bg.r, bg.g, bg.b, bg.a);
    SDL_RenderClear(sdl_);
    // OnScreen tests against this size, so it must follow the target, and is set back before the
    // screen cameras run.
    ctx.SetScreenSize({static_cast<float>(target->width()), static_cast<float>(target->height())});
    ctx.SetView(cam.camera->ViewAt(cam.position));
    drawItems(*cam.camera);
  }
  SDL_SetRenderTarget(sdl_, nullptr);
  ctx.SetScreenSize(screen);
  // Gives a black frame when no camera draws to the screen.
  SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
  SDL_RenderClear(sdl_);

  bool first = true;
  for (const CameraItem& cam : cameras_) {
    if (!cam.camera->IsAlive() || cam.camera->targetTexture()) continue;
    // The first screen camera clears whatever its flags say; a later one draws over the picture so
    // far unless it asks for SolidColor.
    if (first || cam.camera->clearFlags() == CameraClearFlags::SolidColor) {
      const SDL_Color bg = ToSdl(cam.camera->backgroundColor());
      SDL_SetRenderDrawColor(sdl_, bg.r, bg.g, bg.b, 255);
      SDL_RenderClear(sdl_);
    }
    first = false;
    ctx.SetView(cam.camera->ViewAt(cam.position));
    drawItems(*cam.camera);
  }

  for (const auto& layer : layers_) {
    // A clip rectangle left by the previous layer would cut this one.
    SDL_RenderSetClipRect(sdl_, nullptr);
    layer->Draw(ctx);
  }
  SDL_RenderSetClipRect(sdl_, nullptr);
  // SDL may batch draw commands; this carries them out now, so the target holds the finished
  // frame.
  SDL_RenderFlush(sdl_);

  stats_ = {ctx.drawn, ctx.culled, static_cast<int>(cameras_.size())};
  drewThisFrame_ = true;
  // The sweep runs every 120 draws, so an unused texture can stay somewhat longer than
  // kEvictAfterFrames.
  if (frames_ % 120 == 0) {
    sprites_->EvictUnused(kEvictAfterFrames);
    textures_->EvictUnused(kEvictAfterFrames);
  }
}

// Gives an empty image on failure, which SaveCapture turns into false.
RgbaImage Renderer::Capture() {
  RgbaImage image;
  if (!sdl_) return image;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0 || w <= 0 || h <= 0) {
    Log(LogLevel::Error, "[Render]", std::string("cannot read the frame size: ") + SDL_GetError());
    return image;
  }
  image.Resize(w, h);
  if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, image.mutablePixels().data(), w * 4) != 0) {
    Log(LogLevel::Error, "[Render]", std::string("cannot read the frame: ") + SDL_GetError());
    return RgbaImage();
  }
  // The pixels were written through mutablePixels() after Resize had counted its own change.
  image.MarkChanged();
  return image;
}

bool Renderer::SaveCapture(const std::string& path) {
  RgbaImage image = Capture();
  if (image.empty()) return false;
  return image.SavePng(path);
}

}  // namespace engine
