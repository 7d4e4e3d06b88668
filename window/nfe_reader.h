#pragma once
// Reads the issuer block of an NF-e (layout 4.00: nfeProc holding NFe, or NFe alone, in the
// namespace of the Portal da Nota Fiscal Eletrônica) with Qt's XML stream reader. A file larger
// than 5 MB, one with a document type declaration or entities, one that is not well-formed, not
// an NF-e or without an issuer CNPJ gives one message naming the file and what is wrong. The
// invoice's signature is not checked: the data go through the register's own checks anyway.
#include "window/rules/nfe_supplier.h"

#include <QString>

#include <optional>
#include <string>

namespace quivanel::window {

inline constexpr qint64 kNfeMaxFileBytes = 5 * 1024 * 1024;

struct NfeReading {
    std::optional<NfeIssuer> issuer;
    std::string problem;  // Windows-1252, the user's message when there is no issuer
};

NfeReading readNfe(const QString& file);

// The file as the messages name it: its name, letters Windows-1252 cannot hold as "?".
std::string nfeFileShown(const QString& file);

}  // namespace quivanel::window
