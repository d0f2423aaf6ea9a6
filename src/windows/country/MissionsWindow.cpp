#include "windows/country/MissionsWindow.h"

#include <string>
#include <vector>

#include "core/base/GameRand.h"
#include "core/events/Scheduler.h"
#include "core/objects/IdSpace.h"
#include "core/time/GameClock.h"
#include "country/missions/CountryMission.h"
#include "events/missions/Mission.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Screen.h"
#include "ui/screen/MainInterface.h"
#include "windows/WindowSupport.h"

namespace qz {
namespace {

constexpr const char* kMissionsBackground = "gfx\\interface\\iw_missionlist.bmp";
constexpr const char* kMissionPanelPicture = "gfx\\interface\\iw_draw.bmp";
constexpr const char* kTitleFont = "gfx\\fonts\\garamond24bold.bmp";
constexpr i32 kMissionCloseKey = 14;
constexpr i32 kMissionAcceptKey = 13;
constexpr u32 kMaxActive = 3;

std::unique_ptr<CScrollBox> NewList(i32 width, i32 height, i32 px, i32 py) {
  auto list = std::make_unique<CScrollBox>(width, height, 0);
  list->SetFont(RegularFont());
  list->SetSurface(GetScreenImage());
  list->SetPosition(px, py);
  // A picked line stays picked until the window clears it.
  list->clearClickOnRelease = 0;
  return list;
}

bool IsOpen(const missions::CMission* mission) { return mission && mission->Test() == kMissionRunning; }

}  // namespace

missions::CMission* FindShownMission(const CObjectId& id) { return dynamic_cast<missions::CMission*>(FindMission(id)); }

CGameDate ShownDeadline(const CGameDate& deadline, const CGameDate& today) {
  return deadline.year < missions::kActiveYearMark ? today.Plus(deadline) : deadline;
}

CMissionsWindow::CMissionsWindow(CMainInterface& owner) : CInfoWindow(&owner, kMissionsBackground), ui_(owner) {
  close_ = std::make_unique<CButton>(KeyText("MWCLOSE"), RegularFont(), 0);
  close_->key = kMissionCloseKey;
  accept_ = std::make_unique<CButton>(KeyText("MWACCEPT"), RegularFont(), 0);
  accept_->key = kMissionAcceptKey;
  back_ = std::make_unique<CButton>(KeyText("BACK"), BoldFont(), 0);
  back_->key = kMissionCloseKey;
}

CMissionsWindow::~CMissionsWindow() = default;

void CMissionsWindow::OnOpen() {
  ui_.SetWindowCaption(KeyText("HEAD_MIS"), "");
  ShowMissionDetail(nullptr);
  accept_->SetUp();
  back_->SetPosition(x + 112 - back_->GetWidth() / 2, y + 319);
  const i32 lineHeight = RegularFont() ? RegularFont()->GetCellHeight() : 14;
  current_ = NewList(128, 4 * lineHeight, x + 32, y + 42);
  available_ = NewList(128, 157, x + 32, y + 136);
  FillLists();
}

void CMissionsWindow::FillLists() {
  for (const CObjectId& id : ui_.missions) {
    const missions::CMission* mission = FindShownMission(id);
    if (IsOpen(mission)) available_->AddLink(mission->GetTitle(), 0, 1, id);
  }
  for (const CObjectId& id : ui_.activeMissions) {
    if (const missions::CMission* mission = FindShownMission(id)) current_->AddLink(mission->GetTitle(), 0, 1, id);
  }
}

void CMissionsWindow::OnClose() {
  // Accepting reopens the window with the button held: no offer is rolled.
  if (!accept_->IsUp()) return;
  for (const CObjectId& id : std::vector<CObjectId>(ui_.missions)) {
    const missions::CMission* mission = FindShownMission(id);
    if (!IsOpen(mission)) continue;
    if (static_cast<u32>(ui_.InterfaceRand().Next()) % 100 < static_cast<u32>(kRerollPercent)) {
      ui_.RequestNewMission(mission->GetKind());
    }
  }
}

void CMissionsWindow::ShowMissionDetail(const missions::CMission* mission) {
  CSurfaceImage& panel = *ui_.SidePanel();
  panel.Load(kMissionPanelPicture);
  title_.reset();
  description_.reset();
  if (!mission) {
    ui_.HideSelectionMarker();
    return;
  }
  success_ = mission->GetReward();
  failure_ = mission->GetPenalty();
  deadline_ = mission->GetDeadline();
  panel.SetPosition(x + GetWidth(), y);
  const i32 width = panel.GetWidth() - 48;
  description_ = std::make_unique<CScrollBox>(width, 192, 0);
  description_->SetFont(RegularFont());
  description_->SetSurface(GetScreenImage());
  description_->SetPosition(panel.x + 24, panel.y + 110);
  description_->AddTextColoured(mission->GetDescription(), RgbTo16(255, 192, 0));
  title_ = std::make_unique<CScrollBox>(width, 60, 0);
  title_->SetFont(CFontCache::GetFont(kTitleFont));
  title_->SetSurface(GetScreenImage());
  title_->SetPosition(panel.x + 24, panel.y + 46);
  title_->AddTextColoured(mission->GetTitle(), ValueColour());
  PlacePanelButtons();
}

void CMissionsWindow::PlacePanelButtons() {
  const CSurfaceImage& panel = *ui_.SidePanel();
  const i32 bottom = panel.y + GetHeight();
  close_->SetPosition(panel.x, bottom - close_->GetHeight());
  accept_->SetPosition(panel.x + GetWidth() - accept_->GetWidth(), bottom - accept_->GetHeight());
}

CObjectId CMissionsWindow::LinkId(const CScrollBox& list) {
  const auto* link = dynamic_cast<const CLinkLabel*>(list.GetClickedLine());
  return link ? link->objectId : CObjectId{};
}

void CMissionsWindow::UpdateAccept() {
  const bool may = ui_.activeMissionCount < kMaxActive && available_ && available_->GetClickedLine() &&
                   current_ && !current_->GetClickedLine();
  if (may) {
    accept_->Enable();
    return;
  }
  accept_->SetUp();
  accept_->Disable();
}

int CMissionsWindow::OfferToPanel(CQZEvent& event, bool& done) {
  int answer = title_->HandleEvent(event);
  if (answer == kNotConsumed) answer = description_->HandleEvent(event);
  if (answer == kNotConsumed) answer = close_->HandleEvent(event);
  if (close_->clicked) {
    close_->SetUp();
    done = true;
    ui_.ShowWindow(kWindowMissions);
    return answer == kNotConsumed ? kConsumed : answer;
  }
  UpdateAccept();
  if (answer != kNotConsumed) return answer;
  answer = accept_->HandleEvent(event);
  if (!accept_->clicked) return answer;
  done = true;
  if (FindShownMission(LinkId(*available_))) ui_.ActivateMission(LinkId(*available_));
  available_->SetClickedLine(nullptr);
  accept_->SetDown();
  ui_.ShowWindow(kWindowMissions);
  accept_->SetUp();
  return kConsumed;
}

int CMissionsWindow::OfferToLists(CQZEvent& event) {
  int answer = current_->HandleEvent(event);
  if (answer == kConsumed && current_->GetClickedLine()) {
    ShowMissionDetail(FindShownMission(LinkId(*current_)));
    available_->SetClickedLine(nullptr);
  }
  if (answer != kNotConsumed) return answer;
  answer = available_->HandleEvent(event);
  if (answer != kConsumed) return answer;
  if (!available_->GetClickedLine()) return kConsumed;
  ShowMissionDetail(FindShownMission(LinkId(*available_)));
  current_->SetClickedLine(nullptr);
  return kConsumed;
}

int CMissionsWindow::HandleEvent(CQZEvent& event) {
  int answer = back_->HandleEvent(event);
  if (back_->clicked) {
    back_->SetUp();
    ui_.ShowWindow(kWindowEmpty);
    return answer == kNotConsumed ? kConsumed : answer;
  }
  if (answer == kNotConsumed && PanelShown()) {
    bool done = false;
    answer = OfferToPanel(event, done);
    if (done) return answer;
  }
  if (answer == kNotConsumed && current_ && available_) answer = OfferToLists(event);
  if (answer != kNotConsumed) return answer;
  return CInfoWindow::HandleEvent(event);
}

void CMissionsWindow::DrawPanelTexts() {
  CBitmapFont* font = RegularFont();
  CImage* screen = GetScreenImage();
  if (!font || !screen) return;
  const CSurfaceImage& panel = *ui_.SidePanel();
  const i32 middle = panel.x + GetWidth() / 2;
  const i32 h = font->GetCellHeight();
  const i32 base = panel.y + GetHeight();
  const std::string date = FormatDate(ShownDeadline(deadline_, CurrentGameDate()));
  font->DrawTextCentredShadow(FormatText("%s : %s", {KeyText("MWFINISHED"), date}), middle, base - 5 * h, screen,
                              ValueColour());
  font->DrawTextCentredShadow(FormatText("%s%d", {KeyText("MWVPSUCCESS"), success_}), middle, base - 4 * h, screen,
                              ValueColour());
  font->DrawTextCentredShadow(FormatText("%s%d", {KeyText("MWVPFAILURE"), failure_}), middle, base - 3 * h, screen,
                              ValueColour());
}

int CMissionsWindow::Draw(u32 argument) {
  CInfoWindow::Draw(argument);
  if (hidden || x < 0) return 0;
  back_->Draw(argument);
  if (PanelShown()) {
    title_->Draw(argument);
    description_->Draw(argument);
    PlacePanelButtons();
    close_->Draw(argument);
    accept_->Draw(argument);
    DrawPanelTexts();
  }
  if (current_) current_->Draw(argument);
  if (available_) available_->Draw(argument);
  if (CBitmapFont* font = RegularFont(); font && GetScreenImage()) {
    font->DrawTextCentredShadow(KeyText("MWCURRENT"), x + 96, y + 15, GetScreenImage(), ValueColour());
    font->DrawTextCentredShadow(KeyText("MWAVAILABLE"), x + 96, y + 106, GetScreenImage(), ValueColour());
  }
  return 0;
}

}  // namespace qz
