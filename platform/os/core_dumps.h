#pragma once
// A core of the running program would hold the database account's password, which the
// connection keeps while it lives, and whatever else another account must not read: no core is
// written, and no other account's debugger may attach (on Linux, PR_SET_DUMPABLE 0 does both).
namespace quivanel::os {

// For the rest of the process. Nothing to do on Windows, where no core is written unasked.
void forbidCoreDumps();

}  // namespace quivanel::os
