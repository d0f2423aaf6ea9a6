// Text keys of the province's work under way: the tooltip of each kind of
// construction and the months left, appended to it.
#include "Generator.h"

namespace worldgen {
namespace {

bool Run(Context& ctx) {
  static const char* const kTexts[][2] = {
      {"CONSTRUCTIONFORT", "Fortress being expanded."},
      {"CONSTRUCTIONARMY", "Army being raised."},
      {"CONSTRUCTIONNAVY", "Fleet being built."},
      {"CONSTRUCTIONTP", "Trading post being founded."},
      {"CONSTRUCTIONCOLONY", "Colony being founded."},
      {"CONSTRUCTIONMAN", "Manufactory being built."},
      {"CONSTRUCTIONSHIPYARD", "Shipyard being built."},
      {"CONSTRUCTIONBARRACK", "Barrack being built."},
      {"CONSTRUCTIONIMPROVEMENT", "City improvement being built."},
      // The number of months left is the one number of the text.
      {"CONSTRUCTIONREMAIN", " %d months left."},
      {"CONSTRUCTIONREMAIN2", " Done within the month."},
  };
  for (const auto& text : kTexts) ctx.AddText(text[0], text[1]);
  return true;
}

const bool registered = RegisterStep({"settlement texts", kOrderTables + 5, &Run});

}  // namespace
}  // namespace worldgen
