#include "Generator.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace worldgen {

std::filesystem::path Context::Out(const std::string& gameName) const {
  std::string rel = gameName;
  std::replace(rel.begin(), rel.end(), '\\', '/');
  std::filesystem::path path = root / rel;
  std::filesystem::create_directories(path.parent_path());
  return path;
}

std::vector<Step>& Steps() {
  static std::vector<Step> steps;
  return steps;
}

bool RegisterStep(Step step) {
  Steps().push_back(std::move(step));
  return true;
}

}  // namespace worldgen

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: worldgen DATA_DIR\n");
    return 2;
  }
  worldgen::Context context;
  context.root = argv[1];
  std::filesystem::create_directories(context.root);

  auto steps = worldgen::Steps();
  // Registration order follows static initialisation, which the linker decides: break ties by name.
  std::sort(steps.begin(), steps.end(), [](const worldgen::Step& a, const worldgen::Step& b) {
    return a.order != b.order ? a.order < b.order : a.name < b.name;
  });
  for (const worldgen::Step& step : steps) {
    if (!step.run(context)) {
      std::fprintf(stderr, "worldgen: step '%s' failed\n", step.name.c_str());
      return 1;
    }
  }
  return 0;
}
