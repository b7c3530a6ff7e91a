// The platform's random source, arc4random: uniformly distributed over all 32-bit values, drawn
// from the kernel's entropy, never seeded by the caller. The C library has it under that very
// name and declaration (glibc 2.36 and later, on getrandom), so the platform takes it from there;
// a second definition would clash with the library's declaration in every file that includes
// <cstdlib>.
#pragma once

#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__) && !__GLIBC_PREREQ(2, 36)
#error "arc4random needs glibc 2.36 or later (Debian 12)"
#endif
