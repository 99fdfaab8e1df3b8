/*
 * Draws an eight-frame animation in code and encodes it as a PNG, with zlib as the one library
 * behind it. DrawSheet walks the frames, takes nine Sample points for each pixel, averages them
 * and passes the bytes to EncodePng. Sample paints back to front, testing its point against signed
 * distance functions, so the order of its steps decides what covers what. Coordinates are pixels
 * within one frame, with y growing downward.
 */
#include "backend/HousePromo.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace backend {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Components run from 0 to 1, and the colour is not multiplied by its alpha.
struct Rgba {
  double r = 0, g = 0, b = 0, a = 0;
};

Rgba Hex(std::uint32_t rgb, double a = 1) {
  // 0xff8a2a gives r = 255/255 = 1, g = 138/255 = 0.54 and b = 42/255 = 0.16.
  return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, a};
}

// Paints `top` over `under`.
Rgba Over(Rgba under, Rgba top) {
  const double a = top.a + under.a * (1 - top.a);
  // Two fully transparent colours would divide by zero in mix.
  if (a <= 0) return {};
  // Weights each colour by its visible share: white at alpha 0.45 over an opaque colour gives 0.45
  // white plus 0.55 of what lies below.
  auto mix = [&](double t, double u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
  return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

// Signed distances, negative inside.
double RoundedBox(double x, double y, double cx, double cy, double halfW, double halfH, double radius) {
  // Measures against a box shrunk by the radius, then takes the radius off again, which rounds the
  // corners. For the tile in Sample, x = 250, y = 128 gives qx = 122 - 84 = 38 and qy = -84, so
  // the result is 38 - 38 = 0, right on the edge.
  const double qx = std::fabs(x - cx) - (halfW - radius);
  const double qy = std::fabs(y - cy) - (halfH - radius);
  const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
  return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

double Circle(double x, double y, double cx, double cy, double radius) {
  return std::hypot(x - cx, y - cy) - radius;
}

// A five-pointed star: inside when the radius is below the star's outline at that angle.
double Star(double x, double y, double cx, double cy, double outer, double spin) {
  const double dx = x - cx, dy = y - cy;
  const double r = std::hypot(dx, dy);
  double angle = std::atan2(dy, dx) + kPi / 2 - spin;
  const double sector = 2 * kPi / 5;
  // Folds the angle into one of five equal sectors centred on zero. fmod keeps the sign of its
  // input, hence the second pass: -10 degrees becomes 62, then 62 - 36 = 26.
  angle = std::fmod(std::fmod(angle, sector) + sector, sector) - sector / 2;
  const double inner = outer * 0.45;
  const double t = std::fabs(angle) / (sector / 2);  // 0 at a point, 1 between points
  const double edge = outer + (inner - outer) * t;
  // The gap along the radius is longer than the shortest way to a slanted edge. Scaling it down
  // widens the outline: a band of 4 covers gaps up to 2.5 on either side, not 2.
  return (r - edge) * 0.8;
}

// One shape with an ink outline: fill inside, outline in the band around the edge.
void Shape(Rgba& pixel, double distance, Rgba fill, double outline = 5) {
  static const Rgba ink = Hex(0x2b2340);
  // With the default outline of 5, fill lies below -2.5, ink reaches up to 2.5 and the pixel
  // beyond is untouched. An outline of 0 draws fill alone.
  if (distance < -outline / 2) {
    pixel = Over(pixel, fill);
  } else if (distance < outline / 2) {
    pixel = Over(pixel, Rgba{ink.r, ink.g, ink.b, fill.a});
  }
}

// How high the lid is over the bottle in each frame, and how far it has turned (degrees).
constexpr std::array<double, 8> kLidRise = {0, 20, 44, 62, 72, 62, 40, 12};
// Both tables are indexed by frame, so they need one entry for each cell of the sheet, 4 x 2 = 8.
// Sample's phase divides by the same 8.
constexpr std::array<double, 8> kLidTurn = {0, 40, 95, 150, 200, 250, 305, 350};

Rgba Sample(int frame, double x, double y) {
  const double phase = frame / 8.0;
  // Backdrop: a rounded tile, sky at the top fading down.
  Rgba pixel{};
  const double tile = RoundedBox(x, y, 128, 128, 122, 122, 38);
  // The outline is 6 wide, so its outer half reaches 3 pixels past the edge.
  if (tile < 3) {
    const double t = std::clamp(y / 256.0, 0.0, 1.0);
    const Rgba sky = Hex(0x45b8f0), low = Hex(0xc9f1ff);
    Shape(pixel, tile,
          {sky.r + (low.r - sky.r) * t, sky.g + (low.g - sky.g) * t, sky.b + (low.b - sky.b) * t, 1}, 6);
  }
  // Leaving here clips everything painted later to the tile; outside the outline the pixel stays
  // transparent.
  if (tile >= 0) return pixel;

  // Ground and the bottle's shadow.
  if (y > 222) pixel = Over(pixel, Hex(0x7ccf6a, 1));
  if (std::fabs(y - 222) < 2.5) pixel = Over(pixel, Hex(0x2b2340, 1));
  // Scaling each axis turns an ellipse into a unit circle: at x = 180, y = 228 the value is 52/52
  // - 1 = 0, on the rim.
  const double shadow = std::hypot((x - 128) / 52, (y - 228) / 7) - 1;
  if (shadow < 0) pixel = Over(pixel, Hex(0x2b2340, 0.25));

  // A burst behind the neck as the lid leaves.
  if (frame == 1 || frame == 2) {
    // The absolute distance to a circle, less half a thickness, makes a ring: radius 17 to 35 in
    // frame 1, then 39 to 49 and fainter in frame 2.
    const double ring = std::fabs(Circle(x, y, 128, 106, frame == 1 ? 26 : 44)) - (frame == 1 ? 9 : 5);
    if (ring < 0) pixel = Over(pixel, Hex(0xffd23f, frame == 1 ? 0.95 : 0.6));
  }

  // Stars that twinkle out of step.
  const struct {
    double x, y, size, offset;
  } stars[] = {{48, 64, 24, 0.0}, {206, 54, 20, 0.35}, {210, 150, 16, 0.7}, {50, 162, 14, 0.5}};
  for (const auto& s : stars) {
    // Swings between 0.5 and 1, so the star of size 24 varies from 12 to 24. Phase covers one
    // whole turn in eight frames, which lets the loop close without a jump.
    const double pulse = 0.75 + 0.25 * std::sin(2 * kPi * (phase + s.offset));
    Shape(pixel, Star(x, y, s.x, s.y, s.size * pulse, 0.3 * std::sin(2 * kPi * (phase + s.offset))),
          Hex(0xffd23f), 4);
  }

  // The bottle: a neck and a round-shouldered body, with a shine.
  const Rgba body = Hex(0xff8a2a);
  Shape(pixel, RoundedBox(x, y, 128, 128, 19, 22, 8), body);
  // Painted after the neck to hide the joint: the neck spans y 106 to 150 and the body 142 to 222,
  // where the ground line runs.
  Shape(pixel, RoundedBox(x, y, 128, 182, 42, 40, 24), body);
  if (RoundedBox(x, y, 106, 178, 6, 22, 6) < 0) pixel = Over(pixel, Hex(0xffffff, 0.45));
  // A face that grins once the lid is off.
  Shape(pixel, Circle(x, y, 114, 174, 6), Hex(0x2b2340), 0);
  Shape(pixel, Circle(x, y, 142, 174, 6), Hex(0x2b2340), 0);
  // Frame 0 shows a small full ring as a closed mouth; later frames keep just the part of a larger
  // ring below y = 188, which reads as a grin.
  const double mouth = std::fabs(Circle(x, y, 128, 188, frame == 0 ? 6 : 11)) - 3;
  if (mouth < 0 && (frame == 0 || y > 188)) pixel = Over(pixel, Hex(0x2b2340));

  // The lid, rising and turning.
  const double turn = kLidTurn[frame] * kPi / 180;
  const double lx = 128 + 10 * std::sin(2 * kPi * phase), ly = 100 - kLidRise[frame];
  const double c = std::cos(turn), s = std::sin(turn);
  // Turns the point backwards about the lid's centre instead of turning the lid, so the upright
  // box test still applies.
  const double ux = c * (x - lx) + s * (y - ly), uy = -s * (x - lx) + c * (y - ly);
  Shape(pixel, RoundedBox(ux, uy, 0, 0, 24, 11, 5), Hex(0xe8403a));
  return pixel;
}

void PutU32(std::string& out, std::uint32_t v) {
  // High byte first, as PNG requires: 1024 is written as 00 00 04 00.
  out += static_cast<char>(v >> 24);
  out += static_cast<char>(v >> 16);
  out += static_cast<char>(v >> 8);
  out += static_cast<char>(v);
}

void Chunk(std::string& out, const char* type, const std::string& data) {
  // The length counts the data alone, while the checksum covers the type letters as well; IEND
  // therefore has length 0 but still a checksum over four bytes.
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  const std::string typed = std::string(type, 4) + data;
  out += typed;
  PutU32(out, static_cast<std::uint32_t>(
                  crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

std::string EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
  std::string raw;
  // Each row is one filter byte plus four bytes per pixel: a 1024 x 512 sheet needs 512 x 4097 =
  // 2,097,664 bytes.
  raw.reserve(static_cast<std::size_t>(height) * (width * 4 + 1));
  for (int y = 0; y < height; ++y) {
    raw += '\0';  // no filter
    raw.append(reinterpret_cast<const char*>(rgba.data() + static_cast<std::size_t>(y) * width * 4),
               width * 4);
  }
  // Starts as the worst case that sizes the buffer; compress2 then replaces it with the length
  // really used, and the resize cuts off the rest.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), 9);
  packed.resize(packedSize);

  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  PutU32(header, static_cast<std::uint32_t>(width));
  PutU32(header, static_cast<std::uint32_t>(height));
  // The explicit length is needed because the text holds zero bytes, at which a plain conversion
  // would stop.
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter set, no interlace
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", packed);
  Chunk(png, "IEND", "");
  return png;
}

std::string DrawSheet() {
  const int side = HousePromo::kFrameSize;
  const int width = side * HousePromo::kColumns, height = side * HousePromo::kRows;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  constexpr int kSamples = 3;  // per axis, to smooth the edges
  for (int frame = 0; frame < HousePromo::kColumns * HousePromo::kRows; ++frame) {
    // Frames fill the sheet row by row: frame 5 is column 1, row 1, with its corner at (256, 256).
    const int ox = (frame % HousePromo::kColumns) * side, oy = (frame / HousePromo::kColumns) * side;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        Rgba sum{};
        for (int sy = 0; sy < kSamples; ++sy)
          for (int sx = 0; sx < kSamples; ++sx) {
            const Rgba p = Sample(frame, x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples);
            // Colour is weighted by alpha so that transparent samples do not darken the edge. With
            // three opaque samples out of nine, the colour comes from those three and alpha is 255
            // / 3 = 85.
            sum.r += p.r * p.a;
            sum.g += p.g * p.a;
            sum.b += p.b * p.a;
            sum.a += p.a;
          }
        const double n = kSamples * kSamples;
        std::uint8_t* out = &rgba[(static_cast<std::size_t>(oy + y) * width + ox + x) * 4];
        auto byte = [](double v) { return static_cast<std::uint8_t>(std::clamp(v * 255 + 0.5, 0.0, 255.0)); };
        out[0] = sum.a > 0 ? byte(sum.r / sum.a) : 0;
        out[1] = sum.a > 0 ? byte(sum.g / sum.a) : 0;
        out[2] = sum.a > 0 ? byte(sum.b / sum.a) : 0;
        out[3] = byte(sum.a / n);
      }
  }
  return EncodePng(width, height, rgba);
}

}  // namespace

PromoCampaign HousePromo::Campaign() {
  PromoCampaign c;
  c.campaignId = "house-1";
  c.name = "Lid Runner";
  c.appId = "207";
  c.bundleId = "com.tarvock.lidrunner";
  // ReadPromoFile compares against this same constant, so the link built from the campaign finds
  // the drawn sheet.
  c.image = kImageName;
  return c;
}

const std::string& HousePromo::SheetPng() {
  // A static local is initialised once; callers arriving during the first drawing wait for it.
  static const std::string png = DrawSheet();
  return png;
}

}  // namespace backend
