#include "app/gallery/WindowGallery.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "ai/king/AIKing.h"
#include "app/gallery/GalleryShots.h"
#include "app/gallery/GalleryShows.h"
#include "app/shell/ShellHooks.h"
#include "app/shell/WindowProc.h"
#include "core/events/Scheduler.h"
#include "core/files/SettingsFile.h"
#include "country/object/TagTable.h"
#include "platform/drawables/DrawList.h"
#include "reports/messages/MessageCenter.h"
#include "ui/screen/MainInterface.h"

namespace qz {
namespace {

using gallery::Shot;

// Frames a shot stands before it is captured, and frames to wait for the
// capture before the driver gives up on it.
constexpr int kSettleFrames = 40;
constexpr int kCaptureFrames = 20000;
constexpr int kStartFrames = 60;

// Frames a shot may wait for its date before it is skipped.
constexpr int kDateFrames = 60000;

// The days before a shot's day that pass at the usual speed: two, as a frame
// at the fastest speed may carry more than one day on a busy machine and
// must not step over the shot's day.
constexpr i32 kUsualSpeedDays = 2;

bool DateReached(const CGameDate& from) { return !from.IsAfter(CurrentGameDate()); }

class CGalleryDriver {
 public:
  explicit CGalleryDriver(std::filesystem::path folder) : folder_(std::move(folder)) {
    const char* country = std::getenv("QZ_COUNTRY");
    shots_ = country && gallery::SameText(country, "SPA") ? gallery::CastileShots() : gallery::EnglandShots();
    KeepOnly(std::getenv("QZ_GALLERY_ONLY"));
  }

  void Frame() {
    CMainInterface* ui = CurrentPlayerInterface();
    if (!ui || finished_) return;
    if (started_ < kStartFrames) {
      ++started_;
      return;
    }
    HoldFrancesKing();
    if (waiting_) return WaitForCapture();
    if (settle_ > 0) {
      if (--settle_ == 0) MarkReady();
      return;
    }
    NextShot(*ui);
  }

 private:
  // With a list of shot numbers ("52,53"), only those shots are taken.
  void KeepOnly(const char* list) {
    if (!list || !*list) return;
    std::vector<std::string> wanted;
    std::string number;
    for (const char* c = list;; ++c) {
      if (*c == ',' || *c == '\0') {
        if (!number.empty()) wanted.push_back(number + "-");
        number.clear();
        if (*c == '\0') break;
      } else if (*c != ' ') {
        number += *c;
      }
    }
    std::erase_if(shots_, [&](const Shot& shot) {
      return std::none_of(wanted.begin(), wanted.end(),
                          [&](const std::string& w) { return std::string_view(shot.name).starts_with(w); });
    });
  }

  // The shots show France as the campaign placed it: the Squadron of
  // Normandy sent at the Western Squadron, the war of 1489 ending in the
  // first month, the Army of Picardy standing at Boulogne. France's computer
  // player would move its fleets and armies and offer its own peace first.
  void HoldFrancesKing() {
    if (franceHeld_) return;
    if (CAIKing* king = ActiveKingOf(TagToCountryId("FRA"))) {
      king->Stop();
      franceHeld_ = true;
    }
  }

  void NextShot(CMainInterface& ui) {
    gallery::RolloverShow().active = false;
    while (next_ < shots_.size()) {
      const Shot& shot = shots_[next_];
      // A shot of a later day waits while the game runs on.
      if (shot.from && !DateReached(*shot.from) && ++dateWait_ < kDateFrames) return HastenTo(*shot.from);
      // A dated shot stands at the usual speed, whatever speed brought its day.
      if (shot.from) SetGameSpeed(kDefaultGameSpeed);
      if (shot.ready && !shot.ready(ui) && ++dateWait_ < kDateFrames) return;
      dateWait_ = 0;
      ++next_;
      if (!shot.open(ui)) {
        std::fprintf(stderr, "gallery: no subject for %s\n", shot.name);
        continue;
      }
      current_ = shot.name;
      settle_ = kSettleFrames;
      return;
    }
    finished_ = true;
    std::ofstream(folder_ / "done") << "done\n";
    RequestQuit(0);
  }

  // The days before a shot's day pass at the fastest speed a player may
  // choose, the last two at the usual one, so that the shot comes on its day
  // and does not hold the gallery for the seconds a day takes at the usual
  // speed.
  static void HastenTo(const CGameDate& day) {
    CGameDate near = day;
    near.AddDays(-kUsualSpeedDays);
    const bool close = !near.IsAfter(CurrentGameDate());
    SetGameSpeed(close ? kDefaultGameSpeed : kMaxGameSpeed);
  }

  static void SetGameSpeed(u32 speed) {
    if (CSettingsFile* settings = SettingsFile()) settings->SetWord(kWordGameSpeed, speed);
  }

  void MarkReady() {
    std::ofstream(folder_ / (current_ + ".ready")) << current_ << "\n";
    waiting_ = true;
    waited_ = 0;
  }

  void WaitForCapture() {
    std::error_code error;
    if (std::filesystem::exists(folder_ / (current_ + ".ready"), error) && ++waited_ < kCaptureFrames) return;
    waiting_ = false;
  }

  std::filesystem::path folder_;
  std::vector<Shot> shots_;
  std::size_t next_ = 0;
  std::string current_;
  int started_ = 0;
  int settle_ = 0;
  int waited_ = 0;
  int dateWait_ = 0;
  bool waiting_ = false;
  bool finished_ = false;
  bool franceHeld_ = false;
};

}  // namespace

void InstallWindowGallery() {
  const char* folder = std::getenv("QZ_GALLERY");
  if (!folder || !*folder) return;
  static std::unique_ptr<CGalleryDriver> driver;
  driver = std::make_unique<CGalleryDriver>(folder);
  // The shots that wait for a later day would show the boxes of the days
  // between over their window: as in a headless run, each box is answered
  // as it opens (the log keeps its lines).
  GetMessageCenterHooks().openBox = [](const MessageBoxRequest&) {};
  GetMessageCenterHooks().openEventWindow = [](std::string_view, std::string_view, std::string_view, i32) {};
  FrameHooks& frame = GetFrameHooks();
  auto previous = frame.runPendingSaveLoad;
  frame.runPendingSaveLoad = [previous] {
    if (previous) previous();
    if (CDrawList* list = GetDrawList()) {
      list->Remove(&gallery::RolloverShow(), 0);
      list->Add(&gallery::RolloverShow(), 9500, 0);
    }
    driver->Frame();
  };
}

}  // namespace qz
