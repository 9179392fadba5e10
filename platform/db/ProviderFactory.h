// Opens the provider that a parsed connection string names.
//
// The Jet form opens an Access file (one with the Jet or ACE signature)
// read-only (access/AccessProvider.h), any other file as the metadata store's
// SQLCipher file; the free-table form opens the folder's free-table engine
// (platform/dbf/FreeTableProvider.h); the Excel driver form opens a
// read-only workbook reader (excel/), the Paradox driver form a read-only
// reader of the folder's tables (paradox/).
#pragma once

#include "platform/db/ConnectionString.h"
#include "platform/db/Provider.h"

#include <memory>

namespace db {

std::shared_ptr<Provider> openProvider(const ConnectionString &connection);

} // namespace db
