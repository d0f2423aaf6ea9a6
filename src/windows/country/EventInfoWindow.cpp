#include "windows/country/EventInfoWindow.h"

#include "core/events/Scheduler.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Screen.h"
#include "ui/screen/MainInterface.h"
#include "windows/WindowSupport.h"

namespace qz {
namespace {

constexpr const char* kEventBackground = "gfx\\interface\\iw_event.bmp";
constexpr const char* kEventPanelPicture = "gfx\\interface\\iw_missioninfo.bmp";

}  // namespace

EventInfoLookup& GetEventInfoLookup() {
  static EventInfoLookup lookup;
  return lookup;
}

CEventInfoWindow::CEventInfoWindow(CMainInterface& owner) : CInfoWindow(&owner, kEventBackground), ui_(owner) {}

CEventInfoWindow::~CEventInfoWindow() = default;

bool CEventInfoWindow::Describe(const CDatedId& entry, CArchivedEventView& out) const {
  const auto describe = GetEventInfoLookup().describe;
  return describe ? describe(ui_, entry, out) : DescribeArchivedEvent(ui_, entry, out);
}

void CEventInfoWindow::OnOpen() {
  ShowEventInfo(nullptr);
  list_ = std::make_unique<CScrollBox>(128, 240, 0);
  list_->SetFont(RegularFont());
  list_->SetSurface(GetScreenImage());
  list_->SetPosition(x + 32, y + 42);
  entries_.clear();
  const CGameDate today = CurrentGameDate();
  for (const CDatedId& entry : ui_.archivedGameEvents) {
    CArchivedEventView view;
    // An entry whose event cannot be found is left out.
    if (!ArchivedEventHasFired(entry, today) || !Describe(entry, view)) continue;
    list_->AddLink(FormatText("%%777%s", {view.name}), 0, 1, entry.id);
    entries_.push_back(entry);
  }
}

void CEventInfoWindow::ShowEventInfo(const CDatedId* entry) {
  CSurfaceImage& panel = *ui_.SidePanel();
  panel.Load(kEventPanelPicture);
  panel.MakePrivateImage();
  description_.reset();
  first_.reset();
  second_.reset();
  firstId_ = secondId_ = CObjectId{};
  shown_.reset();
  view_ = {};
  if (!entry || !Describe(*entry, view_)) {
    view_ = {};
    ui_.HideSelectionMarker();
    return;
  }
  shown_ = *entry;
  panel.SetPosition(x + GetWidth(), y);
  const i32 px = panel.x, py = panel.y;
  description_ = std::make_unique<CScrollBox>(160, 153, 0);
  description_->SetFont(RegularFont());
  description_->SetSurface(GetScreenImage());
  description_->SetPosition(px + 20, py + 149);
  description_->AddTextColoured(view_.description, RgbTo16(255, 192, 0));
  if (CBitmapFont* font = RegularFont(); font && panel.GetImage()) {
    font->DrawTextCentredShadow(view_.name, 112, 15, panel.GetImage(), ValueColour());
  }
  PlaceOptions(px, py);
}

void CEventInfoWindow::PlaceOptions(i32 px, i32 py) {
  if (view_.optionCount == 0) return;
  first_ = std::make_unique<CButton>(view_.options[0].text, RegularFont(), 0);
  firstId_ = view_.options[0].id;
  first_->SetPosition(px + GetWidth() - first_->GetWidth(), py + GetHeight() - first_->GetHeight());
  if (view_.optionCount < 2) return;
  second_ = std::make_unique<CButton>(view_.options[1].text, RegularFont(), 0);
  secondId_ = view_.options[1].id;
  second_->SetPosition(px, py + GetHeight() - second_->GetHeight());
}

int CEventInfoWindow::Draw(u32 argument) {
  CInfoWindow::Draw(argument);
  if (hidden || x < 0) return 0;
  if (description_) description_->Draw(argument);
  if (second_) second_->Draw(argument);
  if (first_) first_->Draw(argument);
  if (list_) list_->Draw(argument);
  if (CBitmapFont* font = RegularFont(); font && GetScreenImage()) {
    font->DrawTextCentredShadow(KeyText("EWTITLE"), x + 96, y + 15, GetScreenImage(), ValueColour());
  }
  return 0;
}

int CEventInfoWindow::OfferToPanel(CQZEvent& event) {
  if (!shown_) return kNotConsumed;
  int answer = description_ ? description_->HandleEvent(event) : kNotConsumed;
  for (auto [button, id] : {std::pair{second_.get(), secondId_}, std::pair{first_.get(), firstId_}}) {
    if (answer != kNotConsumed || !button) continue;
    answer = button->HandleEvent(event);
    if (!button->clicked) continue;
    button->SetUp();
    // The choice is this machine's alone: its number comes from the
    // interface's stream, never the game's, which the machines share.
    ui_.ExecuteGameEvent(id, static_cast<u32>(ui_.InterfaceRand().Next()));
    // A decision is made once: its buttons go with the click.
    first_.reset();
    second_.reset();
    firstId_ = secondId_ = CObjectId{};
    return answer == kNotConsumed ? kConsumed : answer;
  }
  return answer;
}

int CEventInfoWindow::OfferToList(CQZEvent& event) {
  const int answer = list_->HandleEvent(event);
  if (answer != kConsumed || !list_->GetClickedLine()) return answer;
  for (i32 line = 0; line < list_->LineCount() && static_cast<std::size_t>(line) < entries_.size(); ++line) {
    if (list_->Line(line) != list_->GetClickedLine()) continue;
    const CDatedId entry = entries_[static_cast<std::size_t>(line)];
    ShowEventInfo(&entry);
    return answer;
  }
  return answer;
}

int CEventInfoWindow::HandleEvent(CQZEvent& event) {
  int answer = OfferToPanel(event);
  if (answer == kNotConsumed && list_) answer = OfferToList(event);
  if (answer != kNotConsumed) return answer;
  return CInfoWindow::HandleEvent(event);
}

}  // namespace qz
