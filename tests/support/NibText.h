// The text of a nib file around the objects and connections a test is about.
#pragma once

#include <string>

namespace testing_support {

inline std::string nibText(const std::string& objects, const std::string& connections = "") {
  return "<nib version=\"1\"><objects>" + objects + "</objects><connections>" + connections +
         "</connections></nib>";
}

}  // namespace testing_support
