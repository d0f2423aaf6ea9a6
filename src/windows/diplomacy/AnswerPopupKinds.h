#pragma once
// The nine answer pop-ups: an invitation into an alliance, a request to
// join ours, an invitation to merge wars, a call to honour an alliance, our
// own call of the allies to arms, a peace offer, an exchange of maps, an
// expired loan and a loan offer. Each fills its text in its constructor and
// knows what is still to be answered, what accepting and declining send, and
// what its strip says. InstallAnswerPopups gives the main interface one
// maker per kind.
#include <array>
#include <string>
#include <vector>

#include "core/Types.h"
#include "core/objects/ObjectId.h"
#include "windows/diplomacy/AnswerPopup.h"

namespace qz {

struct CAnswerRequest;
class CPeaceOffer;

class CAllianceInvitationPopup : public AnswerPopup {
 public:
  CAllianceInvitationPopup(CMainInterface& owner, const CObjectId& alliance, u32 leader, bool dynastic);
  bool WriteSubject(std::vector<i32>& words) const override;
  void OnAccept() override;
  void OnDecline() override;
  std::string GetRolloverText() const override;
  bool IsStillValid() override;

 private:
  CObjectId alliance_;
  u32 leader_;
  bool dynastic_;
};

class CJoinRequestPopup : public AnswerPopup {
 public:
  CJoinRequestPopup(CMainInterface& owner, const CObjectId& alliance, u32 asker);
  bool WriteSubject(std::vector<i32>& words) const override;
  void OnAccept() override;
  void OnDecline() override;
  std::string GetRolloverText() const override;
  bool IsStillValid() override;

 private:
  CObjectId alliance_;
  u32 asker_;
};

class CWarPactPopup : public AnswerPopup {
 public:
  CWarPactPopup(CMainInterface& owner, u32 country);
  bool WriteSubject(std::vector<i32>& words) const override;
  void OnAccept() override;
  bool IsStillValid() override;
  const CObjectId& War() const { return war_; }

 private:
  u32 country_;
  CObjectId war_;
};

class CHonourAlliancePopup : public AnswerPopup {
 public:
  CHonourAlliancePopup(CMainInterface& owner, const std::array<CObjectId, 3>& ids, u32 enemy, u32 ally);
  bool WriteSubject(std::vector<i32>& words) const override;
  void OnAccept() override;
  void OnDecline() override;
  std::string GetRolloverText() const override;
  bool IsStillValid() override;

 private:
  std::array<CObjectId, 3> ids_;
  u32 enemy_;
  u32 ally_;
};

class CCallAlliesPopup : public AnswerPopup {
 public:
  CCallAlliesPopup(CMainInterface& owner, u32 enemy, const CObjectId& war, const CObjectId& side);
  bool WriteSubject(std::vector<i32>& words) const override;
  void OnAccept() override;
  std::string GetRolloverText() const override;
  bool IsStillValid() override;

 private:
  u32 enemy_;
  CObjectId war_;
  CObjectId side_;
};

class CPeaceOfferPopup : public AnswerPopup {
 public:
  CPeaceOfferPopup(CMainInterface& owner, const CObjectId& offer, u32 offering);
  bool WriteSubject(std::vector<i32>& words) const override;
  void OnAccept() override;
  void OnDecline() override;
  std::string GetRolloverText() const override;
  bool IsStillValid() override;

  // The line of the terms: the money, "INVAND", the provinces (at most
  // three, each a province of the map) joined by "INVAND", and "PEACEBETTER"
  // for a better offer.
  static std::string TermsLine(const CPeaceOffer& offer);

 private:
  CObjectId offer_;
  u32 offering_;
};

class CExchangePopup : public AnswerPopup {
 public:
  CExchangePopup(CMainInterface& owner, u32 asker);
  bool WriteSubject(std::vector<i32>& words) const override;
  void OnAccept() override;
  void OnDecline() override;
  std::string GetRolloverText() const override;
  bool IsStillValid() override { return true; }

 private:
  u32 asker_;
};

class CExpiredLoanPopup : public AnswerPopup {
 public:
  CExpiredLoanPopup(CMainInterface& owner, const CObjectId& loan);
  bool WriteSubject(std::vector<i32>& words) const override;
  int HandleEvent(CQZEvent& event) override;
  void OnAccept() override;
  void OnDecline() override;
  std::string GetRolloverText() const override;
  bool IsStillValid() override;
  bool IsBankLoan() const { return bank_; }

 private:
  CObjectId loan_;
  bool bank_ = false;
  i32 amount_ = 0;
};

class CLoanOfferPopup : public AnswerPopup {
 public:
  CLoanOfferPopup(CMainInterface& owner, const CObjectId& lender, i32 amount, u32 interest, const CGameDate& expiry);
  bool WriteSubject(std::vector<i32>& words) const override;
  void OnAccept() override;
  void OnDecline() override;
  std::string GetRolloverText() const override;
  bool IsStillValid() override { return true; }
  // Whole months from today to the expiry (never below 0).
  i32 DurationMonths() const;

 private:
  CObjectId lender_;
  i32 amount_;
  u32 interest_;
  CGameDate expiry_;
};

// Fills the main interface's pop-up makers, one per kind.
void InstallAnswerPopups();

}  // namespace qz
