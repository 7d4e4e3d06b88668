#pragma once
// The one conversion between the database's Windows-1252 bytes and Qt's QString, used only at the
// widgets. Exact both ways: the five codes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) map to the C1 control characters of the same value, as Windows itself does, so every byte
// stored by another program survives a round trip; a character outside Windows-1252 is reported,
// never replaced by "?".
#include <QList>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace quivanel::text {

QString fromCp1252(std::string_view bytes);

// nullopt when some character of the text has no Windows-1252 code.
std::optional<std::string> toCp1252(const QString& text);

// True when the character can be held in Windows-1252.
bool isCp1252(char32_t codePoint);

}  // namespace quivanel::text
