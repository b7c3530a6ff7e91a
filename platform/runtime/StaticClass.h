// Classes defined in C++ source are realized lazily, on their first use or lookup by name, so
// that static initialization order across files and libraries never matters.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/runtime/Types.h"

namespace rt {

class StaticClassTable {
 public:
  static void add(const char* name, Class (*realize)());
  static Class (*find(std::string_view name))();

 private:
  static StaticClassTable& instance();
  std::mutex mutex;
  std::map<std::string, Class (*)()> pending;
};

struct StaticClassRegistration {
  StaticClassRegistration(const char* name, Class (*realize)()) {
    StaticClassTable::add(name, realize);
  }
};

}  // namespace rt
