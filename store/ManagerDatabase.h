// The tables of the manager database System.mdb: systems, users, the
// menu-rights catalogue, the system parameters and the log. The delivered
// store (tools/make_system_mdb) and the test fixtures make them with this
// one routine, so both have the same columns and kinds.
#pragma once

namespace db {
class Connection;
}

// Creates the five tables, empty, in a store that has none of them yet.
void CreateManagerTables(const db::Connection &store);
