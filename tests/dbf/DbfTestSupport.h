// Fixtures of the free-table tests: a table with a column of every type
// that this layer writes, rows for it, reading a whole table back, and
// running Debian's python3-dbf as the independent reader and writer.
#pragma once

#include "platform/db/Value.h"
#include "platform/dbf/DbfSchema.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <ostream>
#include <vector>

namespace dbftest {

using Row = std::vector<db::Value>;

// The nullable columns come first: python3-dbf gives null bit k to field k,
// FoxPro gives the bits to the nullable columns in order, and the two agree
// only for leading nullable columns (see the report of the interop tests).
std::vector<dbf::Column> everyTypeColumns();
std::vector<Row> everyTypeRows();

// Every record's values in order, through a cursor.
std::vector<Row> readAll(const QString &tablePath);
std::vector<bool> deletedFlags(const QString &tablePath);

QByteArray fileBytes(const QString &path);
void writeFileBytes(const QString &path, const QByteArray &bytes);

// Runs a python3-dbf script with arguments; nullopt when Debian's python3
// or its dbf module is missing. A script that fails fails the test.
std::optional<QByteArray> runPythonDbf(const QString &script, const QStringList &arguments);

} // namespace dbftest

// Readable values in failure messages.
void PrintTo(const QVariant &value, std::ostream *out);
