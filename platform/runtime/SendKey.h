// What a send looks up: a selector together with the signature it is sent with. Send caches are
// keyed by it, so one compare on a hit checks both the method and its signature.
#pragma once

#include <cstddef>

#include "platform/runtime/Selector.h"
#include "platform/runtime/TypeEncoding.h"

namespace rt {

struct SendKey {
  SEL sel;
  const Signature* signature;
  const SendKey* next;  // the selector's next signature
  // The byte offset of the key's first slot in every send cache (see sendcache in ClassRecord.h).
  std::size_t probeOffset;
};

// The one key of `sel` sent with `signature`. Reading takes no lock; a new pair takes one.
const SendKey* sendKeyFor(SEL sel, const Signature* signature);

// Interned while the library that sends it loads and read as a plain global after that. Code that
// runs before its library's initializers finds it empty; the send then interns it on the spot.
template <SelectorLiteral Name, class R, class... A>
struct InternedSendKey {
  static inline const SendKey* const value =
      sendKeyFor(selRegisterName(Name.text), signatureOf<R, A...>());
};

}  // namespace rt
