#include "world/settlements/Construction.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/TextDB.h"
#include "core/files/TextFormat.h"
#include "core/keywords/CountryTags.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "core/objects/IdSpace.h"
#include "core/objects/ObjectIdText.h"
#include "core/time/GameDateText.h"
#include "platform/drawables/StatusBar.h"
#include "platform/pictures/Screen.h"
#include "platform/sprites/Sprite.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/settlements/BlockValues.h"
#include "world/settlements/SettlementEvents.h"

namespace qz {
namespace {

constexpr i32 kTypeBuild = 12;

struct KindLook {
  i32 kind;
  const char* textKey;
  i32 dx;
  i32 dy;
};

constexpr std::array<KindLook, 10> kKinds{{
    {CConstruction::kFort, "CONSTRUCTIONFORT", 3, -18},
    {CConstruction::kArmy, "CONSTRUCTIONARMY", 1, -25},
    {CConstruction::kNavy, "CONSTRUCTIONNAVY", 1, -10},
    {CConstruction::kTradingPost, "CONSTRUCTIONTP", 4, -10},
    {CConstruction::kColony, "CONSTRUCTIONCOLONY", 4, -16},
    {CConstruction::kManufactory, "CONSTRUCTIONMAN", -3, -12},
    {CConstruction::kShipyard, "CONSTRUCTIONSHIPYARD", 1, -21},
    {CConstruction::kInlandShipyard, "CONSTRUCTIONNAVY", 1, -21},
    {CConstruction::kBarrack, "CONSTRUCTIONBARRACK", 1, -25},
    {CConstruction::kImprovement, "CONSTRUCTIONIMPROVEMENT", 0, -16},
}};

// Kinds no starter makes have no text and no offset.
constexpr KindLook kNoLook{0, nullptr, 0, 0};

const KindLook& LookOf(i32 kind) {
  for (const KindLook& look : kKinds) {
    if (look.kind == kind) return look;
  }
  return kNoLook;
}

// The tooltip buffer every construction shares.
std::string& TextBuffer() {
  static std::string buffer;
  return buffer;
}

// The bar picture's size on the screen, once a bar has been loaded.
CMapPoint BarSize() {
  static CMapPoint size;
  if (size.x == 0) {
    const CStatusBar picture;
    size = {picture.GetWidth(), picture.GetHeight()};
  }
  return size;
}

// A bar is drawn unscaled at the screen point of its place on the map,
// filled in the building country's colour.
void DrawBar(CStatusBar& picture, const CConstructionBar& bar) {
  CImage* screen = GetScreenImage();
  if (!screen) return;
  picture.SetCountryColour(bar.percent, static_cast<i32>(bar.colour));
  CMapPoint at;
  MapToScreen(bar.x, bar.y, at);
  picture.SetPosition(at.x, at.y);
  picture.SetTarget(screen);
  const CMapViewState& view = MapViewState();
  picture.SetClipRect(view.viewport[0], view.viewport[1], view.viewport[2], view.viewport[3]);
  picture.Draw(0);
}

}  // namespace

CConstruction::CConstruction() : sprite(std::make_unique<CSpriteSet>()), startDate(CurrentGameDate()) {
  sprite->SetType(kTypeBuild);
}

CConstruction::CConstruction(i32 kind, u32 flags, const CGameDate& endDate, u32 province, u32 country,
                             const CObjectId& id)
    : CConstruction() {
  this->kind = kind;
  this->flags = flags;
  this->endDate = endDate;
  this->province = province;
  this->country = country;
  sprite->SetAction(kind);
  if (id.IsNull()) {
    idHolder.AssignNewId();
  } else {
    idHolder.SetId(id);
  }
}

CConstruction::~CConstruction() { idHolder.Unregister(); }

i32 CConstruction::ComputePercent() const {
  const i64 total = i64{endDate.DayNumber()} - startDate.DayNumber();
  if (total <= 0) return 100;  // work without length is done
  const i64 elapsed = i64{CurrentGameDate().DayNumber()} - startDate.DayNumber();
  return static_cast<i32>(elapsed * 100 / total);
}

int CConstruction::HandleEvent(CQZEvent& event) {
  if (event.GetType() == CQZEVT_TIMER_TICK_LOOP) {
    const i32 percent = ComputePercent();
    if (percent != lastPercent) {
      bar.percent = percent < 0 ? 0 : percent > 100 ? 100 : percent;
      bar.colour = country;
      lastPercent = percent;
    }
  }
  return sprite->HandleEvent(event);
}

// A position from a file or a peer is held on the map, so that the bar's
// offsets stay within an integer.
void CConstruction::SetPosition(i32 x, i32 y) {
  x = std::clamp(x, 0, kMapWidth - 1);
  y = std::clamp(y, 0, kMapHeight - 1);
  sprite->SetPosition(x, y);
  const KindLook& look = LookOf(kind);
  bar.x = x + look.dx;
  bar.y = y + look.dy + sprite->GetSprite().GetHeight() / 2;
}

// (x, y) is a screen point, as the sprite's own test takes it: the bar is
// drawn unscaled at the screen point of its place on the map.
bool CConstruction::HitTest(i32 x, i32 y) const {
  CMapPoint at;
  MapToScreen(bar.x, bar.y, at);  // a bar partly off the screen is still hit where it shows
  const CMapPoint size = BarSize();
  const bool onBar = x >= at.x && x < at.x + size.x && y >= at.y && y < at.y + size.y;
  return onBar || sprite->HitTest(x, y);
}

const char* CConstruction::GetText(i32 x, i32 y) const { return HitTest(x, y) ? BuildText() : nullptr; }

const char* CConstruction::BuildText() const {
  std::string& text = TextBuffer();
  const KindLook& look = LookOf(kind);
  if (look.textKey) text = TextDB().GetText(look.textKey);
  const CGameDate today = CurrentGameDate();
  if (endDate.IsAfter(today)) {
    const CGameDate left = endDate.Minus(today);
    const i32 months = left.year * 12 + left.month;
    if (months > 0) {
      text += FormatText(TextDB().GetText("CONSTRUCTIONREMAIN"), {months});
    } else {
      text += TextDB().GetText("CONSTRUCTIONREMAIN2");
    }
  }
  return text.c_str();
}

int CConstruction::Read(CStatementReader& reader) {
  i32 x = 0;
  i32 y = 0;
  bool endRead = false;
  for (;;) {
    const int next = reader.ReadStatementInBlock();
    if (next == 0) break;
    if (next != 1) return -2;
    switch (reader.KeyId()) {
      case kw::action:
        if (ReadNumberValue(reader, kind)) sprite->SetAction(kind);
        break;
      case kw::startdate:
      case kw::enddate: {
        const bool end = reader.KeyId() == kw::enddate;
        const int read = ReadGameDateValue(reader, end ? endDate : startDate, "No left curly");
        if (read == 1) break;
        if (read != 0) return -2;
        endRead = endRead || end;
        continue;
      }
      case kw::tag:
        country = LookupCountryTag(reader.Value().text);
        break;
      case kw::x: ReadNumberValue(reader, x); break;
      case kw::y: ReadNumberValue(reader, y); break;
      case kw::flags: {
        i32 read = 0;
        if (ReadNumberValue(reader, read)) flags = static_cast<u32>(read);
        break;
      }
      case kw::id: {
        if (!reader.ValueIsBlock()) break;
        CObjectId id = GetId();
        if (ReadObjectId(reader, id) != 0) return -2;
        idHolder.SetId(id);
        continue;
      }
      case kw::province: {
        i32 read = 0;
        if (!ReadNumberValue(reader, read)) break;
        if (!IsMapProvince(static_cast<u32>(read))) {
          reader.Error("construction: Unknown province");
          break;
        }
        province = static_cast<u32>(read);
        break;
      }
      default:
        reader.Error("construction: Unexpected field");
        reader.SkipValue();
        return -2;
    }
    reader.SkipValue();
  }
  SetPosition(x, y);
  // A block without an id still gets one, so that its expiry can name it.
  if (GetId().IsNull()) idHolder.SetId(NewSharedObjectId());
  // Posted once the block is read, when the construction's id and its
  // province are both known.
  if (endRead && province != 0) {
    auto event = std::make_unique<CPayloadEvent<CExpireConstructionBody>>(CQZEVT_EXPIRE_CONSTRUCTION, ProvinceId(province));
    event->Body().construction = GetId();
    event->Body().province = province;
    PostEventAt(std::move(event), endDate);
  }
  return 0;
}

CListNode* CConstruction::Write() const {
  auto* block = new CListNode;
  block->Add(new CValuePair(kw::id, new CObjectIdNode(GetId())));
  block->Add(new CValuePair(kw::action, new CIntegerNode(kind)));
  block->Add(new CValuePair(kw::province, new CIntegerNode(static_cast<i32>(province))));
  block->Add(new CValuePair(kw::flags, new CIntegerNode(static_cast<i32>(flags))));
  block->Add(new CValuePair(kw::startdate, WriteGameDate(startDate)));
  block->Add(new CValuePair(kw::enddate, WriteGameDate(endDate)));
  block->Add(new CValuePair(kw::x, new CIntegerNode(sprite->GetX())));
  block->Add(new CValuePair(kw::y, new CIntegerNode(sprite->GetY())));
  block->Add(new CValuePair(kw::tag, new CObjectIdNode(CountryId(country))));
  return block;
}

CConstruction* CConstructionList::Add(i32 kind, i32 x, i32 y, u32 flags, const CGameDate& endDate, u32 province,
                                      u32 country, const CObjectId& id) {
  auto* construction = new CConstruction(kind, flags, endDate, province, country, id);
  construction->SetPosition(x, y);
  if (construction->IsNaval()) {
    AddTail(construction);
  } else {
    AddHead(construction);
  }
  return construction;
}

int CConstructionList::Draw(u32 layerFlags) {
  std::unique_ptr<CStatusBar> picture;
  Each([&](CConstruction& construction) {
    if ((construction.flags & layerFlags) == 0) return;
    construction.sprite->Draw(0);
    if (!picture) picture = std::make_unique<CStatusBar>();
    DrawBar(*picture, construction.bar);
  });
  return 0;
}

int CConstructionList::ForwardEvent(CQZEvent& event) {
  Each([&event](CConstruction& construction) { construction.HandleEvent(event); });
  return 0;
}

bool CConstructionList::HasSettlementUnderway() const {
  bool found = false;
  Each([&found](const CConstruction& construction) {
    found = found || construction.kind == CConstruction::kTradingPost || construction.kind == CConstruction::kColony;
  });
  return found;
}

const char* CConstructionList::GetTextAt(i32 x, i32 y) const {
  const char* text = nullptr;
  Each([&](const CConstruction& construction) {
    if (!text) text = construction.GetText(x, y);
  });
  return text;
}

}  // namespace qz
