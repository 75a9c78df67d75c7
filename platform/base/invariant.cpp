/*
 * Reports a broken invariant and aborts, flushing stderr first because abort() need not write out
 * buffered text.
 */
#include "base/invariant.h"

#include <cstdio>
#include <cstdlib>

namespace ce {

void invariant_broken(const char* condition, const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s (%s)\n", file, line, what, condition);
  std::fflush(stderr);
  std::abort();
}

}  // namespace ce
