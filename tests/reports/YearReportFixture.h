#pragma once
// The year report's tests: the interface's headless screen, fonts and texts
// over the sample world, and a clean country table in which a test makes the
// countries it needs.
#include <memory>
#include <string>

#include "core/events/Scheduler.h"
#include "country/economy/Ledger.h"
#include "country/object/Country.h"
#include "country/object/CountryInstaller.h"
#include "country/object/CountryList.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "ui/UiFixture.h"

namespace qz::test {

class YearReportTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    InstallCountryArea();
    DeleteCountryList();
    ResetControllerTypes();
    GetScheduler().Clear();
  }
  void TearDown() override {
    GetScheduler().Clear();
    DeleteCountryList();
    ResetControllerTypes();
    UiTest::TearDown();
  }

  // A major country of the sample world by its tag.
  CCountry& Major(const char* tag) {
    CCountry* country = CreateCountry(TagToCountryId(tag));
    EXPECT_NE(country, nullptr) << tag;
    if (!country) std::abort();
    country->major = 1;
    return *country;
  }

  void ClearScreen() {
    CImage* screen = Back();
    for (i32 y = 0; y < screen->height; ++y) std::memset(screen->Row(y), 0, static_cast<std::size_t>(screen->width) * 2);
  }
  // Pixels in the rectangle that are not black.
  int InkIn(i32 x0, i32 y0, i32 x1, i32 y1) const {
    int ink = 0;
    for (i32 y = y0; y < y1; ++y)
      for (i32 x = x0; x < x1; ++x) ink += Pixel(x, y) != 0 ? 1 : 0;
    return ink;
  }
  int ColourIn(u16 colour, i32 x0, i32 y0, i32 x1, i32 y1) const {
    int n = 0;
    for (i32 y = y0; y < y1; ++y)
      for (i32 x = x0; x < x1; ++x) n += Pixel(x, y) == colour ? 1 : 0;
    return n;
  }

  CriticalBoxRecorder boxes_;
};

}  // namespace qz::test
