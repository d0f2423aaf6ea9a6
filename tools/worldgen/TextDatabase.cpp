// Writes "config\text.csv" from the keys every step added, last of all.
// One line per key in key order: the key and ten language columns, each
// followed by ";". The English text fills column 0 and stands in for the
// other nine, so a reload with any language shows readable texts.
#include <cstdio>
#include <fstream>
#include <string>

#include "Generator.h"

namespace worldgen {
namespace {

constexpr int kLanguages = 10;
constexpr std::size_t kKeyLimit = 259;
constexpr std::size_t kTextLimit = 8191;

bool Fail(const std::string& key, const char* why) {
  std::fprintf(stderr, "worldgen: text key '%s': %s\n", key.c_str(), why);
  return false;
}

bool ValidKey(const std::string& key) {
  if (key.size() < 2 || key.size() > kKeyLimit) return Fail(key, "must have 2 to 259 characters");
  if (key[0] == '#') return Fail(key, "must not begin with '#'");
  if (key.find_first_of(" ;\r\n") != std::string::npos) return Fail(key, "must not hold blanks, ';' or line breaks");
  return true;
}

// A line break in the English text is written as backslash and "n".
bool EncodeText(const std::string& key, const std::string& english, std::string& out) {
  out.clear();
  for (char c : english) {
    if (c == ';' || c == '\r') return Fail(key, "text must not hold ';' or a carriage return");
    if (c == '\n') {
      out += "\\n";
    } else {
      out.push_back(c);
    }
  }
  if (out.size() > kTextLimit) return Fail(key, "text longer than 8,191 characters");
  return true;
}

bool Run(Context& ctx) {
  std::string body = "#KEY;";
  for (int i = 0; i < kLanguages; ++i) body += "LANGUAGE" + std::to_string(i) + ";";
  body += "\r\n";
  std::string encoded;
  for (const auto& [key, english] : ctx.text) {
    if (!ValidKey(key) || !EncodeText(key, english, encoded)) return false;
    body += key + ";";
    for (int i = 0; i < kLanguages; ++i) body += encoded + ";";
    body += "\r\n";
  }
  body += "#EOF\r\n";
  std::ofstream out(ctx.Out("config\\text.csv"), std::ios::binary);
  out << body;
  return static_cast<bool>(out);
}

const bool registered = RegisterStep({"text database", kOrderText, &Run});

}  // namespace
}  // namespace worldgen
