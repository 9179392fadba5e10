// The stored relations of a master table: its key pairs (RelatingTable)
// and its cascade rules (RelatingUpdate) in the system's metadata store.
//
// Promises:
// - Rows come in the order they were written, which is the order the
//   dialogs listed them; "the first" pair or rule is the first of them.
// - Replacing the rows of a master is all or nothing: the old rows are
//   deleted and the new ones inserted in one transaction, so a store that
//   refuses any statement keeps the rows it had.
// - Values are bound; nothing of a name or a value becomes statement text.
#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

namespace RelationStore {

struct KeyPair {
    qint32 masterField = 0;
    qint32 detailTable = 0;
    qint32 detailField = 0;
    bool autoInsert = false;
};

struct CascadeRule {
    qint32 masterField = 0;
    qint32 detailTable = 0;
    qint32 detailField = 0;
    int updateResult = 0;
    int deleteResult = 0;
};

std::vector<KeyPair> ReadKeyPairs(const QString &dataConnection, qint32 systemNumber, qint32 masterTable);
std::vector<CascadeRule> ReadCascadeRules(const QString &dataConnection, qint32 systemNumber,
                                          qint32 masterTable);

void ReplaceKeyPairs(const QString &dataConnection, qint32 systemNumber, qint32 masterTable,
                     const std::vector<KeyPair> &pairs);
void ReplaceCascadeRules(const QString &dataConnection, qint32 systemNumber, qint32 masterTable,
                         const std::vector<CascadeRule> &rules);

} // namespace RelationStore
