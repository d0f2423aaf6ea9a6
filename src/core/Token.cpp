#include "core/Token.h"

#include <cerrno>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace qz {

CToken::CToken(i32 value) : id(tok::kNumber) { std::snprintf(text, sizeof text, "%d", value); }

CToken::CToken(f32 value) : id(tok::kFloat) { std::snprintf(text, sizeof text, "%f", static_cast<double>(value)); }

CToken::CToken(bool value) : id(tok::kBool) { Set(tok::kBool, value ? "yes" : "no"); }

CToken::CToken(const char* value) { Set(tok::kString, value ? value : ""); }

void CToken::Set(u32 tokenId, std::string_view tokenText) {
  id = tokenId;
  const std::size_t n = tokenText.size() < kTextSize - 1 ? tokenText.size() : kTextSize - 1;
  if (n > 0) std::memcpy(text, tokenText.data(), n);
  text[n] = '\0';
}

i32 TextToInt(const char* text) {
  if (text == nullptr) return 0;
  const long long value = std::strtoll(text, nullptr, 10);
  if (value > std::numeric_limits<i32>::max()) return std::numeric_limits<i32>::max();
  if (value < std::numeric_limits<i32>::min()) return std::numeric_limits<i32>::min();
  return static_cast<i32>(value);
}

f32 TextToFloat(const char* text) {
  if (text == nullptr) return 0.0f;
  const double value = std::strtod(text, nullptr);
  if (value != value) return 0.0f;  // "nan" is no number of the format
  if (value > FLT_MAX) return FLT_MAX;
  if (value < -FLT_MAX) return -FLT_MAX;
  return static_cast<f32>(value);
}

u32 TextToU32(const char* text) {
  if (text == nullptr) return 0;
  const long long value = std::strtoll(text, nullptr, 10);
  return static_cast<u32>(static_cast<unsigned long long>(value));
}

}  // namespace qz
