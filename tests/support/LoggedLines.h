// How often the system log holds a line, for tests that check what was reported.
#pragma once

#include <cstddef>
#include <string>

#include "platform/foundation/SystemLog.h"

namespace testing_support {

inline std::size_t logged(const std::string& line) {
  std::size_t n = 0;
  for (const auto& l : SystemLog::shared().lines()) n += l == line;
  return n;
}

}  // namespace testing_support
