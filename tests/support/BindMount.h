// A folder of another file system mounted over a folder of a test's home for the test's life:
// the home stays free of links, which the host refuses, and a file moved between the two still
// crosses file systems. Mounting needs the right to (root); a test without it skips.
#pragma once

#include <sys/mount.h>

#include <string>

class BindMount {
 public:
  BindMount(const std::string& from, const std::string& onto) : onto_(onto) {
    mounted_ = ::mount(from.c_str(), onto.c_str(), nullptr, MS_BIND, nullptr) == 0;
  }
  ~BindMount() { unmount(); }
  // The folder as it was before, again.
  void unmount() {
    if (mounted_) ::umount2(onto_.c_str(), MNT_DETACH);
    mounted_ = false;
  }
  BindMount(const BindMount&) = delete;
  BindMount& operator=(const BindMount&) = delete;

  bool mounted() const { return mounted_; }

 private:
  std::string onto_;
  bool mounted_ = false;
};
