#pragma once
// What the files of the "ai" block share: the kinds an agent record names,
// the block as read and the reader of one record's words (king_save), and
// CAgentSave, the one class that reads and writes the agents' private
// fields (writing in KingSaveWrite.cpp, reading in KingSaveRead.cpp; the
// block itself in KingSave.cpp).
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "ai/king/AIPlayer.h"
#include "core/Types.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "military/units/Unit.h"

namespace qz {

class CAIAgent;
class CAIBudgetAccount;
class CAIColonialAgent;
class CAIDiplomacyPlan;
class CAIKing;
class CAIMilitaryMinister;
class CAIPlan;
class CAIRelationAgent;
class CPeaceOffer;
class CProvince;
class CTerritory;

namespace king_save {

inline constexpr u32 kFirstCountry = 1;
inline constexpr u32 kLastCountry = 98;
// The kinds an agent record names besides the plan types 0 to 58.
inline constexpr i32 kKingKind = 1000;
inline constexpr i32 kBuilderKind = 1001;
inline constexpr i32 kColonialKind = 1002;
inline constexpr i32 kMerchantKind = 1003;
inline constexpr i32 kDiplomatKind = 1004;
inline constexpr i32 kRelationKind = 1005;
inline constexpr i32 kGeneralKind = 1006;
inline constexpr i32 kWarFrontGeneralKind = 1007;
inline constexpr i32 kAdmiralKind = 1008;
// More words than any record of a sound save needs: a hostile count stops.
inline constexpr i32 kMostListed = 100000;

using Words = std::vector<i32>;

struct SavedBlock {
  bool present = false;
  bool hasStream = false;
  u32 stream = 0;
  u32 counter = 0;
  std::vector<Words> agents;
  std::vector<Words> events;
  std::vector<Words> units;
  std::vector<Words> lands;
  std::vector<Words> channels;
};

// Reads one record's words in order; a word past the end, or one out of its
// range, fails the reader for good.
class CWordReader {
 public:
  explicit CWordReader(const Words& words) : words_(words) {}
  bool Ok() const { return ok_; }
  bool AtEnd() const { return at_ >= words_.size(); }
  i32 Int(i32 low = std::numeric_limits<i32>::min(), i32 high = std::numeric_limits<i32>::max()) {
    if (!ok_ || at_ >= words_.size() || words_[at_] < low || words_[at_] > high) {
      ok_ = false;
      return low > 0 ? low : (high < 0 ? high : 0);
    }
    return words_[at_++];
  }
  // A finite float.
  f32 Float() {
    const f32 value = std::bit_cast<f32>(Int());
    if (std::isfinite(value)) return value;
    ok_ = false;
    return 0.0f;
  }
  i32 Count() { return Int(0, std::min<i32>(kMostListed, static_cast<i32>(words_.size()))); }
  // The words and the position, for a reader of a kind's own fields.
  const Words& All() const { return words_; }
  std::size_t Position() const { return at_; }
  void MoveTo(std::size_t at) { at_ = std::min(at, words_.size()); }
  void Fail() { ok_ = false; }

 private:
  const Words& words_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

inline CAIPlayer* ComputerCountry(u32 id) { return dynamic_cast<CAIPlayer*>(GetCountry(id)); }

template <class F>
void EachUnitOf(CCountry& country, F&& f) {
  for (CTypedPtrList<CNamedObject>* list : {&country.units, &country.unitsUnderConstruction}) {
    list->Each([&](CNamedObject* object) {
      if (auto* unit = dynamic_cast<CUnit*>(object)) f(*unit);
    });
  }
}

}  // namespace king_save

// The one class that reads and writes the agents' private fields.
class CAgentSave {
 public:
  // --- writing (KingSaveWrite.cpp) ---------------------------------------------------
  static i32 KindOf(CAIAgent& agent);
  static void AgentRef(king_save::Words& out, const CAIAgent* agent);
  static void UnitRef(king_save::Words& out, const CUnit* unit);
  static void Units(king_save::Words& out, const std::vector<CUnit*>& units);
  static void ProvinceRef(king_save::Words& out, const CProvince* province);
  static void Provinces(king_save::Words& out, const std::vector<CProvince*>& provinces);
  static king_save::Words WriteAgent(CAIAgent& agent, i32 kind);
  static void WriteClaim(const CAIBudgetAccount& claim, king_save::Words& out);
  // A territory by one of its provinces: the loaded game groups the same
  // provinces again.
  static void TerritoryRef(king_save::Words& out, const CTerritory* territory);
  // The plans a minister keeps beside its children: its templates and the
  // candidates waiting for its decision.
  static std::vector<CAIAgent*> KeptPlans(CAIAgent& agent);
  static void WriteMinister(CAIMilitaryMinister& minister, king_save::Words& out);
  static void WriteKing(CAIKing& king, king_save::Words& out);
  static void WritePlan(CAIPlan& plan, king_save::Words& out);
  static void Date(king_save::Words& out, const CGameDate& date);
  static void IdRef(king_save::Words& out, const CObjectId& id);
  // What a relation agent remembers of its country: the reason of its war
  // on it, the last proposal made to it, the best peace it was offered.
  static void WriteRelation(const CAIRelationAgent& agent, king_save::Words& out);
  static void WriteDiplomacyPlan(const CAIDiplomacyPlan& plan, king_save::Words& out);
  static void WriteTerms(const CPeaceOffer* terms, king_save::Words& out);
  // A plan of a type the save knows, made for the King (null: none); with
  // `probe` only whether the type is known (nothing is made).
  static CAIPlan* MakePlan(int type, CAIKing* king, bool probe = false);

  // --- reading (KingSaveRead.cpp) ----------------------------------------------------
  struct Made {
    CAIAgent* agent = nullptr;
    CAIKing* king = nullptr;
    const king_save::Words* words = nullptr;
    u32 parentId = 0;
  };

  explicit CAgentSave(const king_save::SavedBlock& block) : block_(block) {}

  CAIAgent* AgentOf(u32 id, const CCountry* country) const;
  CAIAgent* ReadAgent(king_save::CWordReader& in, const CCountry* country);
  static CUnit* ReadUnit(king_save::CWordReader& in);
  static void ReadUnits(king_save::CWordReader& in, std::vector<CUnit*>& into);
  static CProvince* ReadProvince(king_save::CWordReader& in);
  static void ReadProvinces(king_save::CWordReader& in, std::vector<CProvince*>& into);
  // Makes every agent a record names, under the number it had. False when
  // the block cannot be taken up at all.
  bool MakeAgents();
  // Links each agent under its parent; an agent whose line of parents does
  // not reach its own King within the tree goes.
  void LinkTree();
  static bool IsKingsRelationAgent(const CAIAgent& king, const CAIAgent& child);
  void ReadHead(CAIAgent& agent, king_save::CWordReader& in);
  void ReadClaim(CAIKing& king, u32 resource, king_save::CWordReader& in);
  void ReadKing(CAIKing& king, king_save::CWordReader& in);
  // The minister's fields; the templates and candidates it names must be its
  // own (attached to it), each once.
  void ReadMinister(CAIMilitaryMinister& minister, king_save::CWordReader& in, std::vector<CAIAgent*>* kept);
  void ReadPlan(CAIPlan& plan, CAIKing& king, king_save::CWordReader& in);
  static void ReadColonial(CAIColonialAgent& agent, king_save::CWordReader& in);
  static CGameDate ReadDate(king_save::CWordReader& in);
  static CObjectId ReadId(king_save::CWordReader& in);
  // A war reason the game does not know is read as none.
  static u32 ReadReason(king_save::CWordReader& in);
  // The King's table names the agent under its country; a second agent
  // for the same country stays out of it.
  static void ReadRelation(CAIRelationAgent& agent, CAIKing& king, king_save::CWordReader& in);
  static void ReadDiplomacyPlan(CAIDiplomacyPlan& plan, king_save::CWordReader& in);
  static std::unique_ptr<CPeaceOffer> ReadTerms(king_save::CWordReader& in);
  void FillAgents();
  void ReadUnitLinks();
  // A unit stays in an agent's list only when its agent lists it there,
  // and among an agent's refused units only when it names that agent: a
  // hostile file cannot leave a list holding a unit that no deletion would
  // take out of it.
  void CheckUnitLinks();
  void ReadChannels();
  void ReadEvents();

 private:
  const king_save::SavedBlock& block_;
  std::map<u32, Made> made_;
};

}  // namespace qz
