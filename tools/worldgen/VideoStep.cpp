// The videos under "avi\": Ogg Theora pictures (640 × 480, 15 frames a
// second, drawn on a 320 × 240 design and shown with each pixel doubled, so
// they fill the screen the intro plays on) with Vorbis sound, drawn and
// synthesised by code. "tarnwig" is the
// publisher's emblem (4 s), "qzintro" a ship sailing along a generated coast
// (12 s), "good" and "bad" close a won or lost game. The streams' serial
// numbers are fixed, so every run writes the same bytes.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Generator.h"
#include "Raster.h"
#include "Synth.h"
#include "TheoraWriter.h"

namespace worldgen {
namespace {

// The design's size; the encoded picture is kScale times larger.
constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kScale = 2;
constexpr int kFps = 15;
constexpr int kSoundRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// The emblem's field; the game's test looks for it in the first frame.
constexpr Rgb kEmblemField{24, 36, 88};

struct Video {
  const char* name;
  double seconds;
  int serial;
  std::function<void(RgbCanvas&, double t)> draw;
  std::function<void(Synth&)> sound;
};

// Each pixel of the design becomes a kScale × kScale square.
void Enlarge(const RgbCanvas& design, RgbCanvas& shown) {
  for (int y = 0; y < shown.Height(); ++y)
    for (int x = 0; x < shown.Width(); ++x) shown.Set(x, y, design.At(x / kScale, y / kScale));
}

bool Encode(const Video& video, const std::filesystem::path& path) {
  Synth sound(video.seconds + 0.5, kSoundRate, 2);
  video.sound(sound);
  sound.Limit(0.8);
  TheoraWriter picture(TheoraFormat{kWidth * kScale, kHeight * kScale, kFps, 1, 48}, video.serial);
  if (!picture.Ok()) return false;
  VorbisEncoder voice(kSoundRate, 2, video.serial + 1, 0.1f);
  std::string out;
  picture.Headers(voice, out);
  const int frames = static_cast<int>(video.seconds * kFps);
  const std::size_t slice = kSoundRate / kFps;
  RgbCanvas canvas(kWidth, kHeight, Rgb{});
  RgbCanvas shown(kWidth * kScale, kHeight * kScale, Rgb{});
  for (int f = 0; f < frames; ++f) {
    voice.Encode(sound.Samples().data() + f * slice * 2, slice);
    voice.Pages(out, false);
    video.draw(canvas, static_cast<double>(f) / kFps);
    Enlarge(canvas, shown);
    picture.Frame(shown, f + 1 == frames);
    picture.Pages(out, false);
  }
  voice.Encode(nullptr, 0);
  voice.Pages(out, true);
  picture.Pages(out, true);
  return WriteBytes(path, out);
}

// --- pictures ------------------------------------------------------------------

void Gradient(RgbCanvas& c, int y0, int y1, Rgb top, Rgb bottom) {
  for (int y = y0; y < y1; ++y) {
    const Rgb row = Mix(top, bottom, static_cast<double>(y - y0) / std::max(1, y1 - y0 - 1));
    for (int x = 0; x < kWidth; ++x) c.Set(x, y, row);
  }
}

// A shield with a tower, and a band of light that sweeps across it.
void Emblem(RgbCanvas& c, double t) {
  c.FillRect(0, 0, kWidth, kHeight, kEmblemField);
  const Rgb gold{212, 175, 55};
  const std::vector<std::array<double, 2>> shield = {{110, 50}, {210, 50}, {210, 130}, {160, 200}, {110, 130}};
  c.Polygon(shield, gold);
  const Rgb red{140, 28, 36};
  c.FillRect(140, 90, 180, 160, red);
  for (int k = 0; k < 3; ++k) c.FillRect(138 + k * 16, 80, 148 + k * 16, 92, red);
  c.FillRect(154, 135, 166, 160, Rgb{60, 14, 18});
  const double band = -40 + t * 110;
  for (int y = 50; y < 200; ++y)
    for (int x = 110; x < 210; ++x) {
      const double d = std::abs((x + y * 0.5) - (110 + band));
      if (d < 10 && c.At(x, y) == gold) c.Set(x, y, Mix(gold, Rgb{255, 240, 180}, 1 - d / 10));
    }
  for (int s = 0; s < 5; ++s) c.Disc(110 + s * 25, 218, 3, gold);
}

// The coast's ridge: a sum of sines over the scrolled x.
double Ridge(double x) { return 18 * std::sin(x / 37.0) + 9 * std::sin(x / 13.0 + 1.7) + 5 * std::sin(x / 5.3 + 0.4); }

void Voyage(RgbCanvas& c, double t) {
  Gradient(c, 0, 120, Rgb{118, 165, 215}, Rgb{205, 222, 238});
  const double scroll = t * 14;
  for (int x = 0; x < kWidth; ++x) {
    const int top = static_cast<int>(96 - Ridge(x + scroll));
    for (int y = top; y < 120; ++y) c.Set(x, y, y < top + 3 ? Rgb{96, 120, 70} : Rgb{70, 96, 52});
  }
  Gradient(c, 120, kHeight, Rgb{40, 96, 150}, Rgb{18, 50, 96});
  for (int row = 0; row < 12; ++row) {
    const int y = 124 + row * 10;
    for (int x = 0; x < kWidth; ++x) {
      if (std::sin((x + t * 30 * (1 + row * 0.2)) / (6.0 + row)) > 0.92) c.Set(x, y, Rgb{170, 200, 225});
    }
  }
  const double sx = -40 + t * 30;
  const double sy = 160 + 3 * std::sin(t * 2.2);
  const Rgb hull{92, 58, 30};
  c.Polygon({{sx - 36, sy}, {sx + 40, sy}, {sx + 28, sy + 16}, {sx - 28, sy + 16}}, hull);
  c.Line(sx, sy, sx, sy - 62, 2, Rgb{60, 40, 20});
  c.Line(sx - 20, sy, sx - 20, sy - 40, 2, Rgb{60, 40, 20});
  const Rgb sail{236, 232, 214};
  c.Polygon({{sx - 16, sy - 58}, {sx + 16, sy - 58}, {sx + 19, sy - 14}, {sx - 19, sy - 14}}, sail);
  c.Polygon({{sx - 32, sy - 38}, {sx - 9, sy - 38}, {sx - 8, sy - 10}, {sx - 33, sy - 10}}, sail);
  c.Polygon({{sx, sy - 62}, {sx + 12, sy - 59}, {sx, sy - 56}}, Rgb{180, 30, 30});
}

void Victory(RgbCanvas& c, double t) {
  Gradient(c, 0, kHeight, Rgb{30, 50, 120}, Rgb{90, 120, 190});
  for (int ray = 0; ray < 16; ++ray) {
    const double a = ray * kPi / 8 + t * 0.3;
    c.Line(160, 120, 160 + 220 * std::cos(a), 120 + 220 * std::sin(a), 3, Rgb{230, 200, 90});
  }
  for (int leaf = 0; leaf < 20; ++leaf) {
    const double a = kPi * (0.15 + 0.7 * leaf / 19.0);
    c.Disc(160 - 70 * std::cos(a), 130 + 60 * std::sin(a) - 40, 7, Rgb{40, 130, 50});
    c.Disc(160 + 70 * std::cos(a), 130 + 60 * std::sin(a) - 40, 7, Rgb{40, 130, 50});
  }
  c.Polygon({{130, 110}, {190, 110}, {196, 80}, {178, 96}, {160, 72}, {142, 96}, {124, 80}}, Rgb{240, 205, 60});
}

void Defeat(RgbCanvas& c, double t) {
  Gradient(c, 0, kHeight, Rgb{60, 30, 34}, Rgb{20, 14, 18});
  c.Disc(160, 150 + t * 12, 40, Rgb{150, 60, 40});
  c.FillRect(0, 170, kWidth, kHeight, Rgb{26, 22, 24});
  const double lean = std::min(1.0, t / 5.0) * 0.5;
  const double bx = 230, by = 170;
  c.Polygon({{bx - 12, by}, {bx + 12, by}, {bx + 12 - 110 * std::sin(lean), by - 110 * std::cos(lean)},
             {bx - 12 - 110 * std::sin(lean), by - 110 * std::cos(lean)}},
            Rgb{120, 116, 108});
}

// --- sound -----------------------------------------------------------------------

ToneSpec Voice(double start, double length, double hz, double amp, int harmonics, double pan) {
  ToneSpec v;
  v.start = start;
  v.length = length;
  v.from = hz;
  v.amp = amp;
  v.decay = 1.2;
  v.harmonics = harmonics;
  v.attack = 0.02;
  v.pan = pan;
  return v;
}

void Chord(Synth& s, double start, double length, std::initializer_list<double> hz, double amp) {
  double pan = -0.3;
  for (double f : hz) s.Tone(Voice(start, length, f, amp, 4, pan += 0.2));
}

void Waves(Synth& s, double seconds) {
  NoiseSpec n;
  n.length = seconds;
  n.cutoff = 500;
  n.amp = 0.35;
  n.decay = 0;
  n.attack = 0.8;
  n.tremolo = 0.25;
  n.seed = 9;
  s.Noise(n);
}

const std::vector<Video>& Videos() {
  static const std::vector<Video> videos = {
      {"tarnwig", 4, 0x515A0100, &Emblem,
       [](Synth& s) {
         for (double f : {196.0, 392.0, 523.3}) {
           ToneSpec bell = Voice(0.2, 3.6, f, 0.25, 1, 0);
           bell.decay = 1.0;
           s.Tone(bell);
         }
         s.Tone(Voice(0, 4, 98, 0.2, 5, 0));
       }},
      {"qzintro", 12, 0x515A0200, &Voyage,
       [](Synth& s) {
         Waves(s, 12);
         const double tune[] = {293.7, 329.6, 349.2, 392.0, 440.0, 392.0, 349.2, 329.6, 293.7, 261.6, 293.7, 0};
         for (int i = 0; i < 12; ++i) {
           if (tune[i] > 0) s.Tone(Voice(1 + i * 0.8, 1.0, tune[i], 0.18, 3, 0.2));
         }
         for (int bar = 0; bar < 6; ++bar) s.Tone(Voice(bar * 2.0, 2.0, bar % 2 ? 110 : 146.8, 0.18, 5, -0.2));
       }},
      {"good", 6, 0x515A0300, &Victory,
       [](Synth& s) {
         Chord(s, 0, 1.2, {261.6, 329.6, 392.0}, 0.2);
         Chord(s, 1.2, 1.2, {349.2, 440.0, 523.3}, 0.2);
         Chord(s, 2.4, 3.4, {392.0, 493.9, 587.3}, 0.2);
       }},
      {"bad", 6, 0x515A0400, &Defeat,
       [](Synth& s) {
         Chord(s, 0, 2, {220.0, 261.6, 329.6}, 0.2);
         Chord(s, 2, 2, {174.6, 207.7, 261.6}, 0.2);
         Chord(s, 4, 2, {164.8, 196.0, 246.9}, 0.2);
       }},
  };
  return videos;
}

bool Run(Context& ctx) {
  bool ok = true;
  for (const Video& video : Videos()) ok &= Encode(video, ctx.Out(std::string("avi\\") + video.name + ".avi"));
  return ok;
}

const bool registered = RegisterStep({"videos", kOrderGraphics + 70, &Run});

}  // namespace
}  // namespace worldgen
