#pragma once
// The twelve graphs of the year report book: ten with a curve per country
// (victory points, wealth, the four technologies, inflation, army, navy and
// territory size) and two with a curve per income or expense category of
// the local player's ledger.
#include "reports/yearreport/GraphPage.h"

namespace qz {

class CTechnology;

// The track's level and the share of the next one researched (the level
// alone while the track names no cost).
f32 FractionalLevel(const CTechnology& track);

class CVictoryPointsGraphPage : public CCountryGraphPage {
 public:
  CVictoryPointsGraphPage();
  // Province counts in a deathmatch, mission progress in a mission game,
  // else the victory point total.
  f32 GetCountryValue(CCountry& country) const override;
};

class CWealthGraphPage : public CCountryGraphPage {
 public:
  CWealthGraphPage();
  // The year's income less what armies, fleets and interest cost.
  f32 GetCountryValue(CCountry& country) const override;
};

class CPEGraphPage : public CCountryGraphPage {
 public:
  CPEGraphPage();
  f32 GetCountryValue(CCountry& country) const override;
};

class CTEGraphPage : public CCountryGraphPage {
 public:
  CTEGraphPage();
  f32 GetCountryValue(CCountry& country) const override;
};

class CInflationGraphPage : public CCountryGraphPage {
 public:
  CInflationGraphPage();
  f32 GetCountryValue(CCountry& country) const override;
};

// The two military technology graphs label their scale with the local
// player's level names.
class CLandTechGraphPage : public CCountryGraphPage {
 public:
  CLandTechGraphPage();
  f32 GetCountryValue(CCountry& country) const override;
  std::string FormatValue(i32 value) const override;
};

class CNavalTechGraphPage : public CCountryGraphPage {
 public:
  CNavalTechGraphPage();
  f32 GetCountryValue(CCountry& country) const override;
  std::string FormatValue(i32 value) const override;
};

class CArmySizeGraphPage : public CCountryGraphPage {
 public:
  CArmySizeGraphPage();
  // An artillery piece counts as a thousand men.
  f32 GetCountryValue(CCountry& country) const override;
};

class CNavySizeGraphPage : public CCountryGraphPage {
 public:
  CNavySizeGraphPage();
  f32 GetCountryValue(CCountry& country) const override;
};

class CTerritorySizeGraphPage : public CCountryGraphPage {
 public:
  CTerritorySizeGraphPage();
  f32 GetCountryValue(CCountry& country) const override;
};

class CIncomeGraphPage : public CYearReportGraphPage {
 public:
  CIncomeGraphPage();
  int Read(CStatementReader& reader) override;
  void SampleYear() override;
};

class CExpenseGraphPage : public CYearReportGraphPage {
 public:
  CExpenseGraphPage();
  int Read(CStatementReader& reader) override;
  void SampleYear() override;
};

}  // namespace qz
