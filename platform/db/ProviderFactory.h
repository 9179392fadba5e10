// Opens the provider that a parsed connection string names.
//
// The metadata store (Jet form) opens a SQLCipher file; the free-table form
// has no provider yet and raises db::Error.
#pragma once

#include "platform/db/ConnectionString.h"
#include "platform/db/Provider.h"

#include <memory>

namespace db {

std::shared_ptr<Provider> openProvider(const ConnectionString &connection);

} // namespace db
