// Under the address sanitizer, the leak check at exit would report fontconfig's configuration and
// font patterns, which it keeps for the life of the process once Pango has asked for them; they
// are none of ours. Every program that links AppKit gets this, the tests and deferro-mail alike.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif
