// Text keys of a network game's session: the chat lines when a player joins
// a lobby, when the host leaves and when another player leaves a running
// game; the dialog every other machine shows while a player is silent,
// and its save-and-quit that failed on the host. The
// box that asks a client whether to leave once the host has gone
// is written with the other questions (MessageTexts.cpp).
#include "Generator.h"

namespace worldgen {
namespace {

bool Run(Context& ctx) {
  // One "%s": the player's name.
  ctx.AddText("DPJOIN", "<%s has joined>");
  ctx.AddText("HOSTLEFT", "<The host has left the game>");
  // The player's name, then its country's.
  ctx.AddText("CLIENTLEFT", "<%s (%s) has left the game>");
  // The player lag dialog; its third button is the host-drop box's "Wait".
  ctx.AddText("PLAYERLAG_HEADER", "WAITING FOR PLAYERS");
  ctx.AddText("BTN_SAVEQUIT", "Save and quit");
  ctx.AddText("BTN_DROPCONT", "Drop and continue");
  // The host's chat line when its save for a client's save-and-quit failed.
  ctx.AddText("SAVEQUIT_FAILED", "<The host could not save the game. The game goes on>");
  return true;
}

const bool registered = RegisterStep({"network texts", kOrderTables, &Run});

}  // namespace
}  // namespace worldgen
