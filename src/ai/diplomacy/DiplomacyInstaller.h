#pragma once
// The computer's diplomacy joins the King: the diplomat in its household
// and a relation agent for every real country id.
namespace qz {

void InstallDiplomacy();

}  // namespace qz
