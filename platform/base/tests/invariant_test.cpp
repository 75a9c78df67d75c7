// A broken invariant ends the process in the sanitizer build, saying where and what.
#include <gtest/gtest.h>

#include "base/invariant.h"

namespace ce {
namespace {

TEST(Invariant, ABrokenOneEndsTheProcessNamingIt) {
#ifndef CE_CHECK_INVARIANTS
  GTEST_SKIP() << "invariants are checked in the sanitizer build";
#else
  int calls = 0;
  CE_INVARIANT(++calls == 1, "holds");
  EXPECT_EQ(calls, 1);
  EXPECT_DEATH(CE_INVARIANT(calls == 2, "calls are counted"),
               "invariant_test.cpp:[0-9]+: invariant broken: calls are counted \\(calls == 2\\)");
#endif
}

}  // namespace
}  // namespace ce
