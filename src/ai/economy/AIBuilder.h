#pragma once
// CAIBuilder: the King's household agent that decides, one at a time, which
// improvement the country builds next. At peace it keeps one improvement
// plan alive (a finished or cancelled one makes it choose again at once);
// with nothing to build it looks again 100 to 199 days later; a war of its
// country cancels the plan, and the next peace wakes it.
#include <memory>

#include "ai/agents/AIAgent.h"

namespace qz {

class CAIKing;
class CAIPlan;

class CAIBuilder final : public CAIAgent {
 public:
  explicit CAIBuilder(CAIKing& king);

  CAIAgent* GetOwner() override;
  void Start() override;
  void Stop();
  void OnTick(u32 payload) override;
  void OnChildFinished(CAIAgent* child) override;
  void OnChildCancelled(CAIAgent* child) override;
  void OnPeaceBetween(u32 a, u32 b) override;
  void OnWarBetween(u32 a, u32 b) override;
  void ReleaseAll() override;

  void ConsiderBuild();

 private:
  bool IsOwnCountry(u32 id) const;
  bool Try(std::unique_ptr<CAIPlan> plan);

  CAIKing* king_;
};

// Which improvements the builder tries, in its order: the price factor,
// the King's rolls and the try of one kind (0 bailiff, 1 city rights, 2
// courthouse, 3 fortress, 4 conscription centre, 5 shipyard), true once a
// try started a plan.
template <class Roll, class TryKind>
bool TryImprovements(f64 priceFactor, Roll roll, TryKind tryKind);

template <class Roll, class TryKind>
bool TryImprovements(f64 priceFactor, Roll roll, TryKind tryKind) {
  enum : int { kBailiff, kCityRights, kCourthouse, kFortress, kBarrack, kShipyard };
  if (roll() % 100 < 50) {
    if (priceFactor > 0.2 && tryKind(kCityRights)) return true;
    if (tryKind(kFortress)) return true;
  }
  if (priceFactor > 0.4 && tryKind(kCityRights)) return true;
  const int r = roll() % 100;
  if (r < 5 && tryKind(kBailiff)) return true;
  if (r < 10 && tryKind(kCourthouse)) return true;
  if (r < 15 && tryKind(kCityRights)) return true;
  if (r < 60 && tryKind(kFortress)) return true;
  if (r < 75 && tryKind(kShipyard)) return true;
  for (const int kind : {kBarrack, kFortress, kCourthouse, kCityRights, kBailiff}) {
    if (tryKind(kind)) return true;
  }
  return false;
}

}  // namespace qz
