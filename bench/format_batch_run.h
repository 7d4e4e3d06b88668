#pragma once
// "Formatar Nomes" timed through the real window, and its floor: the batch's own database work
// done directly on a connection.
#include "platform/firebird/connection.h"
#include "tests/support/recording_message_service.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quivanel::bench {

// A supplier as the batch finds it: the corporate name as stored, the trade name as the batch
// stores it, and the trade name it had before when the batch changes it (empty when not).
struct BatchSupplier {
    std::string code, nome, nomeFantasia, cnpj, tradeNameBefore;
};

// Seconds of the batch: the window started on `settings` (its configuration files in `folder`)
// and signed in, then "Formatar Nomes" clicked. Throws unless it ended with "Pronto" alone.
double secondsOfTheBatch(const std::filesystem::path& folder, const fb::ConnectionSettings& settings,
                         widgets::RecordingMessageService& messages);

// Seconds of what the database must do for the batch anyway, without record set or window: per
// supplier a savepoint, the CNPJ and trade-name checks, the update of the two names and, for a
// changed trade name, the update of the rows of the five tables that carry the old one, in
// transactions of the batch's bound. Every statement whose text does not change is prepared once
// a transaction.
double secondsOfTheFloor(const fb::ConnectionSettings& settings, const std::vector<BatchSupplier>& suppliers);

}  // namespace quivanel::bench
