/*
 * Stores the connection settings without opening anything, and passes the four in-memory edits to
 * the feedback object together.
 */
#include "tests/faults/headless_workstation.h"

namespace quivanel::fixtures {

HeadlessWorkstation::HeadlessWorkstation(const fb::ConnectionSettings& settings) {
    dm.SQLConnection1.settings() = settings;
}

void HeadlessWorkstation::VoltarCorDBEdit() { feedback_.VoltarCorDBEdit({&edits_[0], &edits_[1], &edits_[2], &edits_[3]}); }

}  // namespace quivanel::fixtures
