#pragma once
// The decisions of the historical events: "db\event choices.csv" gives some
// of the records of "db\historical events monarchs.csv" a question and two
// choices, each the effect of a record (a kind and its parameters, as a
// row of that file carries them). The record happens as any other; the
// ruler's choice follows it through the event window, and a computer
// player takes history's, the first.
//
//   monarch;delay;kind;name;question;text1;kind1;param0;a;b;c;text;text2;kind2;param0;a;b;c;text
//
// The first three fields name the record (its monarch's leader-table id,
// its delay and its kind); the name (for a record without one of its own),
// the question and the choices' texts are text keys. The question is put
// on the record's day whether or not the record's own effect finds its
// target, and is what the record tells. A choice's a, b and c are three tags for kind 24, else numbers; its
// text is a tag for kind 50 and a minister's name for kind 10. A row that
// names no record, a choice of a kind that a record cannot carry, or a row
// of too few fields is traced and skipped.
//
// Choice n (0 or 1) of decision d is the game event {7, 3000 + 2d + n}: a
// registered event that the random-event manager owns and routes as it
// routes a random event, for the country that chose it.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/Types.h"
#include "core/objects/ObjectId.h"
#include "events/game/GameEvent.h"
#include "events/game/HistoricalEvents.h"

namespace qz {

inline constexpr u32 kChoiceEventIdBase = 3000;
inline constexpr std::size_t kMaxEventDecisions = 500;

struct CEventChoiceDef {
  std::string textKey;
  CHistoricalEventRecord effect;
};

struct CEventDecision {
  CObjectId monarch;  // {6, n}
  u32 delayMonths = 0;
  u32 kind = 0;
  std::string nameKey;
  std::string questionKey;
  std::array<CEventChoiceDef, 2> choices;
};

// Start-up reads the file (after the records); shut-down frees it.
void LoadEventDecisions();
void FreeEventDecisions();
const std::vector<CEventDecision>& EventDecisions();
// One row; false (and traced) for a row that is skipped.
bool ParseEventDecisionRow(std::string_view line, CEventDecision& decision);

// The id of choice n of decision d.
CObjectId ChoiceEventId(std::size_t decision, std::size_t n);
// The decision a record poses, or null.
const CEventDecision* DecisionOfRecord(const CHistoricalEventRecord& record);
// The decision and choice an id names; false for any other id.
bool ChoiceOfId(const CObjectId& id, std::size_t& decision, std::size_t& n);

// A choice of a decision, carried out for the country that chose it: every
// machine prepares it from the random value of the host's event and hands
// it to its country, which keeps it in its archive; the host applies it.
class CEventChoice final : public CGameEvent {
 public:
  CEventChoice(std::size_t decision, std::size_t n);
  int GetEventClass() const override { return 1; }
  int HandleEvent(CQZEvent& event) override;
  const CEventChoiceDef& Def() const;

 private:
  std::size_t decision_;
  std::size_t n_;
};

}  // namespace qz
