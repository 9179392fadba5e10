// Making the metadata store Data.mdb of a new system: the empty keyed file,
// the sixteen metadata tables with no rows, and the indexes that keep every
// metadata lookup to one indexed query.
//
// The five counter columns (TableName.TableNumber, TableField.FieldNumber,
// MemoTableName.MemoTableNumber, MemoTableField.MemoTableFieldNumber,
// Collect.CTableID) give each new row a random, unique, non-zero 32-bit
// number: the store installs that default on every counter column of a
// table it creates, so the tables need nothing further.
#pragma once

#include <QString>

// The function behind the new-system dialog's CreateSystemDatabase. Makes
// "Data.mdb" in the folder, keyed with the password, and creates its tables
// in their fixed order, each statement on its own. A Data.mdb that is
// already there is not replaced: the first statement that fails on it
// raises db::Error, and tables made before it stay.
void CreateSystemDatabase(const QString &systemFolder, const QString &password);
