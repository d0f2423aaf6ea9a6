#pragma once
// A map from names to objects whose look-up ignores the case of ASCII
// letters. It stands in for the engine's case-insensitive name tree until the
// palette cache moves onto it; it owns nothing but its keys.
#include <map>
#include <string>
#include <string_view>

namespace qz {

struct CaseInsensitiveLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

template <class T>
class CNameMap {
 public:
  T* Find(std::string_view name) const {
    auto it = map_.find(name);
    return it == map_.end() ? nullptr : it->second;
  }
  // Keeps the first value given for a name.
  void InsertAt(std::string_view name, T* value) { map_.emplace(std::string(name), value); }
  template <class F>
  void ForEach(F&& f) const {
    for (const auto& [name, value] : map_) f(value);
  }
  std::size_t Count() const { return map_.size(); }
  void Clear() { map_.clear(); }

 private:
  std::map<std::string, T*, CaseInsensitiveLess> map_;
};

}  // namespace qz
