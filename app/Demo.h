// deferro-mail demo: the whole path of one scheduled message in a fresh mail home on a virtual
// clock, told step by step.
#pragma once

#include "app/Options.h"

namespace app {

int runDemo(GlobalOptions options);

}  // namespace app
