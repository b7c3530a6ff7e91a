// The host's compose editor classes, as far as delivery needs them: the failed-delivery handler
// that releases before 10.11 keep on the compose editor class (with a store argument up to
// 10.8, without one after). The compose windows themselves come with the compose path.
#pragma once

#include "platform/runtime/Types.h"

namespace host {

struct HostClassSpec;

Class defineDocumentEditor(const HostClassSpec& spec);
Class defineMailDocumentEditor(const HostClassSpec& spec);

}  // namespace host
