#include "host/transport/Sha256.h"

#include <array>
#include <bit>
#include <cstdint>

namespace host {
namespace {

constexpr std::array<std::uint32_t, 64> firstPrimes() {
  std::array<std::uint32_t, 64> primes{};
  std::size_t found = 0;
  for (std::uint32_t candidate = 2; found < primes.size(); ++candidate) {
    bool prime = true;
    for (std::size_t i = 0; i < found && primes[i] * primes[i] <= candidate; ++i)
      prime = prime && candidate % primes[i] != 0;
    if (prime) primes[found++] = candidate;
  }
  return primes;
}

constexpr auto primes = firstPrimes();

// The largest r with r^power <= n, for the roots below: each is less than 2^36.
constexpr unsigned __int128 integerRoot(unsigned __int128 n, int power) {
  unsigned __int128 low = 0, high = static_cast<unsigned __int128>(1) << 36;
  while (low < high) {
    unsigned __int128 middle = (low + high + 1) / 2, raised = 1;
    for (int i = 0; i < power; ++i) raised *= middle;
    if (raised <= n)
      low = middle;
    else
      high = middle - 1;
  }
  return low;
}

// The first 32 bits of the fractional part of the root of a prime: floor(root(p * 2^(32 * power)))
// keeps 32 bits below the point, and the low 32 bits of it are those.
constexpr std::uint32_t fractionBits(std::uint32_t prime, int power) {
  return static_cast<std::uint32_t>(
      integerRoot(static_cast<unsigned __int128>(prime) << (32 * power), power));
}

// The round constants come from the cube roots of the first 64 primes, the initial hash value
// from the square roots of the first eight.
constexpr auto roundConstants = [] {
  std::array<std::uint32_t, 64> k{};
  for (std::size_t i = 0; i < k.size(); ++i) k[i] = fractionBits(primes[i], 3);
  return k;
}();

constexpr auto initialHash = [] {
  std::array<std::uint32_t, 8> h{};
  for (std::size_t i = 0; i < h.size(); ++i) h[i] = fractionBits(primes[i], 2);
  return h;
}();

static_assert(roundConstants[0] == 0x428a2f98 && initialHash[0] == 0x6a09e667);

void compress(std::array<std::uint32_t, 8>& hash, const unsigned char* block) {
  std::array<std::uint32_t, 64> w{};
  for (int t = 0; t < 16; ++t)
    w[t] = std::uint32_t{block[4 * t]} << 24 | std::uint32_t{block[4 * t + 1]} << 16 |
           std::uint32_t{block[4 * t + 2]} << 8 | std::uint32_t{block[4 * t + 3]};
  for (int t = 16; t < 64; ++t) {
    std::uint32_t s0 = std::rotr(w[t - 15], 7) ^ std::rotr(w[t - 15], 18) ^ (w[t - 15] >> 3);
    std::uint32_t s1 = std::rotr(w[t - 2], 17) ^ std::rotr(w[t - 2], 19) ^ (w[t - 2] >> 10);
    w[t] = s1 + w[t - 7] + s0 + w[t - 16];
  }
  auto [a, b, c, d, e, f, g, h] = hash;
  for (int t = 0; t < 64; ++t) {
    std::uint32_t sum1 = std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25);
    std::uint32_t choice = (e & f) ^ (~e & g);
    std::uint32_t t1 = h + sum1 + choice + roundConstants[t] + w[t];
    std::uint32_t sum0 = std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22);
    std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + sum0 + majority;
  }
  std::array<std::uint32_t, 8> rounds{a, b, c, d, e, f, g, h};
  for (std::size_t i = 0; i < hash.size(); ++i) hash[i] += rounds[i];
}

}  // namespace

std::string sha256Hex(std::string_view text) {
  // The message, a 1 bit, zeros up to 8 bytes short of a whole block, and the length in bits.
  std::string padded(text);
  padded += '\x80';
  while (padded.size() % 64 != 56) padded += '\0';
  std::uint64_t bits = static_cast<std::uint64_t>(text.size()) * 8;
  for (int shift = 56; shift >= 0; shift -= 8) padded += static_cast<char>(bits >> shift);

  auto hash = initialHash;
  for (std::size_t at = 0; at < padded.size(); at += 64)
    compress(hash, reinterpret_cast<const unsigned char*>(padded.data() + at));

  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  for (std::uint32_t word : hash)
    for (int shift = 28; shift >= 0; shift -= 4) hex += digits[(word >> shift) & 0xF];
  return hex;
}

}  // namespace host
