// Runtime faults (unknown selectors, signature mismatches, refused changes) fail the test that
// caused them, unless the test expects them inside an ExpectFaults scope.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

void recordFault(const std::string& line);

class ExpectFaults {
 public:
  ExpectFaults();
  ~ExpectFaults();
  const std::vector<std::string>& lines() const { return lines_; }
  std::size_t count() const { return lines_.size(); }

 private:
  friend void recordFault(const std::string& line);
  std::vector<std::string> lines_;
  ExpectFaults* outer_;
};

}  // namespace testing_support
