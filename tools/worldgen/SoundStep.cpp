// The sound effects under "sfx\wave\": 16-bit mono PCM at 11,025 Hz, each
// synthesised from tones and shaped noise: interface clicks and chimes,
// fanfares, bells, hammering, gunfire, cannon, clashing blades and crowds.
// Also the texts of the no-sound box.
#include <functional>
#include <string>
#include <vector>

#include "Generator.h"
#include "Synth.h"

namespace worldgen {
namespace {

constexpr int kRate = 11025;

ToneSpec Note(double start, double length, double hz, double amp, double decay = 4, int harmonics = 3) {
  ToneSpec t;
  t.start = start;
  t.length = length;
  t.from = hz;
  t.amp = amp;
  t.decay = decay;
  t.harmonics = harmonics;
  return t;
}

ToneSpec Glide(double start, double length, double from, double to, double amp, double decay = 3) {
  ToneSpec t = Note(start, length, from, amp, decay, 2);
  t.to = to;
  return t;
}

NoiseSpec Burst(double start, double length, double cutoff, double amp, double decay, std::uint32_t seed) {
  NoiseSpec n;
  n.start = start;
  n.length = length;
  n.cutoff = cutoff;
  n.amp = amp;
  n.decay = decay;
  n.seed = seed;
  return n;
}

// A cannon: a deep thump and a long, dark roar; the variants differ in size.
void Cannon(Synth& s, double size, std::uint32_t seed) {
  s.Noise(Burst(0, 0.05, 6000, 0.9, 30, seed));
  s.Noise(Burst(0.0, 1.2 * size, 260 / size, 1.0, 3.5 / size, seed + 1));
  s.Tone(Glide(0, 0.5 * size, 70 / size, 38 / size, 0.8, 5));
}

void Musket(Synth& s, double delay, std::uint32_t seed) {
  s.Noise(Burst(delay, 0.03, 5000, 0.9, 60, seed));
  s.Noise(Burst(delay + 0.01, 0.35, 1400, 0.6, 12, seed + 7));
}

void Clash(Synth& s, double start, double pitch, std::uint32_t seed) {
  s.Noise(Burst(start, 0.04, 4500, 0.6, 50, seed));
  for (double ratio : {1.0, 1.34, 1.83, 2.41}) s.Tone(Note(start, 0.5, pitch * ratio, 0.22, 9, 1));
}

void Crowd(Synth& s, double length, double pitch, std::uint32_t seed, double amp) {
  NoiseSpec n = Burst(0, length, 900, amp, 1.2, seed);
  n.attack = 0.15;
  n.tremolo = 7;
  s.Noise(n);
  for (int voice = 0; voice < 6; ++voice) {
    ToneSpec t = Note(0.05 * voice, length - 0.05 * voice, pitch * (1 + 0.07 * voice), amp * 0.12, 1.5, 4);
    t.vibrato = 0.03;
    t.attack = 0.1;
    s.Tone(t);
  }
}

void Bell(Synth& s, double start, double hz, double amp, double length) {
  for (double ratio : {1.0, 2.0, 2.76, 5.4}) s.Tone(Note(start, length, hz * ratio, amp / ratio, 3 + ratio, 1));
}

// Notes in a row, each `step` seconds apart.
void Phrase(Synth& s, std::initializer_list<double> notes, double step, double amp, int harmonics, double decay = 5) {
  double at = 0;
  for (double hz : notes) {
    if (hz > 0) s.Tone(Note(at, step * 1.6, hz, amp, decay, harmonics));
    at += step;
  }
}

void Knocks(Synth& s, int count, double gap, double pitch, std::uint32_t seed) {
  for (int i = 0; i < count; ++i) {
    s.Noise(Burst(i * gap, 0.08, 2500, 0.6, 40, seed + i));
    s.Tone(Note(i * gap, 0.15, pitch, 0.5, 25, 2));
  }
}

struct Effect {
  const char* name;
  double seconds;
  std::function<void(Synth&)> draw;
};

// Pitches of a few notes (Hz).
constexpr double C4 = 261.6, D4 = 293.7, E4 = 329.6, F4 = 349.2, G4 = 392.0, A4 = 440.0, B4 = 493.9;
constexpr double C5 = 523.3, D5 = 587.3, E5 = 659.3, G5 = 784.0, A3 = 220.0, G3 = 196.0, E3 = 164.8;

std::vector<Effect> Effects() {
  return {
      {"if_click", 0.04, [](Synth& s) { s.Noise(Burst(0, 0.01, 4000, 0.5, 200, 1)); s.Tone(Note(0, 0.03, 1800, 0.5, 120, 1)); }},
      {"if_close", 0.12, [](Synth& s) { s.Tone(Glide(0, 0.12, 900, 450, 0.6, 12)); }},
      {"if_dragover", 0.05, [](Synth& s) { s.Tone(Note(0, 0.05, 1400, 0.35, 50, 1)); }},
      {"if_blip", 0.07, [](Synth& s) { s.Tone(Note(0, 0.07, 1250, 0.5, 30, 3)); }},
      {"if_move_art", 0.9, [](Synth& s) { NoiseSpec n = Burst(0, 0.9, 160, 0.9, 2, 11); n.tremolo = 6; s.Noise(n); Knocks(s, 3, 0.28, 120, 12); }},
      {"if_move_navy", 1.3, [](Synth& s) { NoiseSpec n = Burst(0, 1.3, 500, 0.7, 1.5, 21); n.attack = 0.3; n.tremolo = 0.9; s.Noise(n); s.Tone(Glide(0.4, 0.4, 210, 170, 0.2, 4)); }},
      {"if_assault", 1.2, [](Synth& s) { for (int i = 0; i < 10; ++i) s.Noise(Burst(i * 0.11, 0.1, 380, 0.8, 25, 30 + i)); s.Tone(Note(0.8, 0.4, G3, 0.3, 3, 5)); }},
      {"if_build_structure", 0.8, [](Synth& s) { Knocks(s, 3, 0.25, 700, 40); }},
      {"if_build_navy", 0.9, [](Synth& s) { Knocks(s, 2, 0.3, 300, 50); s.Noise(Burst(0.6, 0.3, 3000, 0.3, 6, 52)); }},
      {"if_done_army", 0.9, [](Synth& s) { Phrase(s, {C4, E4, G4, C5}, 0.16, 0.4, 7, 3); }},
      {"if_done_navy", 1.4, [](Synth& s) { Bell(s, 0, 880, 0.45, 1.4); Bell(s, 0.35, 880, 0.35, 1.0); }},
      {"if_disband_army", 0.8, [](Synth& s) { Phrase(s, {G4, E4, C4}, 0.18, 0.4, 5, 4); }},
      {"if_disband_navy", 1.0, [](Synth& s) { Bell(s, 0, 660, 0.4, 1.0); s.Tone(Glide(0.2, 0.6, 330, 250, 0.2, 3)); }},
      {"land_cheer", 1.6, [](Synth& s) { Crowd(s, 1.6, 260, 60, 0.7); }},
      {"land_death", 0.9, [](Synth& s) { ToneSpec t = Glide(0, 0.9, 320, 140, 0.5, 2); t.vibrato = 0.04; t.harmonics = 6; s.Tone(t); s.Noise(Burst(0, 0.5, 700, 0.2, 4, 61)); }},
      {"sea_cheer", 1.6, [](Synth& s) { Crowd(s, 1.6, 220, 70, 0.6); NoiseSpec w = Burst(0, 1.6, 400, 0.4, 0.5, 71); w.tremolo = 0.8; s.Noise(w); }},
      {"sea_death", 1.2, [](Synth& s) { s.Noise(Burst(0, 1.2, 600, 0.8, 2, 80)); s.Tone(Glide(0.1, 1.0, 180, 60, 0.4, 2)); }},
      {"land_cannon1", 1.3, [](Synth& s) { Cannon(s, 1.0, 100); }},
      {"land_cannon2", 1.5, [](Synth& s) { Cannon(s, 1.2, 110); }},
      {"land_cannon3", 1.2, [](Synth& s) { Cannon(s, 0.85, 120); s.Noise(Burst(0.5, 0.4, 300, 0.3, 5, 121)); }},
      {"sea_cannon1", 1.6, [](Synth& s) { Cannon(s, 1.1, 130); NoiseSpec w = Burst(0.3, 1.3, 700, 0.3, 1.5, 131); w.tremolo = 1; s.Noise(w); }},
      {"sea_cannon2", 1.8, [](Synth& s) { Cannon(s, 1.3, 140); s.Noise(Burst(0.4, 1.4, 800, 0.3, 1.5, 141)); }},
      {"sea_cannon3", 1.4, [](Synth& s) { Cannon(s, 0.9, 150); Cannon(s, 0.9, 155); }},
      {"land_sword1", 0.6, [](Synth& s) { Clash(s, 0, 1900, 160); }},
      {"land_sword2", 0.8, [](Synth& s) { Clash(s, 0, 2300, 170); Clash(s, 0.22, 2100, 175); }},
      {"land_sword3", 0.9, [](Synth& s) { Clash(s, 0, 1700, 180); Clash(s, 0.15, 2500, 185); Clash(s, 0.4, 2000, 188); }},
      {"land_musket1", 0.5, [](Synth& s) { Musket(s, 0, 190); }},
      {"land_musket2", 0.7, [](Synth& s) { Musket(s, 0, 200); Musket(s, 0.18, 205); }},
      {"land_musket3", 0.9, [](Synth& s) { for (int i = 0; i < 4; ++i) Musket(s, 0.12 * i, 210 + 10 * i); }},
      {"if_tb_merchant", 0.5, [](Synth& s) { for (int i = 0; i < 3; ++i) s.Tone(Note(0.08 * i, 0.3, 2200 + 300 * i, 0.25, 15, 1)); }},
      {"if_revolt2", 1.5, [](Synth& s) { Crowd(s, 1.5, 180, 220, 0.6); for (int i = 0; i < 6; ++i) s.Noise(Burst(i * 0.25, 0.12, 300, 0.6, 20, 225 + i)); }},
      {"if_event", 0.9, [](Synth& s) { Bell(s, 0, E5, 0.35, 0.9); Bell(s, 0.2, C5, 0.35, 0.7); }},
      {"if_random1", 0.8, [](Synth& s) { Phrase(s, {D4, F4, A4, D5}, 0.12, 0.35, 3); }},
      {"if_random2", 0.8, [](Synth& s) { Phrase(s, {A4, F4, D4, A3}, 0.12, 0.35, 3); }},
      {"if_war", 1.5, [](Synth& s) { for (int i = 0; i < 4; ++i) s.Noise(Burst(i * 0.3, 0.2, 250, 0.9, 12, 240 + i)); s.Tone(Note(0, 1.5, 110, 0.4, 1, 7)); }},
      {"if_booh", 1.2, [](Synth& s) { Crowd(s, 1.2, 120, 250, 0.6); s.Tone(Glide(0, 1.2, 150, 110, 0.3, 1)); }},
      {"sea_init", 1.6, [](Synth& s) { Bell(s, 0, 740, 0.4, 1.6); NoiseSpec w = Burst(0, 1.6, 450, 0.5, 0.6, 260); w.attack = 0.4; w.tremolo = 0.7; s.Noise(w); }},
      {"if_explore", 1.0, [](Synth& s) { Phrase(s, {G4, D5, G5}, 0.2, 0.4, 6, 2.5); }},
      {"if_eyr_init", 1.4, [](Synth& s) { Phrase(s, {C4, C4, G4, E4, C5}, 0.18, 0.4, 7, 2.5); }},
      {"if_tb_colonist", 0.5, [](Synth& s) { Phrase(s, {E4, A4}, 0.12, 0.35, 2); }},
      {"if_tb_diplomat", 0.5, [](Synth& s) { Phrase(s, {B4, E5}, 0.12, 0.3, 1); }},
      {"if_tb_trade", 0.5, [](Synth& s) { Phrase(s, {G4, B4, D5}, 0.08, 0.3, 2); }},
      {"if_nope", 0.4, [](Synth& s) { s.Tone(Note(0, 0.14, 140, 0.5, 6, 9)); s.Tone(Note(0.18, 0.18, 125, 0.5, 6, 9)); }},
      {"if_done_structure", 0.9, [](Synth& s) { for (double hz : {C4, E4, G4}) s.Tone(Note(0, 0.9, hz, 0.25, 3, 4)); }},
      {"if_GIM_success", 1.0, [](Synth& s) { Phrase(s, {C4, E4, G4, C5, E5}, 0.1, 0.35, 4, 3); }},
      {"if_GIM_failure", 1.0, [](Synth& s) { Phrase(s, {E4, C4, A3, E3}, 0.16, 0.35, 4, 3); }},
  };
}

bool Run(Context& ctx) {
  bool ok = true;
  for (const Effect& effect : Effects()) {
    Synth synth(effect.seconds, kRate);
    effect.draw(synth);
    synth.Limit(0.85);
    ok &= WriteWave16(ctx.Out(std::string("sfx\\wave\\") + effect.name + ".wav"), synth);
  }
  ctx.AddText("SFXERROR", "No sound device could be opened. The game will run without sound.");
  ctx.AddText("CRITER", "Critical error");
  return ok;
}

const bool registered = RegisterStep({"sound effects", kOrderGraphics + 50, &Run});

}  // namespace
}  // namespace worldgen
