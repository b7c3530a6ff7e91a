// The one shape of a call that can fail: a value, or one line that says why not. The line reads
// well after "cannot …:" ("No space left on device", "the Outbox is owned by UID 1001"), so a
// caller adds what it was doing and passes the line on unchanged.
#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace host {

// Why a call failed, as it is handed back; `Outcome` takes it from either side.
struct Failure {
  std::string reason;
};

inline Failure failure(std::string reason) {
  return Failure{std::move(reason)};
}

template <class T = void>
class [[nodiscard]] Outcome {
 public:
  Outcome(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Outcome(Failure failed) : state_(std::in_place_index<1>, std::move(failed)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // Only on success.
  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  // Only on failure.
  const std::string& reason() const { return std::get<1>(state_).reason; }
  // The failure, to hand on from a call of another result type.
  Failure failed() const { return std::get<1>(state_); }

 private:
  std::variant<T, Failure> state_;
};

template <>
class [[nodiscard]] Outcome<void> {
 public:
  Outcome() = default;
  Outcome(Failure failed) : reason_(std::move(failed.reason)), failed_(true) {}

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }

  const std::string& reason() const { return reason_; }
  Failure failed() const { return Failure{reason_}; }

 private:
  std::string reason_;
  bool failed_ = false;
};

}  // namespace host
