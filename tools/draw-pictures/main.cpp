// Draws every picture of Karvelo into the resources folder given on the
// command line. Into its images/ folder, the pictures compiled into the
// program:
//   karvelo.ico            program icon, 32 x 32, 16 colours (4 bits per pixel)
//   add.png, remove.png    button strips 32 x 16: normal picture, disabled twin
//   exec.png, about.png, exit.png, readme.png
//                          button glyphs 16 x 16
//   ok.png, ok_disabled.png
//                          the OK tick 18 x 18 and its greyed twin
//   banner.bmp             259 x 70, 8 bits per pixel with a 256-colour palette
//   logo.jpg               131 x 65, baseline JPEG (JFIF), in colour
// Into its icons/ folder, the program icon for the desktop's icon theme, the
// same 32 x 32 design:
//   karvelo-<size>.png     16, 24, 32, 48, 64, 128 and 256 pixels, 32-bit
//                          with alpha; the multiples of 32 pixel for pixel,
//                          the others smoothly reduced from 256
//   karvelo.svg            scalable: one square per run of equal pixels
//
// The small pictures are drawn on a grid of indices into the 16-colour VGA
// palette. Index 3 (olive) is the background: it is written as a fully
// transparent palette entry (PNG tRNS) and as the mask of the icon. The
// disabled twins are made the classic way: every dark pixel becomes grey
// with a white highlight one pixel to the lower right, light pixels vanish.
//
// Run with QT_QPA_PLATFORM=offscreen; it needs no window system.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>

namespace {

// The 16 colours of the VGA palette, in their usual order.
const QRgb kVga[16] = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};

enum Colour : uint8_t {
  Black = 0,
  Maroon,
  Green,
  Olive,
  Navy,
  Purple,
  Teal,
  Silver,
  Grey,
  Red,
  Lime,
  Yellow,
  Blue,
  Fuchsia,
  Aqua,
  White
};
constexpr uint8_t Clear = Olive;  // the transparent background

// Letters used in the drawn rows below.
const std::map<char, uint8_t> kLetters = {
    {'.', Clear}, {'k', Black},   {'m', Maroon}, {'g', Green}, {'n', Navy}, {'p', Purple},
    {'t', Teal},  {'s', Silver},  {'d', Grey},   {'r', Red},   {'l', Lime}, {'y', Yellow},
    {'b', Blue},  {'f', Fuchsia}, {'c', Aqua},   {'w', White}};

// A picture as palette indices, row by row.
struct Grid {
  int w, h;
  std::vector<uint8_t> px;
  Grid(int width, int height) : w(width), h(height), px(width * height, Clear) {}
  bool In(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
  uint8_t At(int x, int y) const { return In(x, y) ? px[y * w + x] : Clear; }
  void Set(int x, int y, uint8_t c) {
    if (In(x, y)) px[y * w + x] = c;
  }
  void Fill(int x0, int y0, int x1, int y1, uint8_t c) {  // inclusive corners
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) Set(x, y, c);
  }
  // Copies drawn rows onto the grid at (x0, y0); '.' leaves a pixel alone.
  void Stamp(int x0, int y0, const std::vector<std::string>& rows) {
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
      for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
        char ch = rows[y][x];
        if (ch == '.') continue;
        auto it = kLetters.find(ch);
        if (it == kLetters.end()) {
          std::fprintf(stderr, "unknown letter '%c'\n", ch);
          std::exit(2);
        }
        Set(x0 + x, y0 + y, it->second);
      }
  }
};

bool IsDark(uint8_t c) {
  QRgb rgb = kVga[c];
  return qGray(rgb) < 160;
}

// The disabled look: dark pixels grey with a white highlight below right.
Grid Disabled(const Grid& g) {
  Grid out(g.w, g.h);
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x)
      if (g.At(x, y) != Clear && IsDark(g.At(x, y))) out.Set(x + 1, y + 1, White);
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x)
      if (g.At(x, y) != Clear && IsDark(g.At(x, y))) out.Set(x, y, Grey);
  return out;
}

// Two pictures side by side.
Grid Strip(const Grid& a, const Grid& b) {
  Grid out(a.w + b.w, std::max(a.h, b.h));
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x) out.Set(x, y, a.At(x, y));
  for (int y = 0; y < b.h; ++y)
    for (int x = 0; x < b.w; ++x) out.Set(a.w + x, y, b.At(x, y));
  return out;
}

uint32_t Crc32(const QByteArray& bytes) {
  uint32_t crc = 0xffffffffu;
  for (char ch : bytes) {
    crc ^= static_cast<uint8_t>(ch);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutBE32(QByteArray& b, uint32_t v) {
  for (int i = 3; i >= 0; --i) b.append(char((v >> (8 * i)) & 0xff));
}

void PutChunk(QByteArray& png, const char* type, const QByteArray& data) {
  PutBE32(png, static_cast<uint32_t>(data.size()));
  QByteArray typed = QByteArray(type) + data;
  png.append(typed);
  PutBE32(png, Crc32(typed));
}

// A PNG of 4 bits per pixel with the 16-colour palette; the background entry
// is fully transparent (tRNS). Qt's own writer would store 8 bits per pixel.
bool SavePng(const Grid& g, const QString& dir, const QString& name) {
  QByteArray ihdr;
  PutBE32(ihdr, g.w);
  PutBE32(ihdr, g.h);
  ihdr.append(char(4));  // bit depth
  ihdr.append(char(3));  // palette colour
  ihdr.append(char(0));  // deflate
  ihdr.append(char(0));  // adaptive filtering (each row says "none")
  ihdr.append(char(0));  // not interlaced
  QByteArray plte;
  for (QRgb c : kVga) {
    plte.append(char(qRed(c)));
    plte.append(char(qGreen(c)));
    plte.append(char(qBlue(c)));
  }
  QByteArray trns(Clear + 1, char(255));
  trns[Clear] = 0;
  QByteArray raw;
  for (int y = 0; y < g.h; ++y) {
    raw.append(char(0));
    QByteArray row((g.w + 1) / 2, 0);
    for (int x = 0; x < g.w; ++x)
      row[x / 2] = char(row[x / 2] | (x % 2 ? g.At(x, y) : g.At(x, y) << 4));
    raw.append(row);
  }
  // qCompress gives a zlib stream behind a 4-byte length: PNG wants the stream.
  QByteArray idat = qCompress(raw, 9).mid(4);
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  PutChunk(png, "IHDR", ihdr);
  PutChunk(png, "PLTE", plte);
  PutChunk(png, "tRNS", trns);
  PutChunk(png, "IDAT", idat);
  PutChunk(png, "IEND", {});
  QFile out(dir + "/" + name);
  if (!out.open(QIODevice::WriteOnly) || out.write(png) != png.size()) {
    std::fprintf(stderr, "%s: cannot write\n", qPrintable(name));
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- glyphs

// A white sheet with lines of text, the list the arrows point at.
void DrawList(Grid& g) {
  g.Fill(6, 1, 15, 15, Black);
  g.Fill(7, 2, 14, 14, White);
  for (int y = 4; y <= 13; y += 3) g.Fill(8, y, 13, y, Grey);
  g.Fill(8, 4, 10, 4, Navy);
}

// A right-pointing arrow: shaft from x0 to the head's base, tip at tip_x.
void ArrowRight(Grid& g, int x0, int tip_x, int cy) {
  int base = tip_x - 4;
  g.Fill(x0, cy - 1, base - 1, cy + 1, Blue);
  for (int i = 0; i <= 4; ++i) g.Fill(base + i, cy - 4 + i, base + i, cy + 4 - i, Blue);
  // Navy lower edge for depth.
  g.Fill(x0, cy + 2, base - 1, cy + 2, Navy);
  for (int i = 0; i <= 4; ++i) g.Set(base + i, cy + 5 - i, Navy);
}

void ArrowLeft(Grid& g, int tip_x, int x1, int cy) {
  int base = tip_x + 4;
  g.Fill(base + 1, cy - 1, x1, cy + 1, Blue);
  for (int i = 0; i <= 4; ++i) g.Fill(base - i, cy - 4 + i, base - i, cy + 4 - i, Blue);
  g.Fill(base + 1, cy + 2, x1, cy + 2, Navy);
  for (int i = 0; i <= 4; ++i) g.Set(base - i, cy + 5 - i, Navy);
}

Grid AddGlyph() {
  Grid g(16, 16);
  DrawList(g);
  ArrowRight(g, 0, 12, 9);
  g.Stamp(0, 0, {"..rr..", "..rrm.", "rrrrrr", "rrrrrrm", ".mrrmm", "..rrm.", "...m.."});
  return g;
}

Grid RemoveGlyph() {
  Grid g(16, 16);
  DrawList(g);
  ArrowLeft(g, 0, 12, 9);
  g.Stamp(0, 1, {"rrrrrr", "rrrrrrm", ".mmmmmm"});
  return g;
}

// Cogwheel: a disc with eight two-pixel teeth and a dark hole, a black
// outline around it and light from the upper left (white edge up and left,
// grey edge down and right, silver body).
void DrawCog(Grid& g, double cx, double cy, double body, double tip, double hole) {
  auto shape = [&](int x, int y) {
    double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
    double r = std::hypot(dx, dy);
    if (r <= body) return true;
    if (r > tip) return false;
    for (int k = 0; k < 8; ++k) {  // distance from each tooth's axis
      double a = k * std::numbers::pi / 4;
      double along = dx * std::cos(a) + dy * std::sin(a);
      double across = -dx * std::sin(a) + dy * std::cos(a);
      if (along > 0 && std::abs(across) <= 1.05) return true;
    }
    return false;
  };
  auto in_hole = [&](int x, int y) { return std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= hole; };
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x) {
      bool in = shape(x, y);
      if (!in) {
        if (shape(x - 1, y) || shape(x + 1, y) || shape(x, y - 1) || shape(x, y + 1))
          g.Set(x, y, Black);
        continue;
      }
      uint8_t c = Silver;
      if (in_hole(x, y)) c = Black;
      else if (!shape(x - 1, y) || !shape(x, y - 1)) c = White;
      else if (!shape(x + 1, y) || !shape(x, y + 1)) c = Grey;
      else if (in_hole(x + 1, y) || in_hole(x, y + 1)) c = Grey;
      g.Set(x, y, c);
    }
}

Grid ExecGlyph() {
  Grid g(16, 16);
  DrawCog(g, 11.5, 11.5, 2.2, 3.5, 0.6);
  DrawCog(g, 6.0, 6.0, 3.6, 5.1, 1.2);
  return g;
}

Grid AboutGlyph() {
  Grid g(16, 16);
  const double c = 7.5, r = 7.6;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      double d = std::hypot(x - c, y - c);
      if (d > r) continue;
      bool rim = d > r - 1.0;
      g.Set(x, y, rim ? ((x + y > 15) ? Maroon : Red) : Yellow);
    }
  // A white glint at the upper left.
  g.Stamp(3, 3, {"ww", "w"});
  g.Stamp(
      5, 3,
      {".rrrr.", "rr..rr", "....rr", "...rr.", "..rr..", "..rr..", "......", "..rr..", "..rr.."});
  return g;
}

Grid ExitGlyph() {
  Grid g(16, 16);
  g.Stamp(0, 0,
          {"............kk..", "..........kkmmk.", "..kkkkkkkkkmmmk.", "..kccccccckmmmk.",
           "..kccwcccckmmmk.", "..kcwwwcccmmmmk.", "..kccccccckmmmk.", "..kccccccckmmmk.",
           "..kccccccckmyyk.", "..kccccccckmmmk.", "..klllllllkmmmk.", "..kgglgggllmmmk.",
           "..kgggggggkmmmk.", "..kgggggggkmmmk.", "..kkkkkkkkkkmmk.", "............kk.."});
  return g;
}

Grid ReadmeGlyph() {
  Grid g(16, 16);
  g.Stamp(
      3, 1,
      {"..nnnnn..", ".nbbbbbn.", "nbbnnnbbn", "nbbn.nbbn", ".nn..nbbn", "....nbbn.", "...nbbn..",
       "...nbbn..", "...nbbn..", "....nn...", "...nbbn..", "...nbbn..", "....nn..."});
  return g;
}

// A thick tick: pixels within a distance of its two strokes.
Grid OkGlyph() {
  Grid g(18, 18);
  auto dist = [](double px, double py, double ax, double ay, double bx, double by) {
    double vx = bx - ax, vy = by - ay;
    double t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
    return std::hypot(px - (ax + t * vx), py - (ay + t * vy));
  };
  const double ax = 3.0, ay = 9.5, bx = 7.0, by = 13.5, cx = 15.0, cy = 3.5;
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 18; ++x) {
      double px = x + 0.5, py = y + 0.5;
      double d = std::min(dist(px, py, ax, ay, bx, by), dist(px, py, bx, by, cx, cy));
      if (d <= 1.75) g.Set(x, y, Green);
    }
  // Lime on the upper-left edge of each stroke gives the tick some light.
  Grid lit = g;
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 18; ++x)
      if (g.At(x, y) == Green && (g.At(x, y - 1) == Clear || g.At(x - 1, y) == Clear) &&
          g.At(x + 1, y) == Green && g.At(x, y + 1) == Green)
        lit.Set(x, y, Lime);
  return lit;
}

// ---------------------------------------------------------------- icon

Grid IconGrid() {
  Grid g(32, 32);
  // A sheet with a folded corner.
  for (int y = 1; y <= 30; ++y) g.Fill(5, y, 24, y, White);
  g.Fill(4, 1, 4, 30, Black);
  g.Fill(4, 30, 25, 30, Black);
  g.Fill(4, 1, 19, 1, Black);
  g.Fill(25, 7, 25, 30, Black);
  for (int i = 0; i <= 5; ++i) {
    g.Set(20 + i, 1 + i, Black);              // the fold's diagonal
    g.Fill(20 + i + 1, 1, 25, 1 + i, Clear);  // cut-off corner
  }
  g.Fill(20, 2, 20, 7, Black);
  g.Fill(20, 7, 25, 7, Black);
  for (int i = 0; i < 5; ++i) g.Fill(21, 2 + i, 20 + i, 2 + i, Silver);
  g.Fill(26, 3, 26, 31, Grey);  // shadow
  g.Fill(5, 31, 26, 31, Grey);
  // Markup lines: tags in blue and teal, text in grey.
  g.Stamp(7, 5, {"nnnn.bbbbbb"});
  g.Stamp(7, 8, {"..tt.dddddddddd"});
  g.Stamp(7, 11, {"..tt.dddddd.ddd"});
  g.Stamp(7, 14, {"..bbbbb.dddd"});
  g.Stamp(7, 17, {"..tt.ddddd"});
  g.Stamp(7, 20, {"nnnn."});
  // A red stroke crossing out an old tag.
  g.Stamp(6, 22, {"rrrrrrrrrr"});
  g.Stamp(7, 21, {"..mmmmmmm"});
  // A sparkle: the file comes out clean.
  g.Stamp(15, 15,
          {"......k......", ".....kyk.....", ".....kyk.....", "....kyyyk....", "...kywyyyk...",
           "kkkyywwyyykkk", "kyyyyywyyyyyk", "kkkyyyyyyykkk", "...kyyyyyk...", "....kyyyk....",
           ".....kyk.....", ".....kyk.....", "......k......"});
  return g;
}

void PutLE16(QByteArray& b, int v) {
  b.append(char(v & 0xff));
  b.append(char((v >> 8) & 0xff));
}
void PutLE32(QByteArray& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xff));
}

// A one-image icon file: 4-bit colour bitmap plus 1-bit transparency mask,
// both stored bottom-up as in a Windows DIB.
bool SaveIco(const Grid& g, const QString& path) {
  const int w = g.w, h = g.h;
  const int xor_stride = ((w * 4 + 31) / 32) * 4;
  const int and_stride = ((w + 31) / 32) * 4;
  QByteArray dib;
  PutLE32(dib, 40);
  PutLE32(dib, w);
  PutLE32(dib, 2 * h);  // colour bitmap and mask
  PutLE16(dib, 1);
  PutLE16(dib, 4);
  PutLE32(dib, 0);  // no compression
  PutLE32(dib, (xor_stride + and_stride) * h);
  PutLE32(dib, 0);
  PutLE32(dib, 0);
  PutLE32(dib, 16);
  PutLE32(dib, 0);
  for (QRgb c : kVga) {
    dib.append(char(qBlue(c)));
    dib.append(char(qGreen(c)));
    dib.append(char(qRed(c)));
    dib.append(char(0));
  }
  for (int y = h - 1; y >= 0; --y) {
    QByteArray row(xor_stride, 0);
    for (int x = 0; x < w; ++x) {
      uint8_t c = g.At(x, y);
      if (c == Clear) c = Black;  // masked pixels are black in the colour part
      row[x / 2] = char(row[x / 2] | (x % 2 ? c : c << 4));
    }
    dib.append(row);
  }
  for (int y = h - 1; y >= 0; --y) {
    QByteArray row(and_stride, 0);
    for (int x = 0; x < w; ++x)
      if (g.At(x, y) == Clear) row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
    dib.append(row);
  }
  QByteArray file;
  PutLE16(file, 0);  // reserved
  PutLE16(file, 1);  // icon
  PutLE16(file, 1);  // one image
  file.append(char(w));
  file.append(char(h));
  file.append(char(16));  // colours
  file.append(char(0));
  PutLE16(file, 1);  // planes
  PutLE16(file, 4);  // bits per pixel
  PutLE32(file, static_cast<uint32_t>(dib.size()));
  PutLE32(file, 6 + 16);
  file.append(dib);
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size()) {
    std::fprintf(stderr, "%s: cannot write\n", qPrintable(path));
    return false;
  }
  return true;
}

// The icon grid enlarged `factor` times, every pixel a square of equal
// colour; the background is transparent.
QImage Enlarged(const Grid& g, int factor) {
  QImage img(g.w * factor, g.h * factor, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      uint8_t c = g.At(x / factor, y / factor);
      if (c != Clear) img.setPixel(x, y, kVga[c]);
    }
  return img;
}

bool SaveIconPngs(const Grid& g, const QString& dir) {
  const QImage largest = Enlarged(g, 256 / g.w);
  bool ok = true;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    QImage img = size % g.w == 0
                     ? Enlarged(g, size / g.w)
                     : largest.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QString name = QStringLiteral("karvelo-%1.png").arg(size);
    QImageWriter writer(dir + "/" + name, "png");
    if (!writer.write(img)) {
      std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(writer.errorString()));
      ok = false;
    }
  }
  return ok;
}

// The grid as SVG: a square of one unit for each pixel, runs of equal colour
// along a row joined into one rectangle; crisp edges keep the pixel look.
bool SaveIconSvg(const Grid& g, const QString& path) {
  QByteArray svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += QStringLiteral(
             "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" "
             "viewBox=\"0 0 %1 %2\" shape-rendering=\"crispEdges\">\n")
             .arg(g.w)
             .arg(g.h)
             .toUtf8();
  svg += "  <title>Karvelo</title>\n";
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w;) {
      const uint8_t c = g.At(x, y);
      int end = x + 1;
      while (end < g.w && g.At(end, y) == c) ++end;
      if (c != Clear)
        svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"1\" fill=\"%4\"/>\n")
                   .arg(x)
                   .arg(y)
                   .arg(end - x)
                   .arg(QColor(kVga[c]).name())
                   .toUtf8();
      x = end;
    }
  svg += "</svg>\n";
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly) || out.write(svg) != svg.size()) {
    std::fprintf(stderr, "%s: cannot write\n", qPrintable(path));
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- banner

// The product's name on a deep-blue sea with a small sail.
QImage Banner() {
  QImage img(259, 70, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  QLinearGradient sky(0, 0, 0, 70);
  sky.setColorAt(0.0, QColor(8, 36, 110));
  sky.setColorAt(1.0, QColor(30, 110, 190));
  p.fillRect(img.rect(), sky);
  // Waves along the bottom.
  for (int band = 0; band < 3; ++band) {
    QPainterPath wave;
    double base = 56 + band * 5;
    wave.moveTo(0, 70);
    for (int x = 0; x <= 259; x += 3) wave.lineTo(x, base + 2.2 * std::sin((x + band * 17) / 9.0));
    wave.lineTo(259, 70);
    wave.closeSubpath();
    p.fillPath(wave, QColor(20 + band * 10, 90 + band * 25, 170 + band * 20, 150));
  }
  // A caravel's sails at the left.
  QPainterPath sail1, sail2;
  sail1.moveTo(30, 10);
  sail1.cubicTo(44, 20, 44, 38, 30, 48);
  sail1.closeSubpath();
  sail2.moveTo(27, 16);
  sail2.cubicTo(14, 24, 14, 38, 27, 44);
  sail2.closeSubpath();
  p.fillPath(sail1, QColor(250, 246, 230));
  p.fillPath(sail2, QColor(225, 220, 200));
  p.setPen(QPen(QColor(90, 50, 20), 2));
  p.drawLine(QPointF(29, 8), QPointF(29, 52));
  QPainterPath hull;
  hull.moveTo(12, 50);
  hull.lineTo(48, 50);
  hull.lineTo(42, 57);
  hull.lineTo(17, 57);
  hull.closeSubpath();
  p.fillPath(hull, QColor(120, 60, 25));
  p.setPen(QPen(QColor(200, 30, 30), 1.5));
  p.setBrush(QColor(220, 40, 40));
  QPolygonF flag;
  flag << QPointF(29, 4) << QPointF(38, 7) << QPointF(29, 10);
  p.drawPolygon(flag);

  QFont name("DejaVu Serif");
  name.setPixelSize(40);
  name.setBold(true);
  name.setItalic(true);
  p.setFont(name);
  QRect name_box(58, 2, 198, 50);
  p.setPen(QColor(0, 10, 40, 170));
  p.drawText(name_box.translated(2, 2), Qt::AlignCenter, "Karvelo");
  p.setPen(QColor(255, 255, 255));
  p.drawText(name_box, Qt::AlignCenter, "Karvelo");
  QFont small("DejaVu Sans");
  small.setPixelSize(10);
  p.setFont(small);
  p.setPen(QColor(255, 230, 120));
  p.drawText(QRect(58, 46, 198, 14), Qt::AlignCenter, QString::fromUtf8("HTML-Dateien aufräumen"));
  p.end();
  return img;
}

// ---------------------------------------------------------------- logo

// The maker's mark: a compass-rose disc beside the host name.
QImage Logo() {
  QImage img(131, 65, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  const QPointF c(65.5, 22);
  QRadialGradient disc(c + QPointF(-5, -5), 22);
  disc.setColorAt(0, QColor(255, 200, 60));
  disc.setColorAt(1, QColor(220, 110, 20));
  p.setPen(QPen(QColor(150, 60, 10), 1.5));
  p.setBrush(disc);
  p.drawEllipse(c, 18, 18);
  // Four-pointed star in the disc.
  QPolygonF star;
  for (int i = 0; i < 8; ++i) {
    double a = i * std::numbers::pi / 4 - std::numbers::pi / 2;
    double r = (i % 2 == 0) ? 15 : 4.5;
    star << c + QPointF(r * std::cos(a), r * std::sin(a));
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(20, 60, 140));
  p.drawPolygon(star);
  p.setBrush(Qt::white);
  p.drawEllipse(c, 2.5, 2.5);

  QFont host("DejaVu Sans");
  host.setPixelSize(11);
  host.setBold(true);
  p.setFont(host);
  p.setPen(QColor(20, 60, 140));
  p.drawText(QRect(0, 43, 131, 16), Qt::AlignCenter, "karvelo.example.org");
  p.setPen(QPen(QColor(220, 110, 20), 1));
  p.drawLine(QPointF(14, 60.5), QPointF(117, 60.5));
  p.end();
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: draw-pictures <resources folder>\n");
    return 2;
  }
  const QString resources = QString::fromLocal8Bit(argv[1]);
  const QString dir = resources + "/images";
  const QString icons = resources + "/icons";
  for (const QString& folder : {dir, icons})
    if (!QDir().mkpath(folder)) {
      std::fprintf(stderr, "%s: cannot make the folder\n", qPrintable(folder));
      return 1;
    }
  bool ok = true;

  Grid add = AddGlyph(), remove = RemoveGlyph(), ok_tick = OkGlyph();
  ok &= SavePng(Strip(add, Disabled(add)), dir, "add.png");
  ok &= SavePng(Strip(remove, Disabled(remove)), dir, "remove.png");
  ok &= SavePng(ExecGlyph(), dir, "exec.png");
  ok &= SavePng(AboutGlyph(), dir, "about.png");
  ok &= SavePng(ExitGlyph(), dir, "exit.png");
  ok &= SavePng(ReadmeGlyph(), dir, "readme.png");
  ok &= SavePng(ok_tick, dir, "ok.png");
  ok &= SavePng(Disabled(ok_tick), dir, "ok_disabled.png");
  ok &= SaveIco(IconGrid(), dir + "/karvelo.ico");
  ok &= SaveIconPngs(IconGrid(), icons);
  ok &= SaveIconSvg(IconGrid(), icons + "/karvelo.svg");

  // Qt's BMP writer stores an 8-bit indexed image with its palette.
  QImage banner = Banner().convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
  // The writer stores whole scan lines; the conversion leaves the bytes that
  // pad each line to 4 bytes unset, so they are cleared for the same file on
  // every run.
  for (int y = 0; y < banner.height(); ++y)
    std::memset(banner.scanLine(y) + banner.width(), 0,
                static_cast<std::size_t>(banner.bytesPerLine() - banner.width()));
  {
    QImageWriter writer(dir + "/banner.bmp", "bmp");
    if (!writer.write(banner)) {
      std::fprintf(stderr, "banner.bmp: %s\n", qPrintable(writer.errorString()));
      ok = false;
    }
  }
  {
    QImageWriter writer(dir + "/logo.jpg", "jpeg");
    writer.setQuality(92);
    writer.setProgressiveScanWrite(false);  // baseline
    writer.setOptimizedWrite(false);
    if (!writer.write(Logo())) {
      std::fprintf(stderr, "logo.jpg: %s\n", qPrintable(writer.errorString()));
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
