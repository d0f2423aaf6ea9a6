// The unit behind an entry of a country's unit lists: the same answer as a
// dynamic_cast for land units, naval units, a unit of a class derived from
// them, an object that is no unit, and nothing.
#include <gtest/gtest.h>

#include "ai/agents/UnitCasts.h"
#include "military/UnitFixture.h"

namespace qz::test {
namespace {

// A land unit of a class the fast compare does not know.
class CMarkedLandUnit : public CLandUnit {
 public:
  using CLandUnit::CLandUnit;
};

class UnitCastsTest : public UnitFixture {};

TEST_F(UnitCastsTest, EveryEntryGivesTheUnitTheCastGives) {
  CLandUnit* army = Army(england, 0, 1000);
  CNavalUnit* fleet = Fleet(england, 0, 2);
  auto* marked = new CMarkedLandUnit(england);
  england->units.AddTail(marked);
  CNamedObject plain("not a unit");
  const struct {
    CNamedObject* object;
    CUnit* unit;
  } cases[] = {
      {army, army}, {fleet, fleet}, {marked, marked}, {&plain, nullptr}, {nullptr, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ai::UnitOf(c.object), c.unit) << (c.object ? c.object->GetName() : "null");
    EXPECT_EQ(ai::UnitOf(static_cast<const CNamedObject*>(c.object)), c.unit);
    EXPECT_EQ(ai::UnitOf(c.object), c.object ? dynamic_cast<CUnit*>(c.object) : nullptr);
  }
}

}  // namespace
}  // namespace qz::test
