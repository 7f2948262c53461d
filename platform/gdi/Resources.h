// The program's embedded resources: files compiled into the executable under their names, found
// by LoadImage before any file of the same name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace gdi {

struct Resource {
  const uint8_t* data = nullptr;
  size_t size = 0;
};

// Registers (or replaces) a resource; data must outlive the program. Names match without
// regard to ASCII case, as resource names do.
void RegisterResource(const std::string& name, const uint8_t* data, size_t size);
void UnregisterResource(const std::string& name);
// The resource of that name, or one with null data when there is none.
Resource FindResource(const std::string& name);

}  // namespace gdi
