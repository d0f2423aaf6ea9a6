#include "military/combat/BattleSounds.h"

#include "platform/sound/SoundPattern.h"

namespace qz {
namespace {

using Step = PatternStep;

// Effect slots of the start-up's sound table.
constexpr u32 kSwords[3] = {27, 28, 29};
constexpr u32 kMuskets[3] = {30, 31, 32};
constexpr u32 kCannon[3] = {33, 34, 35};
constexpr u32 kSeaCannon[3] = {36, 37, 38};
constexpr u32 kLandDeath = 17;
constexpr u32 kSeaDeath = 19;

constexpr Step Play(const u32 (&effects)[3]) { return {Step::kPlay, 0, {effects[0], effects[1], effects[2]}, 0, 0, 3}; }
constexpr Step PlayOne(u32 effect) { return {Step::kPlay, 0, {effect, 0, 0}, 0, 0, 0}; }
constexpr Step Wait(u8 steps) { return {Step::kWait, steps, {0, 0, 0}, 0, 0, 0}; }
constexpr Step Again() { return {Step::kJump, 0, {0, 0, 0}, 0, 0, 0}; }
constexpr Step End() { return {Step::kEnd, 0, {0, 0, 0}, 0, 0, 0}; }

constexpr Step kLandFire[] = {Play(kMuskets), Wait(2), Play(kCannon), Wait(3), Play(kMuskets), Wait(4), Again()};
constexpr Step kLandShock[] = {Play(kSwords), Wait(1), Play(kSwords), Wait(2), PlayOne(kLandDeath), Wait(3), Again()};
// A fleet's one table: broadsides and the cries of the drowning. Its fire
// pattern steps every 4 ticks, its shock pattern every 2, so boarding
// sounds the faster.
constexpr Step kNaval[] = {Play(kSeaCannon), Wait(3), Play(kSeaCannon), Wait(2), PlayOne(kSeaDeath), Wait(4), Again()};
// The batteries fire on the walls, the defenders answer; then quiet until
// the next roll.
constexpr Step kSiege[] = {Play(kCannon), Wait(3), Play(kCannon), Wait(5), Play(kMuskets), Wait(4), Play(kCannon), End()};

// Fire and sieges every 4 clock ticks, shock every 2.
constexpr u32 kFireTicks = 4;
constexpr u32 kSiegeTicks = 4;
constexpr u32 kShockTicks = 2;

}  // namespace

CBattleSounds::CBattleSounds(bool naval, i32 x, i32 y)
    : fire_(std::make_unique<CSoundPattern>(naval ? std::span<const Step>(kNaval) : std::span<const Step>(kLandFire),
                                            kFireTicks, x, y)),
      shock_(std::make_unique<CSoundPattern>(naval ? std::span<const Step>(kNaval) : std::span<const Step>(kLandShock),
                                             kShockTicks, x, y)) {}

CBattleSounds::~CBattleSounds() { Stop(); }

void CBattleSounds::Play(bool fire) {
  CPatternPlayer& player = GetPatternPlayer();
  CSoundPattern& on = fire ? *fire_ : *shock_;
  player.Remove(fire ? shock_.get() : fire_.get());
  if (player.Holds(&on)) return;
  on.Reset();
  player.Add(&on);
}

void CBattleSounds::Stop() {
  CPatternPlayer& player = GetPatternPlayer();
  player.Remove(fire_.get());
  player.Remove(shock_.get());
}

bool CBattleSounds::IsPlaying(bool fire) const { return GetPatternPlayer().Holds(fire ? fire_.get() : shock_.get()); }

CSiegeSound::CSiegeSound(i32 x, i32 y) : pattern_(std::make_unique<CSoundPattern>(std::span<const Step>(kSiege), kSiegeTicks, x, y)) {}

CSiegeSound::~CSiegeSound() { Stop(); }

void CSiegeSound::Restart() {
  CPatternPlayer& player = GetPatternPlayer();
  player.Remove(pattern_.get());
  pattern_->Reset();
  player.Add(pattern_.get());
}

void CSiegeSound::Stop() { GetPatternPlayer().Remove(pattern_.get()); }

bool CSiegeSound::IsPlaying() const { return GetPatternPlayer().Holds(pattern_.get()); }

}  // namespace qz
