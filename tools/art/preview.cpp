// Contact-sheet previewer for the SVG art: rasterises files through SDL2_image
// (nanosvg, the same path the game uses) and writes PNG sheets to look at.
//
// Build: g++ -std=c++20 preview.cpp $(pkg-config --cflags --libs sdl2 SDL2_image) -o /tmp/preview
//
//   preview sheet   OUT.png CELL COLS FILE...   every file fitted into a CELL x CELL square
//   preview bottles OUT.png ART_DIR SCALE [FIRST COUNT]  bottles assembled from bottles/anchors.json
//   preview faces   OUT.png ART_DIR CELL [FIRST COUNT]  every face in its four looks, iris pushed to its
//   drift limits
//
//   preview nine    OUT.png FILE L T R B SCALE [W H]...  nine-slice stretch check (borders in viewBox units)
//
// A file that fails to load is reported on stderr and drawn as a red cell; the
// exit code counts the failures, so a script can stop on broken art.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

// Counts failed load attempts rather than distinct files: a picture that bottles needs in several
// columns adds one for each try. main turns the total into the exit code.
int g_failures = 0;

// Takes ownership of s and frees it, so the caller keeps only the result. The fixed format
// matters: applyMask and cutAbove read each pixel as a Uint32 with alpha in the top eight bits.
// Null passes straight through, which lets loadSized end with this call whether or not the load
// worked.
SDL_Surface* toArgb(SDL_Surface* s) {
  if (!s) return nullptr;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  return c;
}

// Loads an SVG rasterised to fit w x h (aspect kept by SDL_image).
SDL_Surface* loadSized(const std::string& file, int w, int h) {
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) {
    std::fprintf(stderr, "cannot open %s\n", file.c_str());
    ++g_failures;
    return nullptr;
  }
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
  // The SVG loader leaves the stream open, so it is closed here before the result is looked at, on
  // success and failure alike.
  SDL_RWclose(rw);
  if (!s) {
    std::fprintf(stderr, "cannot rasterise %s: %s\n", file.c_str(), IMG_GetError());
    ++g_failures;
  }
  return toArgb(s);
}

// The caller owns the surface and frees it after save. It starts fully transparent; checker then
// covers it with opaque tiles, so see-through parts of the art show up against a pattern.
SDL_Surface* makeCanvas(int w, int h) {
  return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
}

// The parity of column plus row picks the colour: tile (0,0) gets b, and its neighbours (1,0) and
// (0,1) get a. Tiles that overhang the right or bottom edge are clipped by SDL.
void checker(SDL_Surface* dst, int tile, Uint32 a, Uint32 b) {
  for (int y = 0; y < dst->h; y += tile)
    for (int x = 0; x < dst->w; x += tile) {
      SDL_Rect r{x, y, tile, tile};
      SDL_FillRect(dst, &r, (((x / tile) + (y / tile)) & 1) ? a : b);
    }
}

// Draws src unscaled with its top-left corner at x, y. The tint multiplies the colour and alpha,
// so a tint alpha of 200 leaves an opaque pixel about 78% opaque. A null src is ignored, and the
// blend settings stay on src afterwards.
void blit(SDL_Surface* src, SDL_Surface* dst, int x, int y, SDL_Color tint = {255, 255, 255, 255}) {
  if (!src) return;
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
  SDL_SetSurfaceColorMod(src, tint.r, tint.g, tint.b);
  SDL_SetSurfaceAlphaMod(src, tint.a);
  SDL_Rect r{x, y, src->w, src->h};
  SDL_BlitSurface(src, nullptr, dst, &r);
}

// Multiplies src's alpha by mask's alpha (same size expected), in place.
void applyMask(SDL_Surface* src, SDL_Surface* mask) {
  if (!src || !mask) return;
  int w = std::min(src->w, mask->w), h = std::min(src->h, mask->h);
  for (int y = 0; y < src->h; ++y) {
    auto* p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(src->pixels) + y * src->pitch);
    // The row is clamped so that the pointer stays inside a mask shorter than src; the test below
    // gives those extra rows, and columns beyond the mask, an alpha of 0.
    auto* m = reinterpret_cast<Uint32*>(static_cast<Uint8*>(mask->pixels) + std::min(y, h - 1) * mask->pitch);
    for (int x = 0; x < src->w; ++x) {
      Uint32 ma = (y < h && x < w) ? (m[x] >> 24) : 0;
      // Alpha 200 under a mask alpha of 128 becomes 200 * 128 / 255 = 100. The colour bits stay
      // untouched, as SDL's blend mode expects colour that is not premultiplied.
      Uint32 a = ((p[x] >> 24) * ma) / 255;
      p[x] = (p[x] & 0x00FFFFFF) | (a << 24);
    }
  }
}

// Keeps only the rows at or below cut (a lowered liquid level), in place.
void cutAbove(SDL_Surface* src, int cut) {
  // A cut of 70 clears rows 0 to 69. The bound stops at the surface's height, and a cut of zero or
  // less changes nothing.
  for (int y = 0; y < std::min(cut, src->h); ++y) {
    auto* p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(src->pixels) + y * src->pitch);
    for (int x = 0; x < src->w; ++x) p[x] &= 0x00FFFFFF;
  }
}

// Stands in for a picture that could not be loaded, at the size it would have had, so the gap is
// visible on the sheet.
void failCell(SDL_Surface* dst, int x, int y, int w, int h) {
  SDL_Rect r{x, y, w, h};
  SDL_FillRect(dst, &r, SDL_MapRGB(dst->format, 220, 40, 40));
}

// Returns 0 or 1, which the modes pass on to main as their result. The surface still belongs to
// the caller.
int save(SDL_Surface* s, const std::string& out) {
  if (IMG_SavePNG(s, out.c_str()) != 0) {
    std::fprintf(stderr, "cannot write %s: %s\n", out.c_str(), IMG_GetError());
    return 1;
  }
  std::printf("wrote %s (%dx%d)\n", out.c_str(), s->w, s->h);
  return 0;
}

int sheet(const std::string& out, int cell, int cols, const std::vector<std::string>& files) {
  int n = static_cast<int>(files.size());
  // Rounds up so that a part-filled last row gets its space: 7 files in 3 columns give (7 + 2) / 3
  // = 3 rows.
  int rows = (n + cols - 1) / cols;
  int pad = 6;
  SDL_Surface* dst = makeCanvas(cols * (cell + pad) + pad, rows * (cell + pad) + pad);
  checker(dst, 12, SDL_MapRGB(dst->format, 138, 155, 176), SDL_MapRGB(dst->format, 122, 139, 160));
  for (int i = 0; i < n; ++i) {
    int cx = pad + (i % cols) * (cell + pad), cy = pad + (i / cols) * (cell + pad);
    // Plain IMG_Load is the path a loader without a size uses: it must work too.
    SDL_Surface* plain = IMG_Load(files[i].c_str());
    // A failure here is only counted; the cell is still drawn from the sized load below. A file
    // that fails both ways therefore adds two to g_failures.
    if (!plain) {
      std::fprintf(stderr, "IMG_Load failed for %s: %s\n", files[i].c_str(), IMG_GetError());
      ++g_failures;
    }
    // SDL_FreeSurface accepts null, so a failed load needs no branch of its own.
    SDL_FreeSurface(plain);
    SDL_Surface* s = loadSized(files[i], cell, cell);
    if (!s) {
      failCell(dst, cx, cy, cell, cell);
      continue;
    }
    // The aspect is kept, so a picture may be smaller than the cell in one direction; half of the
    // spare space goes on each side.
    blit(s, dst, cx + (cell - s->w) / 2, cy + (cell - s->h) / 2);
    SDL_FreeSurface(s);
  }
  int rc = save(dst, out);
  SDL_FreeSurface(dst);
  return rc;
}

// A rectangle in the art's own units, relative to the body's or face's top-left corner. It stays
// in doubles until drawAt scales it, so offsets can be added without rounding twice.
struct Placed {
  double x, y, w, h;
};

// An absent key reads as 0, while a value that is not a number makes the JSON library throw.
Placed rectOf(const nlohmann::json& j) {
  return {j.value("x", 0.0), j.value("y", 0.0), j.value("w", 0.0), j.value("h", 0.0)};
}

// Scales r by s and rasterises the file at that final size, so the vector art is never resampled.
// ox and oy are canvas pixels and are not scaled: with s = 2 and ox = 30, an r.x of 10 lands at
// 50. A failed load leaves a red box instead.
void drawAt(SDL_Surface* dst, const std::string& file, Placed r, double s, int ox, int oy,
            SDL_Color tint = {255, 255, 255, 255}) {
  int w = static_cast<int>(std::lround(r.w * s)), h = static_cast<int>(std::lround(r.h * s));
  SDL_Surface* img = loadSized(file, w, h);
  if (!img) {
    failCell(dst, ox + static_cast<int>(r.x * s), oy + static_cast<int>(r.y * s), w, h);
    return;
  }
  blit(img, dst, ox + static_cast<int>(std::lround(r.x * s)), oy + static_cast<int>(std::lround(r.y * s)),
       tint);
  SDL_FreeSurface(img);
}

// Every part shares the whole face box and is drawn in list order, so later parts cover earlier
// ones. The JSON gives the centre while Placed needs the corner: cx 60 with w 40 starts at x = 40.
// All four keys must be present, as reading through a const object has no fallback.
void drawFace(SDL_Surface* dst, const std::string& dir, const nlohmann::json& face, int id,
              const std::vector<std::string>& parts, double s, int ox, int oy) {
  Placed r{face["cx"].get<double>() - face["w"].get<double>() / 2,
           face["cy"].get<double>() - face["h"].get<double>() / 2, face["w"], face["h"]};
  char buf[64];
  for (const auto& p : parts) {
    std::snprintf(buf, sizeof buf, "/faces/face_%02d/%s.svg", id, p.c_str());
    drawAt(dst, dir + buf, r, s, ox, oy);
  }
}

// Draws one bottle per row in five looks: closed, opened, cracked, broken into shards, and the
// mask with the surface band alone. The layout comes from anchors.json, and s turns its units into
// pixels.
int bottles(const std::string& out, const std::string& dir, double s, int first, int count) {
  std::ifstream in(dir + "/bottles/anchors.json");
  if (!in) {
    std::fprintf(stderr, "no anchors.json in %s/bottles\n", dir.c_str());
    return 1;
  }
  nlohmann::json a = nlohmann::json::parse(in);
  const SDL_Color tints[] = {{255, 120, 140, 255}, {110, 200, 255, 255}, {140, 225, 120, 255},
                             {255, 200, 90, 255},  {190, 150, 255, 255}, {255, 160, 90, 255}};
  const SDL_Color liquidTint{200, 40, 90, 200};
  int colW = static_cast<int>(130 * s), rowH = static_cast<int>(360 * s);
  int total = static_cast<int>(a["bottles"].size());
  // Limits the rows to the bottles that exist: with 24 bottles, a first of 20 and a count of 10
  // give 4 rows.
  int nrows = std::max(0, std::min(count, total - first));
  SDL_Surface* dst = makeCanvas(colW * 5, rowH * nrows);
  checker(dst, 16, SDL_MapRGB(dst->format, 230, 236, 245), SDL_MapRGB(dst->format, 214, 222, 235));
  int row = 0, index = -1;
  for (auto& [name, b] : a["bottles"].items()) {
    // index also counts the skipped bottles, so a bottle keeps its tint and face whichever range
    // is asked for. items() walks a JSON object in key order, not in the order of the file.
    if (++index < first || index >= first + nrows) continue;
    SDL_Color tint = tints[index % 6];
    double bw = b["body"]["w"], bh = b["body"]["h"];
    // 5 and 24 share no factor, so 24 bottles in a row get 24 different faces: 0, 5, 10, 15, 20,
    // then 25 % 24 = 1.
    int faceId = (index * 5) % 24;
    for (int col = 0; col < 5; ++col) {
      // Centres the body in its column. The 50 units above it keep parts with a negative y, down
      // to -50, inside their own row.
      int ox = col * colW + static_cast<int>((colW - bw * s) / 2);
      int oy = row * rowH + static_cast<int>(50 * s);
      Placed full{0, 0, bw, bh};
      std::string base = dir + "/bottles/" + name + "/";
      if (col == 3) {  // broken: shards pulled apart a little
        for (auto& sh : b["shards"]) {
          Placed r = rectOf(sh);
          // Each shard moves away from the body's centre in proportion to its distance from it. In
          // a body 100 wide, a shard at x 0 with w 20 has its centre at 10, so dx = -40 * 0.25 =
          // -10.
          double dx = (r.x + r.w / 2 - bw / 2) * 0.25, dy = (r.y + r.h / 2 - bh / 2) * 0.15;
          r.x += dx;
          r.y += dy;
          drawAt(dst, dir + "/bottles/" + sh["file"].get<std::string>(), r, s, ox, oy, tint);
        }
        continue;
      }
      if (col == 4) {  // mask and surface band alone
        drawAt(dst, base + "mask.svg", full, s, ox, oy, {120, 120, 120, 255});
        drawAt(dst, base + "liquid_surface.svg", rectOf(b["surface"]), s, ox, oy, {255, 80, 80, 255});
        continue;
      }
      // From here the order of drawing is the stacking order: body, liquid, surface band, outline,
      // crack, face, then lid or neck ring. Moving a call changes what covers what.
      drawAt(dst, base + "body.svg", full, s, ox, oy, tint);
      // Hides both the liquid and its surface band. The liquid and mask files are still loaded, so
      // a broken one counts as a failure even for a bottle that shows no liquid.
      bool liquidShown = b["liquid"].value("visible", true);
      // Liquid masked by the inside silhouette; the opened look shows a lower level.
      {
        // Both pictures are rasterised to the same size because applyMask pairs them pixel by
        // pixel from the top-left corner.
        int w = static_cast<int>(std::lround(bw * s)), h = static_cast<int>(std::lround(bh * s));
        SDL_Surface* liq = loadSized(base + "liquid.svg", w, h);
        SDL_Surface* mask = loadSized(base + "mask.svg", w, h);
        if (liq && mask && liquidShown) {
          // The 40 is in art units and must match the shift of the surface band below, or the band
          // would leave the liquid's edge. With level_y 100 and s 0.5, the rows above 70 are
          // cleared.
          if (col == 1) cutAbove(liq, static_cast<int>((b["liquid"]["level_y"].get<double>() + 40) * s));
          applyMask(liq, mask);
          blit(liq, dst, ox, oy, liquidTint);
        }
        SDL_FreeSurface(liq);
        SDL_FreeSurface(mask);
      }
      Placed surf = rectOf(b["surface"]);
      if (col == 1) surf.y += 40;
      if (liquidShown) drawAt(dst, base + "liquid_surface.svg", surf, s, ox, oy, liquidTint);
      drawAt(dst, base + "body_outline.svg", full, s, ox, oy);
      if (col == 2) drawAt(dst, base + "crack.svg", full, s, ox, oy);
      // The eye comes before the iris, so the iris lies on top of it. Only the cracked look uses
      // the sad parts.
      std::vector<std::string> parts = col == 2 ? std::vector<std::string>{"eye_sad", "iris", "mouth_sad"}
                                                : std::vector<std::string>{"eye_open", "iris", "mouth_idle"};
      drawFace(dst, dir, b["face"], faceId, parts, s, ox, oy);
      // The opened look shows the neck ring where the others have a lid. The ring lies in the
      // bottle's own folder and takes its tint; the lid's path starts at the shared bottles folder
      // and it keeps its own colours.
      if (col == 1) {
        drawAt(dst, base + "neck_ring.svg", rectOf(b["neck_ring"]), s, ox, oy, tint);
      } else {
        drawAt(dst, dir + "/bottles/" + b["lid"]["file"].get<std::string>(), rectOf(b["lid"]), s, ox, oy);
      }
    }
    // Advances only for bottles that were drawn, so the first one asked for lands at the top of
    // the sheet.
    ++row;
  }
  int rc = save(dst, out);
  SDL_FreeSurface(dst);
  return rc;
}

// Draws n faces from id first onwards, one per row, with a column for each entry of looks; cols
// must equal the number of those entries.
int faces(const std::string& out, const std::string& dir, int cell, int first, int n) {
  const int cols = 6;  // idle, closed, happy (+iris under it), sad, iris at +drift, iris at -drift
  std::ifstream in(dir + "/faces/faces.json");
  // These sizes serve when faces.json cannot be opened, and each one also stands in for its own
  // key when only that is absent.
  double drift = 4, fw = 120, fh = 90;
  if (in) {
    nlohmann::json j = nlohmann::json::parse(in);
    drift = j.value("iris_drift", drift);
    fw = j.value("w", fw);
    fh = j.value("h", fh);
  }
  // Keeps the face's proportions: a cell of 200 with a 120 x 90 face is 150 high.
  int ch = static_cast<int>(cell * fh / fw);
  SDL_Surface* dst = makeCanvas(cols * (cell + 8) + 8, n * (ch + 8) + 8);
  checker(dst, 16, SDL_MapRGB(dst->format, 255, 170, 190), SDL_MapRGB(dst->format, 120, 190, 255));
  double s = cell / fw;
  for (int k = 0; k < n; ++k) {
    int id = first + k;
    char base[64];
    std::snprintf(base, sizeof base, "/faces/face_%02d/", id);
    std::string b = dir + base;
    // parts run from back to front, and the iris offsets are in face units, which drawAt scales
    // along with the box.
    struct Look {
      std::vector<std::string> parts;
      double irisDx, irisDy;
    };
    // The happy look lists the iris before the eye, so the eye covers it even when pushed down by
    // the full drift. The last two looks push it right and up, to show whether it stays within the
    // eye.
    std::vector<Look> looks = {
        {{"eye_open", "iris", "mouth_idle"}, 0, 0},       {{"eye_closed", "mouth_idle"}, 0, 0},
        {{"iris", "eye_happy", "mouth_happy"}, 0, drift}, {{"eye_sad", "iris", "mouth_sad"}, 0, 0},
        {{"eye_open", "iris", "mouth_happy"}, drift, 0},  {{"eye_sad", "iris", "mouth_idle"}, 0, -drift},
    };
    for (int c = 0; c < cols; ++c) {
      int ox = 8 + c * (cell + 8), oy = 8 + k * (ch + 8);
      for (const auto& p : looks[c].parts) {
        Placed r{0, 0, fw, fh};
        if (p == "iris") {
          r.x += looks[c].irisDx;
          r.y += looks[c].irisDy;
        }
        drawAt(dst, b + p + ".svg", r, s, ox, oy);
      }
    }
  }
  int rc = save(dst, out);
  SDL_FreeSurface(dst);
  return rc;
}

// Nine-slice check: FILE rasterised at SCALE, borders in viewBox units, drawn
// stretched to several target sizes side by side.
int nine(const std::string& out, const std::string& file, double l, double t, double r, double b, double s,
         const std::vector<std::pair<int, int>>& sizes) {
  // A first load at natural size gives the dimensions to scale; the file is then rasterised again
  // at the target size, which keeps the edges sharp.
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  SDL_Surface* probe = rw ? IMG_LoadSVG_RW(rw) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!probe) {
    std::fprintf(stderr, "cannot load %s\n", file.c_str());
    return 1;
  }
  int sw = static_cast<int>(std::lround(probe->w * s)), sh = static_cast<int>(std::lround(probe->h * s));
  SDL_FreeSurface(probe);
  SDL_Surface* src = loadSized(file, sw, sh);
  if (!src) return 1;
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
  // The borders in pixels of the scaled source: 10 units at a scale of 1.5 become 15.
  int L = static_cast<int>(l * s), T = static_cast<int>(t * s), R = static_cast<int>(r * s),
      B = static_cast<int>(b * s);
  // Leaves 10 pixels around each sample. The default sizes give a width of 10 + 210 + 430 + 130 =
  // 780 and a height of 300 + 20 = 320.
  int totalW = 10, maxH = 0;
  for (auto [w, h] : sizes) {
    totalW += w + 10;
    maxH = std::max(maxH, h);
  }
  SDL_Surface* dst = makeCanvas(totalW, maxH + 20);
  checker(dst, 12, SDL_MapRGB(dst->format, 138, 155, 176), SDL_MapRGB(dst->format, 122, 139, 160));
  int x = 10;
  for (auto [w, h] : sizes) {
    // Four cut lines per axis bound three bands, in the source and in the target. The outer bands
    // are equally wide in both, so corners keep their size and only the middle stretches: L = R =
    // 20 in a width of 200 gives 20, 160 and 20.
    int xs[4] = {0, L, src->w - R, src->w}, ys[4] = {0, T, src->h - B, src->h};
    int xd[4] = {0, L, w - R, w}, yd[4] = {0, T, h - B, h};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        SDL_Rect a{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
        SDL_Rect d{x + xd[i], 10 + yd[j], xd[i + 1] - xd[i], yd[j + 1] - yd[j]};
        // Skips empty pieces, such as those of a zero border, and the negative middle of a target
        // narrower than its two borders.
        if (a.w > 0 && a.h > 0 && d.w > 0 && d.h > 0) SDL_BlitScaled(src, &a, dst, &d);
      }
    x += w + 10;
  }
  SDL_FreeSurface(src);
  int rc = save(dst, out);
  SDL_FreeSurface(dst);
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: preview sheet OUT.png CELL COLS FILE...\n"
                 "       preview bottles OUT.png ART_DIR SCALE [FIRST COUNT]\n"
                 "       preview faces OUT.png ART_DIR CELL [FIRST COUNT]\n"
                 "       preview nine OUT.png FILE LEFT TOP RIGHT BOTTOM SCALE [W H]...\n");
    return 2;
  }
  // No SDL subsystem is needed, as everything happens on surfaces in memory and no window opens.
  SDL_Init(0);
  IMG_Init(IMG_INIT_PNG);
  std::string mode = argv[1], out = argv[2];
  // Stays 2 when no mode matches or a mode has too few arguments, the same code as for the usage
  // text.
  int rc = 2;
  if (mode == "sheet" && argc >= 6) {
    std::vector<std::string> files(argv + 5, argv + argc);
    rc = sheet(out, std::atoi(argv[3]), std::atoi(argv[4]), files);
  } else if (mode == "bottles" && argc >= 5) {
    int first = argc >= 6 ? std::atoi(argv[5]) : 0;
    // Simply more than enough: bottles cuts it down to the number there are.
    int count = argc >= 7 ? std::atoi(argv[6]) : 1000;
    rc = bottles(out, argv[3], std::atof(argv[4]), first, count);
  } else if (mode == "nine" && argc >= 9) {
    std::vector<std::pair<int, int>> sizes;
    // Takes sizes in pairs; a width left without a height is dropped, and with no pair at all
    // three default sizes are used.
    for (int i = 9; i + 1 < argc; i += 2) sizes.emplace_back(std::atoi(argv[i]), std::atoi(argv[i + 1]));
    if (sizes.empty()) sizes = {{200, 80}, {420, 140}, {120, 300}};
    rc = nine(out, argv[3], std::atof(argv[4]), std::atof(argv[5]), std::atof(argv[6]), std::atof(argv[7]),
              std::atof(argv[8]), sizes);
  } else if (mode == "faces" && argc >= 5) {
    int first = argc >= 6 ? std::atoi(argv[5]) : 0;
    int count = argc >= 7 ? std::atoi(argv[6]) : 24 - first;
    rc = faces(out, argv[3], std::atoi(argv[4]), first, count);
  } else {
    std::fprintf(stderr, "bad arguments for %s\n", mode.c_str());
  }
  IMG_Quit();
  SDL_Quit();
  if (g_failures) std::fprintf(stderr, "%d file(s) failed to load\n", g_failures);
  // A mode's own error wins over the failure count. The count stops at 255 because an exit status
  // keeps only eight bits, and 256 failures would read as 0, a success.
  return rc != 0 ? rc : (g_failures > 255 ? 255 : g_failures);
}
