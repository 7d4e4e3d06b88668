/*
 * Fills the supplier table with generated rows, completes CNPJ numbers with their check digits and
 * runs the index script. The filling is one transaction, so a failed insert leaves no partial
 * register, while the script runs statement by statement on the connection.
 */
#include "bench/supplier_rows.h"

#include "platform/firebird/connection.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace quivanel::bench {

void fillSuppliers(fb::Connection& connection) {
    fb::Transaction transaction = connection.startTransaction();
    fb::Statement insert(transaction,
                         "insert into FORNECED values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    char code[8];
    for (int i = 1; i <= kSupplierRows; ++i) {
        std::snprintf(code, sizeof code, "%04d", i);
        const std::string n = code;
        // Rows whose number divides by 3 get a NULL, 3333 of the 9999. The street literal is split
        // because the c after \xE1 would otherwise be read as a hex digit.
        insert.execute({n, "DISTRIBUIDORA FARMAC\xCAUTICA LTDA " + n, "Insumos Farma " + n,
                        "Rua das Ac\xE1" "cias, " + std::to_string(100 + i % 900), i % 3 ? fb::Value{"Sala 2"} : fb::Null{},
                        "01310-100", "S\xE3o Paulo", "SP", "(11) 3333-" + n, "(11) 3333-9" + n.substr(1),
                        "contato" + n + "@insumosfarma.com.br", "www.insumosfarma.com.br", "12.345.678/0001-" + n.substr(2),
                        "123.456." + n + ".110", "9876543", std::int64_t{30 + i % 60}});
    }
    transaction.commit();
}

std::string withCheckDigits(std::string twelve) {
    for (int round = 0; round < 2; ++round) {
        int sum = 0, weight = 2;
        // Weights run 2 to 9 from the right and start over. For 112223330001 the sum is 102, rest
        // 3, digit 8; the second round includes that 8, sums to 120, rest 10, digit 1.
        for (auto it = twelve.rbegin(); it != twelve.rend(); ++it) {
            sum += (*it - '0') * weight;
            weight = weight == 9 ? 2 : weight + 1;
        }
        const int rest = sum % 11;
        twelve += static_cast<char>('0' + (rest < 2 ? 0 : 11 - rest));
    }
    return twelve;
}

void createIndexes(fb::Connection& connection) {
    std::ifstream in(QUIVANEL_INDEXES_SQL);
    if (!in) throw std::runtime_error(std::string("cannot read ") + QUIVANEL_INDEXES_SQL);
    std::stringstream whole;
    whole << in.rdbuf();
    std::string sql = whole.str();
    // Comments go first, since a semicolon inside one would split a statement.
    for (std::size_t open; (open = sql.find("/*")) != std::string::npos;)
        sql.erase(open, sql.find("*/", open) + 2 - open);
    std::stringstream statements(sql);
    for (std::string statement; std::getline(statements, statement, ';');) {
        if (statement.find_first_not_of(" \t\r\n") == std::string::npos) continue;
        // Each statement is committed by itself, so the script's own COMMIT is dropped.
        if (statement.find("COMMIT") != std::string::npos) continue;
        connection.executeDirect(statement);
    }
}

}  // namespace quivanel::bench
