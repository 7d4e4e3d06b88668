#pragma once
// The report of the suppliers' qualification for the health inspection, as a PDF: headed on every
// page with the pharmacy's name and CNPJ and the day it was made; a summary count by status; each
// supplier, worst first, with its documents (type, number, issue, expiry, status); "P\xE1gina N de M".
#include "data/qualification_list.h"

#include <QString>

#include <vector>

namespace quivanel::window {

// False when the file could not be written.
bool writeQualificationReport(const QString& file, const data::Pharmacy& pharmacy, const data::Date& today,
                              const std::vector<data::QualifiedSupplier>& suppliers);

}  // namespace quivanel::window
