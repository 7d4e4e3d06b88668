#pragma once
// A scanned document handed to the desktop's viewer: written to a folder of this program's own
// (0700, removed when the program ends) as a file only its account may read (0600).
#include <QString>

#include <string>

namespace quivanel::window {

// The path of the copy of `bytes` under `fileName` (its folder part ignored); empty when it could
// not be written.
QString privateCopy(const std::string& bytes, const QString& fileName);

}  // namespace quivanel::window
