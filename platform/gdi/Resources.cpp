// The table of embedded resources, keyed by lower-case name.
#include "platform/gdi/Resources.h"

#include <cctype>
#include <unordered_map>

namespace gdi {
namespace {

// Resources register from static initialisers of other files, so the table is built on
// first use rather than being a global of its own.
std::unordered_map<std::string, Resource>& Table() {
  static std::unordered_map<std::string, Resource> table;
  return table;
}

std::string Key(const std::string& name) {
  std::string key = name;
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

}  // namespace

void RegisterResource(const std::string& name, const uint8_t* data, size_t size) {
  Table()[Key(name)] = Resource{data, size};
}

void UnregisterResource(const std::string& name) {
  Table().erase(Key(name));
}

Resource FindResource(const std::string& name) {
  const auto& table = Table();
  const auto it = table.find(Key(name));
  return it == table.end() ? Resource{} : it->second;
}

}  // namespace gdi
