// Text keys of the diplomacy handlers: the terms of an accepted peace as
// the other countries read them, the insults of a declaration of war, the
// words of a relation change (the action, its size, where relations now
// stand) and of a change of state religion. Each text carries the
// conversions of the values its poster fills in, in their order.
#include "Generator.h"

namespace worldgen {
namespace {

bool Run(Context& ctx) {
  static const char* const kTexts[][2] = {
      // The terms: the payer and the receiver, the payer alone, none, the
      // payer and the sum, a province and its new owner.
      {"PEACETERM_ANNEX", "%s is annexed by %s."},
      {"PEACETERM_CONV", "%s must take the true faith."},
      {"PEACETERM_QUO", "The borders stand as they were before the war."},
      {"PEACETERM_CASH", "%s pays %d ducats. "},
      {"PEACETERM_PROV", "%s goes to %s"},
      // Insults one sovereign sends another with his declaration, in the
      // manner of the age's letters of defiance.
      {"MESS_BADWORDS1", "Your master is a usurper and a coward, unfit to wear a crown."},
      {"MESS_BADWORDS2", "We shall teach your perfidious court the price of its broken word."},
      {"MESS_BADWORDS3", "Your king is a tyrant whom God has abandoned, and our swords will see to the rest."},
      {"MESS_BADWORDS4", "Your envoys lie as freely as your prince: let the cannon speak for us now."},
      // The kind of action behind a relation change.
      {"RELCH_A_SGIFT", "A great gift"},
      {"RELCH_A_PGIFT", "A gift"},
      {"RELCH_A_INT", "Our intrigues"},
      {"RELCH_A_WARNING", "Our warning"},
      {"RELCH_A_INSULT", "Our insult"},
      {"RELCH_A_EXCO", "Our envoy"},
      // How much relations moved.
      {"RELCH_DEC_1", "has cooled relations a little."},
      {"RELCH_DEC_2", "has cooled relations."},
      {"RELCH_DEC_3", "has soured relations."},
      {"RELCH_DEC_4", "has badly soured relations."},
      {"RELCH_DEC_5", "has poisoned relations."},
      {"RELCH_INC_1", "has warmed relations a little."},
      {"RELCH_INC_2", "has warmed relations."},
      {"RELCH_INC_3", "has much improved relations."},
      {"RELCH_INC_4", "has greatly improved relations."},
      {"RELCH_INC_5", "has won their heart."},
      // Where relations now stand, from the best to the worst.
      {"RELCH_R_0", "They are our devoted friends."},
      {"RELCH_R_1", "They are our friends."},
      {"RELCH_R_2", "They are well disposed toward us."},
      {"RELCH_R_3", "They are indifferent to us."},
      {"RELCH_R_4", "They are cool toward us."},
      {"RELCH_R_5", "They are hostile to us."},
      {"RELCH_R_6", "They are our bitter enemies."},
      // A change of state religion: our own stability falls or rises; the
      // local player's view of another country's new faith.
      {"DECREASE", "decrease"},
      {"INCREASE", "increase"},
      {"OTHERFRIEND", "They now share our faith."},
      {"OTHERHERETIC", "They have abandoned our faith for heresy."},
      {"OTHERNEUTRAL", "Their new faith is not ours."},
  };
  for (const auto& text : kTexts) ctx.AddText(text[0], text[1]);
  return true;
}

const bool registered = RegisterStep({"diplomacy texts", kOrderTables + 51, &Run});

}  // namespace
}  // namespace worldgen
