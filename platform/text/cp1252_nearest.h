#pragma once
// Text from outside the suite (an invoice's XML) into the register's Windows-1252: through the
// one codec, with every character that has no Windows-1252 form written as its letter without
// the accent where that letter has one (ő, ŝ, ǎ), otherwise as "?".
#include <QString>

#include <string>

namespace quivanel::text {

struct NearestCp1252 {
    std::string bytes;
    bool replaced = false;  // some character was written as its plain letter or "?"
};

NearestCp1252 toCp1252Nearest(const QString& text);

}  // namespace quivanel::text
