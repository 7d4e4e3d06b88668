/*
 * Sets both the soft and the hard core size limit to zero, so an unprivileged process cannot raise
 * it again.
 */
#include "platform/os/core_dumps.h"

#ifdef __linux__
#include <sys/prctl.h>
#endif
#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace quivanel::os {

void forbidCoreDumps() {
#ifndef _WIN32
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
#endif
#ifdef __linux__
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
}

}  // namespace quivanel::os
