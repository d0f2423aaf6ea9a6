#include "actions/executors/CountryRequestExecutor.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "actions/executors/ExecutorSupport.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/objects/IdSpace.h"
#include "country/economy/Loan.h"
#include "country/object/Country.h"
#include "country/requests/RequestBodies.h"

namespace qz {
namespace {

using executors::ExistingCountry;
using executors::SendEverywhere;

// The executed events whose body has its own shape here.
struct CExecBoostBody {
  CEventBody head;
  f32 amount = 0;
  u32 investment = 0;
  u32 country = 0;
};
static_assert(sizeof(CExecBoostBody) == 32 && offsetof(CExecBoostBody, investment) == 24 &&
              offsetof(CExecBoostBody, country) == 28);

constexpr u32 kLastReligion = 7;

// The event of the same body with a new type and the country as receiver.
template <class TBody>
std::unique_ptr<CPayloadEvent<TBody>> CopyAs(const TBody& request, u32 type, u32 country) {
  auto event = std::make_unique<CPayloadEvent<TBody>>(type, CountryId(country));
  const CEventBody head = event->Body().head;
  event->Body() = request;
  event->Body().head = head;
  return event;
}

bool FiniteAndNotNegative(f32 value) { return std::isfinite(value) && value >= 0.0f; }

// --- loans ----------------------------------------------------------------------------------

// A new loan: the lender must be a country or the bank, the amount a real
// sum; the id is the host's, so every machine makes the same loan.
void ExecuteGetLoan(const CLoanBody& request) {
  if (!ExistingCountry(request.countryId)) return;
  const bool bank = request.other == kBankId;
  const bool country = request.other.kind == IdKind::kCountry && ExistingCountry(request.other.id) != nullptr;
  if (!bank && !country) return;
  if (!std::isfinite(request.amount) || !(request.amount > 0.0f)) return;
  auto event = std::make_unique<CLoanEvent>(CQZEVT_EXEC_GETLOAN, CountryId(request.countryId), request.other,
                                            request.amount, request.interest, request.date, request.countryId);
  event->Body().loan = NewObjectId();
  SendEverywhere(std::move(event));
}

// Cancel, pay or extend: the id must name a loan of the borrower; its terms
// are the host's.
void AnswerLoan(const CLoanBody& request, u32 type) {
  const CCountry* borrower = ExistingCountry(request.countryId);
  const CLoan* loan = borrower ? borrower->GetLoanById(request.loan) : nullptr;
  if (!loan || request.loan.IsNull()) return;
  auto event = std::make_unique<CLoanEvent>(type, CountryId(request.countryId), loan->lender,
                                            static_cast<f32>(loan->amount), loan->interest, loan->expiryDate,
                                            request.countryId);
  event->Body().loan = request.loan;
  SendEverywhere(std::move(event));
}

u32 AnswerTo(u32 request) {
  switch (request) {
    case CQZEVT_REQ_CANCELLOAN: return CQZEVT_EXEC_CANCELLOAN;
    case CQZEVT_REQ_PAYLOAN: return CQZEVT_EXEC_PAYLOAN;
    default: return CQZEVT_EXEC_EXTENDLOAN;
  }
}

// --- the boost ------------------------------------------------------------------------------

// An index past the five tracks names no investment: the host lets it pass,
// and the country's handler spends nothing on it.
bool MayBoost(const CCountry& country, u32 index) {
  switch (index) {
    case 0: return country.CanBoostTradeEfficiency();
    case 1: return country.CanBoostProductionEfficiency();
    case 2: return country.CanBoostStability();
    case 3: return country.CanBoostLandTech();
    case 4: return country.CanBoostNavalTech();
    default: return true;
  }
}

void ExecuteBoost(const CBoostBody& request) {
  const CCountry* country = ExistingCountry(request.country);
  if (!country || !MayBoost(*country, request.track)) return;
  auto event = std::make_unique<CPayloadEvent<CExecBoostBody>>(CQZEVT_EXEC_BOOST_INVESTMENT, CountryId(request.country));
  event->Body().amount = request.amount;
  event->Body().investment = request.track;
  event->Body().country = request.country;
  SendEverywhere(std::move(event));
}

// --- buildings ------------------------------------------------------------------------------

void ExecuteFacility(const CBuildFacilityBody& request) {
  if (!ExistingCountry(request.country)) return;
  auto event = CopyAs(request, CQZEVT_EXEC_BUILD_FACILITY, request.country);
  event->Body().completion.tag = 0;
  event->Body().none = kNullId;
  SendEverywhere(std::move(event));
}

void ExecuteFortress(const CProvinceRequestBody& request) {
  if (!ExistingCountry(request.country)) return;
  SendEverywhere(CopyAs(request, CQZEVT_EXEC_START_EXPANDING_FORTRESS, request.country));
}

void ExecuteImprovement(const CImprovementRequestBody& request) {
  if (!ExistingCountry(request.country)) return;
  SendEverywhere(CopyAs(request, CQZEVT_EXEC_START_BUILD_IMPROVEMENT, request.country));
}

// --- the sliders, tolerance and faith ---------------------------------------------------------

void ExecuteInvestment(const CInvestmentBody& request) {
  if (!ExistingCountry(request.country)) return;
  if (!std::all_of(std::begin(request.shares), std::end(request.shares), FiniteAndNotNegative)) return;
  SendEverywhere(CopyAs(request, CQZEVT_INVESTMENT_CHANGE, request.country));
}

void ExecuteMaintenance(const CMaintenanceBody& request) {
  if (!ExistingCountry(request.country)) return;
  if (!FiniteAndNotNegative(request.army) || !FiniteAndNotNegative(request.navy)) return;
  SendEverywhere(CopyAs(request, CQZEVT_SET_MAINTENANCE, request.country));
}

void ExecuteTolerance(const CToleranceBody& request) {
  if (!ExistingCountry(request.country)) return;
  SendEverywhere(CopyAs(request, CQZEVT_EXEC_CHANGE_TOLERANCE, request.country));
}

void ExecuteReligion(const CTwoWordBody& request) {
  if (!ExistingCountry(request.first) || request.second > kLastReligion) return;
  SendEverywhere(CopyAs(request, CQZEVT_EXEC_CHANGE_RELIGION, request.first));
}

template <class TBody>
void With(const CQZEvent& event, void (*execute)(const TBody&)) {
  if (const TBody* body = BodyOf<TBody>(event)) execute(*body);
}

CCountryRequestExecutor*& CurrentCountryExecutor() {
  static CCountryRequestExecutor* executor = nullptr;
  return executor;
}

}  // namespace

int CCountryRequestExecutor::ExecuteCountryRequest(CQZEvent& event) {
  if (!IsHost()) return 0;
  switch (event.GetType()) {
    case CQZEVT_REQ_GETLOAN: With<CLoanBody>(event, &ExecuteGetLoan); break;
    case CQZEVT_REQ_CANCELLOAN:
    case CQZEVT_REQ_PAYLOAN:
    case CQZEVT_REQ_EXTENDLOAN:
      if (const CLoanBody* body = BodyOf<CLoanBody>(event)) AnswerLoan(*body, AnswerTo(event.GetType()));
      break;
    case CQZEVT_REQ_BUILD_FACILITY: With<CBuildFacilityBody>(event, &ExecuteFacility); break;
    case CQZEVT_REQ_BOOST_INVESTMENT: With<CBoostBody>(event, &ExecuteBoost); break;
    case CQZEVT_REQ_START_EXPANDING_FORTRESS: With<CProvinceRequestBody>(event, &ExecuteFortress); break;
    case CQZEVT_REQUEST_INVESTMENT_CHANGE: With<CInvestmentBody>(event, &ExecuteInvestment); break;
    case CQZEVT_REQUEST_SET_MAINTENANCE: With<CMaintenanceBody>(event, &ExecuteMaintenance); break;
    case CQZEVT_REQ_CHANGE_TOLERANCE: With<CToleranceBody>(event, &ExecuteTolerance); break;
    case CQZEVT_REQ_CHANGE_RELIGION: With<CTwoWordBody>(event, &ExecuteReligion); break;
    case CQZEVT_REQ_START_BUILD_IMPROVEMENT: With<CImprovementRequestBody>(event, &ExecuteImprovement); break;
    default: break;
  }
  return 0;
}

CCountryRequestExecutor* CountryRequestExecutor() { return CurrentCountryExecutor(); }

void CreateCountryRequestExecutor() {
  DestroyCountryRequestExecutor();
  CurrentCountryExecutor() = new CCountryRequestExecutor;
}

void DestroyCountryRequestExecutor() {
  delete CurrentCountryExecutor();
  CurrentCountryExecutor() = nullptr;
}

int OfferToCountryRequestExecutor(CQZEvent& event) {
  CCountryRequestExecutor* executor = CurrentCountryExecutor();
  return executor ? executor->ExecuteCountryRequest(event) : 0;
}

}  // namespace qz
