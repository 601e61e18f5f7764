// The checks a fuzz target makes beyond "no crash": a broken property aborts, so libFuzzer keeps the
// input as a crash and the corpus replay fails.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace declank::fuzz {

inline void Require(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", property);
  std::abort();
}

}  // namespace declank::fuzz
