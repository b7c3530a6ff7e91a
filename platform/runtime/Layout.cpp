#include "platform/runtime/Layout.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace rt {
namespace {

std::string readableTypeName(const char* mangled) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 ? demangled : mangled;
  std::free(demangled);
  return name;
}

}  // namespace

// Layouts are interned by the mangled type name, which is the same in every library of the
// process, so a layout made in the plug-in is the one the platform made for the same type.
const Layout* internLayout(const char* typeName, const Layout* parent, NSObject* (*make)()) {
  static auto* mutex = new std::mutex;
  static auto* table = new std::map<std::string, std::unique_ptr<Layout>>;
  std::lock_guard lock(*mutex);
  auto& slot = (*table)[typeName];
  if (!slot) slot = std::make_unique<Layout>(Layout{readableTypeName(typeName), parent, make});
  return slot.get();
}

}  // namespace rt
