#include "bench/supplier_rows.h"

#include "platform/firebird/connection.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"

#include <cstdint>
#include <cstdio>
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
        insert.execute({n, "DISTRIBUIDORA FARMAC\xCAUTICA LTDA " + n, "Insumos Farma " + n,
                        "Rua das Ac\xE1" "cias, " + std::to_string(100 + i % 900), i % 3 ? fb::Value{"Sala 2"} : fb::Null{},
                        "01310-100", "S\xE3o Paulo", "SP", "(11) 3333-" + n, "(11) 3333-9" + n.substr(1),
                        "contato" + n + "@insumosfarma.com.br", "www.insumosfarma.com.br", "12.345.678/0001-" + n.substr(2),
                        "123.456.789.110", "9876543", std::int64_t{30 + i % 60}});
    }
    transaction.commit();
}

}  // namespace quivanel::bench
