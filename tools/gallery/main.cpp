// Renders picture sheets of the game's art, assembled the way the game assembles it, into PNG files:
//
//   capshot_gallery OUT_DIR [--art ART_DIR] [--catalogue itemdata.txt]
//
// bottles.png (every variant), bottle_<variant>.png (four colours, faces and moods each),
// faces_<mood>.png (all 24 faces), pickups.png, objects.png, themes.png. Runs headless. The exit
// code is 0 when every sheet was written and no art was missing, 1 otherwise; the files written are
// listed on stdout, problems on stderr.
//
//   capshot_gallery --contact SHEET.png [--title TEXT] [--columns N] [--cell WIDTH] PICTURE.png...
//
// puts the given pictures (screenshots) on one contact sheet, each with its file name under it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ContactSheet.h"
#include "GalleryBottle.h"
#include "engine/core/Engine.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphics.h"
#include "game/looks/ItemData.h"
#include "game/screens/ThemeDecor.h"
#include "game/templates/FaceTemplates.h"

namespace fs = std::filesystem;

namespace {

// The art and catalogue paths fall back to values fixed at build time. An empty out means no
// directory was given, which Run treats as a usage error.
struct Options {
  fs::path out;
  std::string art = CAPSHOT_GALLERY_ART;
  std::string catalogue = CAPSHOT_GALLERY_CATALOGUE;
};

// Shared by Sheet::Save, ThemeSheet, Run and the log sink. Anything above zero at the end turns
// the exit code into 1.
int g_errors = 0;
// Filled by Save only after a successful write, and printed once all sheets are done.
std::vector<std::string> g_written;

engine::Color Hex(const char* hex) {
  engine::Color c = engine::Color::White();
  engine::Color::FromHex(hex, c);
  return c;
}

// One picture: a world with a headless renderer and a camera framing `view` (scene units).
class Sheet {
 public:
  Sheet(const Options& options, engine::Rect view, float pixelsPerUnit, engine::Color background) {
    // The picture's size in pixels follows from the view, so both share one aspect ratio: a view
    // of 8 by 2 units at 100 pixels per unit makes 800 by 200.
    world_.screen() = {static_cast<int>(std::lround(view.width * pixelsPerUnit)),
                       static_cast<int>(std::lround(view.height * pixelsPerUnit))};
    engine::ArtLibrary::Instance().SetRoot(options.art);
    renderer_ = &engine::InstallHeadlessGraphics(world_).renderer;
    engine::GameObject* cam = world_.scene().CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    const engine::Vec2 c = view.Center();
    // Looks at the middle of the view from z -10, while the sprites lie at z 0.
    cam->transform().SetPosition({c.x, c.y, -10});
    auto* camera = cam->AddComponent<engine::Camera>();
    // The orthographic size is half the visible height, so the view fills the picture from bottom
    // to top.
    camera->SetOrthographicSize(view.height / 2);
    camera->SetBackgroundColor(background);
  }

  engine::World& world() { return world_; }

  // Places art by its centre, with the size in scene units. The renderer is returned so callers
  // can still tint it, turn it or change its draw mode.
  engine::SpriteRenderer* Sprite(const std::string& art, engine::Vec2 at, engine::Vec2 size, int order = 0) {
    engine::GameObject* g = world_.scene().CreateObject(art);
    g->transform().SetPosition({at.x, at.y, 0});
    auto* s = g->AddComponent<engine::SpriteRenderer>();
    s->SetSprite(engine::Sprite::Art(art));
    s->SetSize(size);
    s->SetSortingOrder(order);
    return s;
  }

  // Lets every object start, puts the faces in their moods, draws and saves.
  void Save(const fs::path& path) {
    // Two frames are needed. The first lets the face controllers start and create their
    // animations, without which ApplyMoods would skip them; the second draws the moods that were
    // set in between.
    world_.RunFrame(1.0 / 60);
    gallery::ApplyMoods(world_);
    world_.RunFrame(1.0 / 60);
    if (renderer_->SaveCapture(path.string())) {
      g_written.push_back(path.string());
    } else {
      std::fprintf(stderr, "could not write %s\n", path.string().c_str());
      ++g_errors;
    }
  }

 private:
  engine::World world_;
  // Not owned: it points at the renderer that was set up for world_ in the constructor.
  engine::Renderer* renderer_ = nullptr;
};

// The catalogue's colours, so the bottles wear what players can buy.
std::vector<capshot::ColorData> ReadColours(const std::string& path) {
  std::vector<capshot::ColorData> colours;
  std::ifstream in(path);
  // A file that could not be opened also ends up here as a discarded value, because the parser
  // finds no input, so it takes the same white fallback as bad JSON.
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (!doc.is_discarded() && doc.contains("colors") && doc["colors"].is_array()) {
    for (const auto& c : doc["colors"]) {
      capshot::ColorData d;
      d.color = c.value("color", "#ffffff");
      // An empty second colour is how Look tells a plain colour from a gradient.
      d.color1 = c.value("color1", "");
      colours.push_back(d);
    }
  }
  // The list must never be returned empty, because BottleSheets takes indices modulo its size.
  // This fallback is reported but not added to g_errors, so it does not change the exit code.
  if (colours.empty()) {
    std::fprintf(stderr, "no colours in %s; painting white\n", path.c_str());
    colours.emplace_back();
  }
  return colours;
}

// Face numbers may run past the end and wrap round: with 24 faces, 30 becomes face 6. That lets
// callers count upwards without knowing how many faces there are.
gallery::BottleLook Look(capshot::ColorData colour, int faceID, gallery::Mood mood) {
  gallery::BottleLook look;
  look.color = colour.GetColor();
  look.gradient = !colour.color1.empty();
  look.color1 = colour.GetColor1();
  look.faceID = faceID % capshot::FaceTemplates::kFaceCount;
  look.mood = mood;
  return look;
}

const engine::Color kBackdrop{0.80f, 0.90f, 0.98f, 1};

void BottleSheets(const Options& o, const std::vector<gallery::BottleArt>& bottles,
                  const std::vector<capshot::ColorData>& colours,
                  const std::vector<capshot::FaceArt>& faces) {
  // Every variant side by side.
  {
    const int columns = 6;
    const float cellW = 1.5f, cellH = 3.8f;
    // Rounds up, so 13 bottles in 6 columns get 3 rows.
    const int rows = (static_cast<int>(bottles.size()) + columns - 1) / columns;
    Sheet sheet(o, {0, 0, columns * cellW, rows * cellH}, 100, kBackdrop);
    for (size_t i = 0; i < bottles.size(); ++i) {
      const int c = static_cast<int>(i) % columns, r = static_cast<int>(i) / columns;
      // Scene y grows upwards, so the row is counted from the top by subtracting it from rows.
      // With 3 rows, row 0 is centred at 2.5 * 3.8 - 0.15 = 9.35; the 0.15 sets the bottle a
      // little below the cell's middle.
      const engine::Vec2 at{(c + 0.5f) * cellW, (rows - r - 0.5f) * cellH - 0.15f};
      gallery::AssembleBottle(
          sheet.world(), bottles[i],
          Look(colours[(i * 3 + 1) % colours.size()], static_cast<int>(i), gallery::Mood::Idle), at, faces);
    }
    sheet.Save(o.out / "bottles.png");
  }
  // Each variant in four looks and moods.
  const gallery::Mood moods[] = {gallery::Mood::Idle, gallery::Mood::Happy, gallery::Mood::Sad,
                                 gallery::Mood::Blink};
  for (size_t v = 0; v < bottles.size(); ++v) {
    const float cellW = 1.6f, cellH = 3.8f;
    // A fresh world per variant keeps the bottles of one sheet out of the next. Four cells of 1.6
    // units at 120 pixels each make a picture of 768 by 456.
    Sheet sheet(o, {0, 0, 4 * cellW, cellH}, 120, kBackdrop);
    for (int i = 0; i < 4; ++i) {
      // Four looks per variant, five colours apart: with 10 colours, variant 2 in look 3 takes (8
      // + 15) % 10 = 3.
      const size_t colour = (v * 4 + static_cast<size_t>(i) * 5) % colours.size();
      // The face number moves on by four per variant, so six variants show 24 different faces
      // before Look wraps round to face 0.
      gallery::AssembleBottle(sheet.world(), bottles[v],
                              Look(colours[colour], static_cast<int>(v) * 4 + i, moods[i]),
                              {(i + 0.5f) * cellW, cellH / 2 - 0.15f}, faces);
    }
    sheet.Save(o.out / ("bottle_" + bottles[v].variant + ".png"));
  }
}

void FaceSheets(const Options& o, const std::vector<capshot::FaceArt>& faces) {
  const std::pair<gallery::Mood, const char*> moods[] = {{gallery::Mood::Idle, "idle"},
                                                         {gallery::Mood::Happy, "happy"},
                                                         {gallery::Mood::Sad, "sad"},
                                                         {gallery::Mood::Blink, "blink"}};
  for (const auto& [mood, name] : moods) {
    // The grid has 24 cells, so a larger kFaceCount would put faces below the view unless rows
    // grows with it.
    const int columns = 6, rows = 4;
    const float cell = 1.6f;
    Sheet sheet(o, {0, 0, columns * cell, rows * cell * 0.8f}, 100, Hex("#ffd9a8"));
    for (int id = 0; id < capshot::FaceTemplates::kFaceCount; ++id) {
      const int c = id % columns, r = id / columns;
      // Cells are 1.6 wide and 1.28 high. Face 13 is in column 1, row 2, so it sits at x 2.4 and y
      // 1.5 * 1.28 = 1.92. A width of 1.3 leaves 0.3 between neighbours.
      gallery::AssembleFace(sheet.world(), id, mood, {(c + 0.5f) * cell, (rows - r - 0.5f) * cell * 0.8f},
                            1.3f, faces);
    }
    sheet.Save(o.out / (std::string("faces_") + name + ".png"));
  }
}

void PickupSheet(const Options& o) {
  // Positions are set by hand for this view of 8 by 2 units. The sprites all have sorting order 0,
  // so they are spaced not to overlap; keep it that way when adding one.
  Sheet sheet(o, {0, 0, 8, 2}, 100, kBackdrop);
  sheet.Sprite("pickups/star", {1, 1}, {1, 1});
  sheet.Sprite("pickups/gem", {2.3f, 1}, {1, 1});
  sheet.Sprite("pickups/star_collect", {3.8f, 1}, {1.6f, 1.6f});
  sheet.Sprite("pickups/gem_collect", {5.5f, 1}, {1.6f, 1.6f});
  sheet.Sprite("pickups/star_sparkle", {6.7f, 1.4f}, {0.64f, 0.64f});
  sheet.Sprite("pickups/gem_sparkle", {6.7f, 0.6f}, {0.64f, 0.64f});
  sheet.Sprite("icons/star_icon", {7.5f, 1.5f}, {0.48f, 0.48f});
  sheet.Sprite("icons/gem_icon", {7.5f, 1.0f}, {0.48f, 0.48f});
  sheet.Sprite("icons/coin_icon", {7.5f, 0.5f}, {0.48f, 0.48f});
  sheet.Save(o.out / "pickups.png");
}

void ObjectSheet(const Options& o) {
  Sheet sheet(o, {0, 0, 12, 8}, 100, kBackdrop);
  // The library is one shared instance, so the insets stay registered after this sheet is gone.
  // They have to be set before the sliced sprites below are made.
  engine::ArtLibrary& art = engine::ArtLibrary::Instance();
  // The slab insets (left, bottom, right, top in sprite pixels) and the bouncy pad's three-slice.
  for (const char* name :
       {"objects/platform", "objects/platform_wood", "objects/platform_stone", "objects/platform_tint"})
    art.SetSpriteDefaults(name, {{16, 22, 16, 18}, 100, {0.5f, 0.5f}});
  art.SetSpriteDefaults("objects/platform_shadow", {{16, 16, 16, 16}, 100, {0.5f, 0.5f}});
  // Insets only at the left and right: the two ends keep their shape and the middle stretches with
  // the width, while the height scales as a whole.
  art.SetSpriteDefaults("objects/bouncy_wall", {{28, 0, 28, 0}, 100, {0.5f, 0.5f}});
  art.SetSpriteDefaults("objects/bouncy_wall_squash", {{28, 0, 28, 0}, 100, {0.5f, 0.5f}});

  // The default order of 1 leaves 0 free for shadows, which must lie under their platforms.
  auto sliced = [&](const std::string& name, engine::Vec2 at, engine::Vec2 size, int order = 1) {
    auto* s = sheet.Sprite(name, at, size, order);
    s->SetSprite(engine::Sprite::Art(name));  // picks up the insets registered above
    // Sliced drawing keeps the borders at their own size and stretches what lies between them,
    // which is what the different sizes below are there to show.
    s->SetDrawMode(engine::SpriteDrawMode::Sliced);
    return s;
  };
  // Platforms at a few sizes, with the shadow under the plain one.
  const engine::Vec2 sizes[] = {{1.2f, 0.64f}, {3.0f, 0.64f}, {1.2f, 1.2f}, {4.5f, 1.0f}};
  // The left edge of the next platform. It advances by each width plus a gap of 0.3, so the four
  // start at 0.3, 1.8, 5.1 and 6.6, and the last ends at 11.1, inside the 12 units of the view.
  float x = 0.3f;
  for (const auto& s : sizes) {
    const engine::Vec2 at{x + s.x / 2, 7.2f};
    // Being 0.2 taller and 0.1 lower puts the shadow's top edge level with the platform's and lets
    // it show 0.2 below.
    sliced("objects/platform_shadow", {at.x, at.y - 0.1f}, {s.x, s.y + 0.2f}, 0);
    sliced("objects/platform", at, s);
    x += s.x + 0.3f;
  }
  sliced("objects/platform_wood", {1.8f, 5.9f}, {3.0f, 0.64f});
  sliced("objects/platform_stone", {5.3f, 5.9f}, {3.0f, 0.8f});
  sliced("objects/platform_tint", {8.8f, 5.9f}, {3.0f, 0.64f})->SetColor(Hex("#7ed957"));

  sheet.Sprite("objects/teleport_entry", {1.0f, 4.3f}, {1.2f, 1.2f});
  sheet.Sprite("objects/teleport_exit", {2.5f, 4.3f}, {1.2f, 1.2f});
  sheet.Sprite("objects/wind_zone", {5.0f, 4.3f}, {2.56f, 1.28f});
  sheet.Sprite("objects/wind_zone", {8.5f, 4.3f}, {3.2f, 1.0f})->transform().SetRotationZ(20);

  // Laser gate: emitter, beam up to the door, and the button in both frames.
  sheet.Sprite("objects/laser_emitter", {1.0f, 0.5f}, {0.64f, 0.64f});
  // The beam spans y 0.8 to 3.0, so it starts just inside the emitter, whose top is at 0.82, and
  // no gap shows between them.
  sheet.Sprite("objects/laser_beam", {1.0f, 1.9f}, {0.24f, 2.2f});
  sheet.Sprite("objects/laser_door", {2.2f, 1.6f}, {0.48f, 1.6f});
  sheet.Sprite("objects/laser_button_up", {3.5f, 0.5f}, {0.96f, 0.6f});
  sheet.Sprite("objects/laser_button_pressed", {4.7f, 0.5f}, {0.96f, 0.6f});

  // Bouncy walls: native, stretched, squashed and on its side.
  sliced("objects/bouncy_wall", {6.6f, 0.5f}, {1.6f, 0.64f});
  sliced("objects/bouncy_wall", {9.0f, 0.5f}, {3.0f, 0.64f});
  sliced("objects/bouncy_wall_squash", {6.6f, 1.6f}, {1.6f, 0.64f});
  // Tilted rather than upright: SDL's software renderer maps textures wrongly on quads turned by
  // exactly 90 degrees, and this sheet is drawn by it.
  sliced("objects/bouncy_wall", {11.0f, 2.2f}, {2.4f, 0.64f})->transform().SetRotationZ(60);

  const char* decor[] = {"decor_cloud", "decor_bush",    "decor_flower",
                         "decor_rock",  "decor_sparkle", "decor_arrow_sign"};
  for (int i = 0; i < 6; ++i) {
    const std::string name = std::string("objects/") + decor[i];
    engine::Vec2 native = engine::Sprite::Art(name).NativeSize();
    // Art that reports no size is treated as a unit square, which also keeps the division below
    // away from zero.
    if (native.x <= 0) native = {1, 1};
    // Fits the longer side to 0.9 units and keeps the proportions: a native size of 2 by 1 is
    // drawn at 0.9 by 0.45.
    const float scale = 0.9f / std::max(native.x, native.y);
    // Two rows of three, 1.1 units apart: item 4 goes to x 7.6, y 2.6.
    sheet.Sprite(name, {6.5f + (i % 3) * 1.1f, i < 3 ? 3.6f : 2.6f}, {native.x * scale, native.y * scale});
  }
  sheet.Save(o.out / "objects.png");
}

void ThemeSheet(const Options& o) {
  const fs::path file = fs::path(o.art) / "backgrounds" / "themes.json";
  std::ifstream in(file);
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  // Counted as a problem, but the sheet is still drawn with the backgrounds untinted. That is why
  // the loop tests the document again before reading from it.
  if (doc.is_discarded() || !doc.contains("themes")) {
    std::fprintf(stderr, "unreadable %s\n", file.string().c_str());
    ++g_errors;
  }
  const int columns = 6, rows = 2;
  const float w = 1.8f, h = 3.2f, gap = 0.1f;
  Sheet sheet(o, {0, 0, columns * (w + gap), rows * (h + gap)}, 150, Hex("#2b2340"));
  for (int id = 0; id < capshot::ThemeDecor::kThemeCount; ++id) {
    const int c = id % columns, r = id / columns;
    // Half a gap surrounds each tile, which leaves a full gap between neighbours. Theme 7 is in
    // column 1, row 1, so its centre is at x 1.9 + 0.05 + 0.9 = 2.85 and y 0.05 + 1.6 = 1.65.
    const engine::Vec2 at{c * (w + gap) + gap / 2 + w / 2, (rows - r - 1) * (h + gap) + gap / 2 + h / 2};
    auto* bg = sheet.Sprite("backgrounds/bg_tint", at, {w, h}, 0);
    // The file may list fewer themes than kThemeCount; those beyond its end keep the plain
    // background.
    if (!doc.is_discarded() && doc.contains("themes") && id < static_cast<int>(doc["themes"].size())) {
      const auto& t = doc["themes"][id];
      // The string returned by value is a temporary that lives until the end of this statement, so
      // Hex may read its pointer but must not keep it.
      bg->material().SetColor(engine::Material::kGradientBottom,
                              Hex(t.value("colorBottom", "#ffffff").c_str()));
      bg->material().SetColor(engine::Material::kGradientTop, Hex(t.value("colorTop", "#ffffff").c_str()));
    }
    // Order 1 puts the theme's own art over the tinted background at order 0.
    sheet.Sprite(capshot::ThemeDecor::ThemeArt(id), at, {w, h}, 1);
  }
  sheet.Save(o.out / "themes.png");
}

// Returns 2 so callers can pass it straight on as the exit code, apart from the 1 of a run that
// failed.
int Usage() {
  std::fprintf(stderr,
               "usage: capshot_gallery OUT_DIR [--art ART_DIR] [--catalogue itemdata.txt]\n"
               "       capshot_gallery --contact SHEET.png [--title TEXT] [--columns N] [--cell WIDTH] "
               "PICTURE.png...\n");
  return 2;
}

int Contact(int argc, char** argv) {
  fs::path out;
  std::string title;
  int columns = 6, cell = 270;
  std::vector<fs::path> pictures;
  // Accepts whole decimal numbers from 1 to 4096 and leaves the target untouched otherwise. "12x"
  // fails on the leftover x, an empty text reads as 0 and is too small, and an overflowing one is
  // clamped by strtol to a value outside the range.
  auto number = [](const char* text, int& to) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!end || *end || v < 1 || v > 4096) return false;
    to = static_cast<int>(v);
    return true;
  };
  // Starts at 2 because argv[1] is the --contact switch itself.
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--title" && i + 1 < argc) {
      title = argv[++i];
    } else if (a == "--columns" && i + 1 < argc) {
      if (!number(argv[++i], columns)) return Usage();
    } else if (a == "--cell" && i + 1 < argc) {
      if (!number(argv[++i], cell)) return Usage();
    } else if (a.rfind('-', 0) == 0) {
      // Also reached by a known option that comes last without its value, since the tests above
      // require a following argument.
      return Usage();
    } else if (out.empty()) {
      // The first plain argument is the sheet to write, and later ones are pictures, in the order
      // they will appear.
      out = a;
    } else {
      pictures.emplace_back(a);
    }
  }
  if (out.empty() || pictures.empty()) return Usage();
  if (title.empty()) title = out.stem().string();
  // The reason has already been printed by WriteContactSheet, so only the exit code is left to
  // set.
  if (!gallery::WriteContactSheet(out, pictures, title, cell, columns)) return 1;
  std::printf("%s\n", out.string().c_str());
  return 0;
}

}  // namespace

int Run(int argc, char** argv) {
  // Contact mode has its own arguments and needs neither art nor catalogue, so it branches off
  // before the options are read.
  if (argc > 1 && std::string(argv[1]) == "--contact") return Contact(argc, argv);
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--art" && i + 1 < argc)
      o.art = argv[++i];
    else if (a == "--catalogue" && i + 1 < argc)
      o.catalogue = argv[++i];
    else if (o.out.empty() && a.rfind('-', 0) != 0)
      o.out = a;
    else
      return Usage();  // -h, --help and anything unknown
  }
  if (o.out.empty()) return Usage();
  std::error_code ec;
  // The error code form does not throw. Success is judged by the directory test that follows,
  // which also accepts one that was there before.
  fs::create_directories(o.out, ec);
  if (!fs::is_directory(o.out)) {
    std::fprintf(stderr, "cannot make %s\n", o.out.string().c_str());
    return 1;
  }

  // Missing art is reported by the art library as an error line; count those.
  engine::SetLogSink([](const engine::LogLine& line) {
    if (line.level == engine::LogLevel::Error) {
      ++g_errors;
      std::fprintf(stderr, "%s%s\n", line.tag.c_str(), line.message.c_str());
    }
  });

  std::string error;
  const auto bottles = gallery::ReadAnchors((fs::path(o.art) / "bottles" / "anchors.json").string(), error);
  if (bottles.empty()) {
    std::fprintf(stderr, "no bottles: %s\n", error.c_str());
    ++g_errors;
  }
  const auto faces = capshot::FaceTemplates::ReadFaceArt((fs::path(o.art) / "faces" / "faces.json").string());
  const auto colours = ReadColours(o.catalogue);

  BottleSheets(o, bottles, colours, faces);
  FaceSheets(o, faces);
  PickupSheet(o);
  ObjectSheet(o);
  ThemeSheet(o);

  // The list goes to stdout and problems to stderr, so a script can read the file names on their
  // own.
  for (const auto& path : g_written) std::printf("%s\n", path.c_str());
  if (g_errors) std::fprintf(stderr, "%d problem(s)\n", g_errors);
  return g_errors ? 1 : 0;
}

int main(int argc, char** argv) {
  // A file that cannot be read or written ends the run with its reason rather than an abort.
  try {
    // JSON values of the wrong type, such as a number where a colour string is expected, throw and
    // end up below. The list of written files is then not printed, as Run prints it last.
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gallery: %s\n", e.what());
    return 1;
  }
}
