// The mail compose editor of releases up to 10.8: on 10.7 a DocumentEditor that sends, on the
// others the whole editor itself. Its class side has the failed-delivery handler with a store
// argument.
#pragma once

#include "platform/runtime/Types.h"

namespace host {

struct HostClassSpec;

Class defineMailDocumentEditor(const HostClassSpec& spec);

}  // namespace host
