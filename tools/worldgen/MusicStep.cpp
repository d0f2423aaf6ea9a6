// The music: "music\track02.ogg" to "music\track06.ogg", Ogg Vorbis, each a
// modal melody over a repeating ground bass, about a minute long. Track 2
// plays in menus and as the nation track, 3 for country 10, 4 to 6 for the
// periods up to 1574, 1674 and 1792. The melodies come from a seeded walk
// through the mode, so every run writes the same files.
#include <cmath>
#include <cstdio>
#include <vector>

#include "Generator.h"
#include "Synth.h"

namespace worldgen {
namespace {

constexpr int kRate = 22050;
constexpr double kTargetSeconds = 64;

struct Piece {
  int track;
  int rootMidi;              // the mode's final, in the bass octave
  std::vector<int> mode;     // semitones of the seven degrees
  double tempo;              // beats per minute
  int beatsPerBar;
  std::vector<int> ground;   // bass degrees, one per beat... per bar
  std::uint32_t seed;
  double brightness;         // melody harmonics
};

double Hz(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// The pitch of a degree (may be negative or above 6: other octaves).
double DegreeMidi(const Piece& p, int degree) {
  const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
  const int step = degree - octave * 7;
  return p.rootMidi + 12 * octave + p.mode[step];
}

class Walk {
 public:
  explicit Walk(std::uint32_t seed) : state_(seed) {}
  int Next(int n) {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int>((state_ >> 16) % static_cast<std::uint32_t>(n));
  }

 private:
  std::uint32_t state_;
};

void Compose(const Piece& p, Synth& s) {
  const double beat = 60.0 / p.tempo;
  const double bar = beat * p.beatsPerBar;
  const int bars = static_cast<int>(std::ceil(kTargetSeconds / bar / 8.0)) * 8;
  Walk walk(p.seed);
  static const std::vector<std::vector<double>> rhythms4 = {
      {1, 1, 1, 1}, {2, 1, 1}, {1.5, 0.5, 2}, {0.5, 0.5, 1, 2}, {1, 1, 2}, {1, 0.5, 0.5, 2}};
  static const std::vector<std::vector<double>> rhythms3 = {{1, 1, 1}, {2, 1}, {1.5, 0.5, 1}, {1, 2}, {0.5, 0.5, 2}};
  const auto& rhythms = p.beatsPerBar == 3 ? rhythms3 : rhythms4;
  static const int steps[] = {-2, -1, -1, 0, 1, 1, 2, 3, -3};
  int degree = 7 + 4;  // the fifth above the final, an octave up
  for (int b = 0; b < bars; ++b) {
    const double barStart = b * bar;
    const int bass = p.ground[b % p.ground.size()];
    // The ground: the bar's bass note, and its fifth on the later beats.
    ToneSpec low;
    low.start = barStart;
    low.length = bar * 0.95;
    low.from = Hz(DegreeMidi(p, bass));
    low.amp = 0.26;
    low.decay = 1.2;
    low.harmonics = 5;
    low.pan = -0.25;
    s.Tone(low);
    for (int k = 1; k < p.beatsPerBar; ++k) {
      ToneSpec pulse = low;
      pulse.start = barStart + k * beat;
      pulse.length = beat * 0.8;
      pulse.from = Hz(DegreeMidi(p, bass + 4));
      pulse.amp = 0.1;
      pulse.decay = 4;
      s.Tone(pulse);
    }
    // The melody: a walk through the mode, landing on a chord tone of the
    // bass on each bar's first beat and on the final at each eighth bar.
    const bool cadence = b % 8 == 7;
    const std::vector<double>& rhythm = cadence ? std::vector<double>{static_cast<double>(p.beatsPerBar)}
                                                : rhythms[walk.Next(static_cast<int>(rhythms.size()))];
    double at = barStart;
    for (std::size_t n = 0; n < rhythm.size(); ++n) {
      if (cadence) {
        degree = 7;
      } else if (n == 0) {
        int best = degree;
        for (int d = degree - 3; d <= degree + 3; ++d) {
          const int rel = ((d - bass) % 7 + 7) % 7;
          if ((rel == 0 || rel == 2 || rel == 4) && std::abs(d - degree) < std::abs(best - degree) + (best == degree ? 4 : 0)) best = d;
        }
        degree = best;
      } else {
        degree += steps[walk.Next(9)];
      }
      degree = std::max(5, std::min(degree, 16));
      ToneSpec voice;
      voice.start = at;
      voice.length = rhythm[n] * beat * 0.97;
      voice.from = Hz(DegreeMidi(p, degree) + 12);
      voice.amp = 0.2;
      voice.attack = 0.03;
      voice.decay = 0.7;
      voice.harmonics = static_cast<int>(p.brightness);
      voice.vibrato = 0.006;
      voice.pan = 0.2;
      s.Tone(voice);
      at += rhythm[n] * beat;
    }
  }
  // A held final to end on.
  ToneSpec last;
  last.start = bars * bar;
  last.length = 2.5;
  last.from = Hz(DegreeMidi(p, 0));
  last.amp = 0.25;
  last.decay = 1.5;
  last.harmonics = 5;
  s.Tone(last);
}

const std::vector<Piece>& Pieces() {
  static const std::vector<Piece> pieces = {
      {2, 50, {0, 2, 3, 5, 7, 9, 10}, 96, 4, {0, 0, 3, 4, 0, 6, 4, 4}, 0x2A01, 3},   // D dorian
      {3, 52, {0, 1, 3, 5, 7, 8, 10}, 84, 4, {0, 6, 5, 1, 0, 3, 1, 0}, 0x2A02, 4},   // E phrygian
      {4, 43, {0, 2, 4, 5, 7, 9, 10}, 116, 4, {0, 6, 3, 4, 0, 3, 6, 0}, 0x2A03, 3},  // G mixolydian
      {5, 45, {0, 2, 3, 5, 7, 8, 10}, 78, 3, {0, 6, 5, 4, 3, 5, 4, 4}, 0x2A04, 5},   // A aeolian, 3/4
      {6, 48, {0, 2, 4, 5, 7, 9, 11}, 104, 4, {0, 5, 3, 4, 0, 3, 4, 0}, 0x2A05, 2},  // C ionian
  };
  return pieces;
}

bool Run(Context& ctx) {
  bool ok = true;
  for (const Piece& piece : Pieces()) {
    const double beat = 60.0 / piece.tempo;
    const double bar = beat * piece.beatsPerBar;
    const double seconds = std::ceil(kTargetSeconds / bar / 8.0) * 8 * bar + 3.0;
    Synth synth(seconds, kRate, 2);
    Compose(piece, synth);
    synth.Limit(0.8);
    char name[40];
    std::snprintf(name, sizeof name, "music\\track%02d.ogg", piece.track);
    ok &= WriteOggVorbis(ctx.Out(name), synth, 0x515A0000 + piece.track, 0.1f);
  }
  return ok;
}

const bool registered = RegisterStep({"music", kOrderGraphics + 60, &Run});

}  // namespace
}  // namespace worldgen
