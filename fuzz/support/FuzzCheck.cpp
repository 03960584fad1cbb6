/*
 * Ends the process on a broken property, after writing where and what to stderr.
 */
#include "fuzz/support/FuzzCheck.h"

#include <cstdio>
#include <cstdlib>

namespace fuzzing {

void Fail(const char* file, int line, const char* check) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, check);
    std::fflush(stderr);
    std::abort();
}

}  // namespace fuzzing
