// The entry of the free-table SQL dialect: one FoxPro statement in, the plan
// of what the engine has to do out (FoxPlan.h tells what each plan means and
// what the SQL expects of the connection).
//
// Refuses, with db::Error and a message for the user's error box: a text of
// more than one statement, a syntax error, an unknown function or a wrong
// number of arguments, operand types that clash, and column types a free
// table cannot hold. Names of tables and columns are not checked here; the
// engine finds out when it opens the tables and prepares the SQL.
#pragma once

#include "platform/dbf/FoxPlan.h"

namespace dbf {

FoxPlan planFoxStatement(const QString &statement);

} // namespace dbf
