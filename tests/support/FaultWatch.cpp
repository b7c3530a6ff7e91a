#include "tests/support/FaultWatch.h"

#include <gtest/gtest.h>

#include <mutex>

#include "platform/runtime/Runtime.h"

namespace testing_support {
namespace {

std::mutex watchMutex;
ExpectFaults* current = nullptr;

}  // namespace

void recordFault(const std::string& line) {
  std::lock_guard lock(watchMutex);
  if (current)
    current->lines_.push_back(line);
  else
    ADD_FAILURE() << "runtime fault: " << line;
}

ExpectFaults::ExpectFaults() {
  std::lock_guard lock(watchMutex);
  outer_ = current;
  current = this;
}

ExpectFaults::~ExpectFaults() {
  std::lock_guard lock(watchMutex);
  current = outer_;
}

}  // namespace testing_support

// Every test binary's entry: faults become test failures from the first test on.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  rt::setFaultHandler(&testing_support::recordFault);
  return RUN_ALL_TESTS();
}
