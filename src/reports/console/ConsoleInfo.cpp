// The console's reports on a country ("info") and on its computer player's
// Generals ("ai", appended to a file of the user folder). The computer
// player's parts are read as they stand: a King without Generals reports
// none.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "ai/agents/AIAgent.h"
#include "ai/agents/AIMinister.h"
#include "ai/king/AIKing.h"
#include "ai/king/AIPlayer.h"
#include "ai/plans/AIBudgetAccount.h"
#include "ai/plans/AIPlan.h"
#include "ai/plans/AIProvincePlan.h"
#include "core/base/Diagnostics.h"
#include "core/events/Router.h"
#include "core/files/DataPath.h"
#include "core/files/TextFormat.h"
#include "country/object/Country.h"
#include "os/system/OpenFile.h"
#include "reports/console/Console.h"
#include "reports/console/ConsoleWords.h"
#include "world/provinces/Province.h"

namespace qz::console {
namespace {

constexpr std::size_t kMoneyOwnersShown = 2;
constexpr std::size_t kMoneyRequestsShown = 8;

i32 Rounded(double value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<i32>(std::lround(std::clamp(value, -2147483648.0, 2147483647.0)));
}

// The computer player's King on this machine, when the host runs it.
const CAIKing* KingOf(const CCountry& country) {
  if (!IsHost()) return nullptr;
  const auto* computer = dynamic_cast<const CAIPlayer*>(&country);
  return computer ? computer->ActiveKing() : nullptr;
}

// The priority an agent ranks by: a plan's holder's; 0 for the others.
f32 RankOf(const CAIAgent& agent) {
  const auto* plan = dynamic_cast<const CAIPlan*>(&agent);
  return plan ? plan->GetRankPriority() : 0.0f;
}

const char* AgentName(const CAIAgent& agent) {
  const auto* plan = dynamic_cast<const CAIPlan*>(&agent);
  return plan ? plan->GetPlanTypeName() : agent.GetAgentName();
}

i32 PlanCount(const CAIAgent& agent) {
  i32 plans = 0;
  for (const CAIAgent* child : agent.Children()) {
    if (child && child->IsPlan()) ++plans;
  }
  return plans;
}

void PrintKing(CConsole& console, const CAIKing& king) {
  console.Print("%%777AI King: %d ducats\n", {Rounded(king.GetMoneyReserve())});
  const auto& owners = king.Holders(ai_resource::kMoney);
  console.Print("%%777AI Money Owners: %d agents\n", {static_cast<i32>(owners.size())});
  for (std::size_t i = 0; i < owners.size() && i < kMoneyOwnersShown; ++i) {
    const CAIAgent* agent = owners[i];
    if (!agent) continue;
    console.Print("%%666%.2f - %s (%.2f ducats)\n", {RankOf(*agent), AgentName(*agent), agent->GetMoneyReserve()});
  }
  const auto& claims = king.ClaimQueue(ai_resource::kMoney);
  console.Print("%%777AI Money Requests: %d plans\n", {static_cast<i32>(claims.size())});
  std::size_t shown = 0;
  for (const CAIBudgetAccount* claim : claims) {
    if (shown == kMoneyRequestsShown) break;
    if (!claim || !claim->owner) continue;
    console.Print("%%666%.2f - %s (%.2f ducats)\n",
                  {claim->GetOwnerPriority(), claim->owner->GetPlanTypeName(), claim->GetAmount()});
    ++shown;
  }
  i32 plans = 0;
  for (const CAIMinister* general : king.Generals()) {
    if (general) plans += PlanCount(*general);
  }
  console.Print("%%666%d generals with %d plans\n", {static_cast<i32>(king.Generals().size()), plans});
}

// What a plan works on: its target province, else nothing named.
const char* TargetOf(const CAIAgent& plan) {
  const auto* province = dynamic_cast<const CAIProvincePlan*>(&plan);
  const CProvince* target = province ? province->GetTargetProvince() : nullptr;
  return target ? target->GetName() : "";
}

void AppendGenerals(std::FILE* out, const CCountry& country, const CAIKing& king) {
  const std::string head = FormatText("\r\n\r\n\r\n%s\r\n-------------------\r\n", {country.GetName()});
  std::fputs(head.c_str(), out);
  for (const CAIMinister* general : king.Generals()) {
    if (!general) continue;
    for (CAIAgent* child : general->Children()) {
      const CAIPlan* plan = child ? child->AsPlan() : nullptr;
      if (!plan || !plan->IsActive()) continue;
      const std::string line = FormatText("* (%s) for %s   (Prio %.2f)\r\n",
                                          {plan->GetPlanTypeName(), TargetOf(*plan), plan->GetPriority()});
      std::fputs(line.c_str(), out);
    }
  }
}

}  // namespace

void RunInfo(CConsole& console, std::string_view line) {
  const Fields f = ReadFields(line, "ss");
  if (f.count != 2) {
    console.Print("\n%%007Usage :  %%077info cid\n");
    EmptyLine(console);
    return;
  }
  const CCountry* country = CountryByTag(f.words[1]);
  if (!country) {
    console.Print("%%007Unknown country!\n");
    EmptyLine(console);
    return;
  }
  console.Print("%%777Country: %s\n", {country->GetName()});
  console.Print("%%777Treasury: %d ducats\n", {Rounded(country->treasury)});
  console.Print("%%777Est. Income: %d ducats/year\n", {Rounded(country->GetYearlyIncomeEstimate())});
  if (const CAIKing* king = KingOf(*country)) PrintKing(console, *king);
  EmptyLine(console);
}

void RunAiReport(CConsole& console, std::string_view line) {
  const Fields f = ReadFields(line, "ss");
  const CCountry* country = f.count == 2 ? CountryByTag(f.words[1]) : nullptr;
  const CAIKing* king = country ? KingOf(*country) : nullptr;
  if (king) {
    os::OpenedFile file = os::OpenRegularFile(UserPath(kAiInfoFile), "ab");
    if (file.stream) {
      AppendGenerals(file.stream, *country, *king);
      std::fclose(file.stream);
    } else {
      DebugTrace("Cannot append to %s: %s\n", kAiInfoFile, file.error.c_str());
    }
  }
  EmptyLine(console);
}

}  // namespace qz::console
