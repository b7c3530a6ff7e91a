// Property lists arrive from preference files and bundles: any bytes must read as an object
// graph or as nil, and a graph that reads must write again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/foundation/PropertyList.h"
#include "platform/runtime/Ref.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rt::AutoreleasePool pool;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (bool mutableContainers : {false, true}) {
    id graph = PropertyList::fromBytes(bytes, mutableContainers);
    if (graph && !PropertyList::toXML(graph)) __builtin_trap();
  }
  return 0;
}
