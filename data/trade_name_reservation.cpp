#include "data/trade_name_reservation.h"

#include "data/trade_name_tables.h"

#include "data/save_validation.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/error.h"
#include "platform/firebird/statement.h"
#include "platform/text/casing.h"

#include <cstdint>

namespace quivanel::data {

std::string tradeNameReservationCode(const std::string& tradeName) {
    constexpr std::string_view kSigns = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (unsigned char c : text::upperAscii(tradeName)) hash = (hash ^ c) * 16777619u;
    std::string code = "#";
    for (int i = 0; i < 3; ++i, hash /= kSigns.size()) code += kSigns[hash % kSigns.size()];
    return code;
}

TradeNameReservation::TradeNameReservation(fb::Connection& connection, const std::string& tradeName)
    : transaction_(connection.startTransaction()) {
    try {
        fb::Statement(*transaction_, "insert into FORNECED (CODIGO) values (?)")
            .execute({tradeNameReservationCode(tradeName)});
    } catch (const fb::Error& error) {
        // A database that cannot be reached (or a wait the user cancelled) fails the store. Any
        // other refusal of the row (a supplier stored with that very code, a rule of the suite's
        // own on FORNECED) leaves the name unreserved: the check alone decides, as before.
        if (databaseOutOfReach(error)) throw;
    }
}

bool tradeNameTakenElsewhere(fb::Transaction& transaction, const std::string& code, const std::string& tradeName) {
    fb::Statement statement(transaction,
                            "select CODIGO from FORNECED where " + sameTradeName("NOMEFANTASIA") + " and CODIGO <> ?");
    statement.execute({text::upperAscii(tradeName), code});
    return statement.fetch();
}

}  // namespace quivanel::data
