#include "host/delivery/DeliveryStep.h"

#include <unistd.h>

#include <cstdio>
#include <mutex>

namespace host {
namespace {

// Never destroyed: the process may end while a pass holds it.
std::mutex& step() {
  static auto* const held = new std::mutex;
  return *held;
}

}  // namespace

DeliveryStep::DeliveryStep() {
  step().lock();
}

DeliveryStep::~DeliveryStep() {
  step().unlock();
}

void endProcessBetweenDeliverySteps(int status, const std::function<void()>& last) {
  step().lock();  // never let go: the process ends holding it
  if (last) last();
  std::fflush(stdout);
  std::fflush(stderr);
  ::_exit(status);
}

}  // namespace host
