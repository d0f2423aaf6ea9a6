#include "windows/diplomacy/AnswerPopupSave.h"

#include <cmath>

#include "core/saves/InterfaceSections.h"
#include "country/diplomacy/Alliance.h"
#include "country/economy/Loan.h"
#include "country/handlers/DiplomacyHandlerSupport.h"
#include "country/object/CountryTable.h"
#include "ui/menus/MenuState.h"
#include "ui/screen/MainInterface.h"
#include "windows/diplomacy/AnswerPopupKinds.h"

namespace qz {
namespace {

// A pop-up's words: its kind, the deadline's day number, the days waited
// past it and 1 while it is a strip, then its subject.
constexpr std::size_t kWaitWords = 4;

void PutId(std::vector<i32>& words, const CObjectId& id) {
  words.push_back(static_cast<i32>(id.kind));
  words.push_back(static_cast<i32>(id.id));
}

void PutKind(std::vector<i32>& words, AnswerPopupKind kind) { words.push_back(static_cast<i32>(kind)); }

// Reads the subject words in order; any read past the end marks the whole
// as unfit.
class CSubjectWords {
 public:
  CSubjectWords(const std::vector<i32>& words, std::size_t at) : words_(words), at_(at) {}
  i32 Int() { return at_ < words_.size() ? words_[at_++] : (ok_ = false, 0); }
  u32 Country() {
    const i32 id = Int();
    return id >= 0 && IsLiveCountryId(static_cast<u32>(id)) ? static_cast<u32>(id) : (ok_ = false, 0u);
  }
  CObjectId Id() {
    const i32 kind = Int();
    const i32 id = Int();
    if (kind < 0 || kind > 0xffff || id < 0) ok_ = false;
    return ok_ ? CObjectId{static_cast<u16>(kind), static_cast<u32>(id)} : CObjectId{};
  }
  // Every word taken, none missing.
  bool Done() const { return ok_ && at_ == words_.size(); }

 private:
  const std::vector<i32>& words_;
  std::size_t at_;
  bool ok_ = true;
};

AnswerPopup* Make(CMainInterface& owner, AnswerPopupKind kind, CSubjectWords& in) {
  switch (kind) {
    case AnswerPopupKind::kLoanExpired: {
      const CObjectId loan = in.Id();
      if (!in.Done() || !owner.GetLoanById(loan)) return nullptr;
      return new CExpiredLoanPopup(owner, loan);
    }
    case AnswerPopupKind::kLoanOffer: {
      const CObjectId lender = in.Id();
      const i32 amount = in.Int();
      const i32 interest = in.Int();
      const i32 expiry = in.Int();
      if (!in.Done() || amount < 0 || interest < 0 || expiry < 0) return nullptr;
      if (lender != kBankId && (lender.kind != IdKind::kCountry || !IsLiveCountryId(lender.id))) return nullptr;
      return new CLoanOfferPopup(owner, lender, amount, static_cast<u32>(interest), CGameDate::FromDayNumber(expiry));
    }
    case AnswerPopupKind::kPeace: {
      const CObjectId offer = in.Id();
      const u32 offering = in.Country();
      return in.Done() ? new CPeaceOfferPopup(owner, offer, offering) : nullptr;
    }
    case AnswerPopupKind::kAllianceInvitation: {
      const CObjectId alliance = in.Id();
      const u32 leader = in.Country();
      const i32 dynastic = in.Int();
      if (!in.Done() || !FindAllianceById(alliance)) return nullptr;
      return new CAllianceInvitationPopup(owner, alliance, leader, dynastic != 0);
    }
    case AnswerPopupKind::kAskJoinAlliance: {
      const CObjectId alliance = in.Id();
      const u32 asker = in.Country();
      return in.Done() ? new CJoinRequestPopup(owner, alliance, asker) : nullptr;
    }
    case AnswerPopupKind::kHonourAlliance: {
      std::array<CObjectId, 3> ids{in.Id(), in.Id(), in.Id()};
      const u32 enemy = in.Country();
      const u32 ally = in.Country();
      return in.Done() ? new CHonourAlliancePopup(owner, ids, enemy, ally) : nullptr;
    }
    case AnswerPopupKind::kExchange: {
      const u32 asker = in.Country();
      if (!in.Done() || asker == owner.GetCountryId()) return nullptr;
      return new CExchangePopup(owner, asker);
    }
    case AnswerPopupKind::kWarPact: {
      const u32 country = in.Country();
      return in.Done() ? new CWarPactPopup(owner, country) : nullptr;
    }
    case AnswerPopupKind::kCallToArms: {
      const u32 enemy = in.Country();
      const CObjectId war = in.Id();
      const CObjectId side = in.Id();
      return in.Done() ? new CCallAlliesPopup(owner, enemy, war, side) : nullptr;
    }
  }
  return nullptr;
}

}  // namespace

std::vector<std::vector<i32>> SaveAnswerPopups(CMainInterface& owner) {
  std::vector<std::vector<i32>> saved;
  for (CListCell* cell = owner.Popups().GetFirst(); cell != nullptr; cell = cell->next) {
    if (cell->removed || saved.size() >= kMaxSavedPopupRecords) continue;
    const auto* popup = dynamic_cast<const AnswerPopup*>(static_cast<CNamedObject*>(cell->value));
    std::vector<i32> subject;
    if (popup == nullptr || !popup->WriteSubject(subject) || subject.empty()) continue;
    std::vector<i32> words{subject.front(), popup->Deadline().DayNumber(), popup->LapsedDays(),
                           popup->IsMinimised() ? 1 : 0};
    words.insert(words.end(), subject.begin() + 1, subject.end());
    saved.push_back(std::move(words));
  }
  return saved;
}

void RestoreAnswerPopups(CMainInterface& owner, const std::vector<std::vector<i32>>& saved) {
  std::size_t made = 0;
  for (const std::vector<i32>& words : saved) {
    if (made >= kMaxSavedPopupRecords || words.size() < kWaitWords) continue;
    if (words[0] < 0 || static_cast<std::size_t>(words[0]) >= kAnswerPopupKinds || words[1] < 0) continue;
    CSubjectWords in(words, kWaitWords);
    AnswerPopup* popup = Make(owner, static_cast<AnswerPopupKind>(words[0]), in);
    if (popup == nullptr) continue;
    popup->RestoreWait(CGameDate::FromDayNumber(words[1]), words[2], words[3] != 0);
    owner.AddPopup(popup);
    ++made;
  }
}

// --- what each kind keeps ----------------------------------------------------------------

bool CAllianceInvitationPopup::WriteSubject(std::vector<i32>& words) const {
  PutKind(words, AnswerPopupKind::kAllianceInvitation);
  PutId(words, alliance_);
  words.push_back(static_cast<i32>(leader_));
  words.push_back(dynastic_ ? 1 : 0);
  return true;
}

bool CJoinRequestPopup::WriteSubject(std::vector<i32>& words) const {
  PutKind(words, AnswerPopupKind::kAskJoinAlliance);
  PutId(words, alliance_);
  words.push_back(static_cast<i32>(asker_));
  return true;
}

bool CWarPactPopup::WriteSubject(std::vector<i32>& words) const {
  PutKind(words, AnswerPopupKind::kWarPact);
  words.push_back(static_cast<i32>(country_));
  return true;
}

bool CHonourAlliancePopup::WriteSubject(std::vector<i32>& words) const {
  PutKind(words, AnswerPopupKind::kHonourAlliance);
  for (const CObjectId& id : ids_) PutId(words, id);
  words.push_back(static_cast<i32>(enemy_));
  words.push_back(static_cast<i32>(ally_));
  return true;
}

bool CCallAlliesPopup::WriteSubject(std::vector<i32>& words) const {
  PutKind(words, AnswerPopupKind::kCallToArms);
  words.push_back(static_cast<i32>(enemy_));
  PutId(words, war_);
  PutId(words, side_);
  return true;
}

bool CPeaceOfferPopup::WriteSubject(std::vector<i32>& words) const {
  PutKind(words, AnswerPopupKind::kPeace);
  PutId(words, offer_);
  words.push_back(static_cast<i32>(offering_));
  return true;
}

bool CExchangePopup::WriteSubject(std::vector<i32>& words) const {
  PutKind(words, AnswerPopupKind::kExchange);
  words.push_back(static_cast<i32>(asker_));
  return true;
}

bool CExpiredLoanPopup::WriteSubject(std::vector<i32>& words) const {
  PutKind(words, AnswerPopupKind::kLoanExpired);
  PutId(words, loan_);
  return true;
}

bool CLoanOfferPopup::WriteSubject(std::vector<i32>& words) const {
  PutKind(words, AnswerPopupKind::kLoanOffer);
  PutId(words, lender_);
  words.push_back(amount_);
  words.push_back(static_cast<i32>(interest_));
  words.push_back(expiry_.DayNumber());
  return true;
}

}  // namespace qz
