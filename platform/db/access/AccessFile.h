// Telling an Access database file from the metadata store's files.
//
// Both are named by the same Jet-form connection text; a file is an Access
// database when bytes 4..19 carry the Jet ("Standard Jet DB") or ACE
// ("Standard ACE DB") signature. Anything else (a SQLCipher store, a missing
// or short file) is not.
#pragma once

#include <QString>

namespace db::access {

bool hasAccessSignature(const QString &path);

} // namespace db::access
