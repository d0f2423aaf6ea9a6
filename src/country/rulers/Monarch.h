#pragma once
// CMonarch: a ruler of a country, with the three values MIL, DIP and ADM and
// the leader that is the monarch's person (category monarch). The monarch
// table holds monarchs built around historical leaders, who keep the ids
// their file gives them; the leader manager and the monarch-creation event
// make monarchs around generated leaders, which take run-time ids.
//
//   historicalmonarch = { id = { type = 6 id = 301 } name = "Ferdinand II"
//       startdate = { ... } deathdate = { ... } ADM = 8 DIP = 9 MIL = 7 }
#include "country/rulers/Leader.h"

namespace qz {

struct CCreateMonarchBody;

class CMonarch {
 public:
  static constexpr i32 kGeneratedValue = 7;

  virtual ~CMonarch();
  CMonarch(const CMonarch&) = delete;
  CMonarch& operator=(const CMonarch&) = delete;

  virtual CLeader& Leader() = 0;
  virtual const CLeader& Leader() const = 0;
  bool IsHistorical() const { return Leader().IsHistorical(); }

  // The monarch block after its "{": 0 at the closing brace, -2 after an
  // unknown key or the end of the file.
  int Read(CStatementReader& reader);
  // The leader's pairs, then "ADM", "DIP" and "MIL" (the event start and
  // the scheduled mark stay out of files).
  CListNode* Write() const;

  void SetName(std::string_view name) { Leader().SetName(name); }
  // A new ruler from today for 5 to 44 whole years (his reign ends on
  // today's day and month), all values 7.
  void InitGenerated();
  // The leader's values, dates and name and the three values of the event.
  void SetFromEvent(const CCreateMonarchBody& body);

  i32 eventStart = 0;
  i32 mil = 0;
  i32 dip = 0;
  i32 adm = 0;
  u8 scheduled = 0;

 protected:
  CMonarch() = default;
  // Run after the block's closing brace.
  virtual void FinishRead() {}
};

// A monarch of the monarch table (and of the country's "historicalmonarch").
class CHistoricalMonarch final : public CMonarch {
 public:
  CHistoricalMonarch();
  ~CHistoricalMonarch() override;
  CLeader& Leader() override { return leader_; }
  const CLeader& Leader() const override { return leader_; }

 private:
  CHistoricalLeader leader_;
};

// A monarch made during play or read from the country's "monarch".
class CGeneratedMonarch final : public CMonarch {
 public:
  CGeneratedMonarch();
  ~CGeneratedMonarch() override;
  CLeader& Leader() override { return leader_; }
  const CLeader& Leader() const override { return leader_; }

 protected:
  // A generated ruler without an id takes a run-time one.
  void FinishRead() override;

 private:
  CGeneratedLeader leader_;
};

// The monarch a leader is the person of (null for any other leader).
CMonarch* MonarchOf(CLeader* leader);

}  // namespace qz
