#pragma once
// The note of a historical ruler that the game shows when he comes to power.
#include <string>
#include <string_view>

#include "RulerData.h"

namespace worldgen {

std::string MonarchNote(std::string_view tag, const HistoricRuler& ruler);

}  // namespace worldgen
