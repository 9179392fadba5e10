// Where a report could be kept inside a database record instead of a file:
// the report's name, the field whose value finds the record and the blob
// field that would hold the report's bytes.
//
// Every sheet owns one, created empty. Nothing in the program fills it yet:
// reports live in .rcf files, so an empty descriptor means "no record".
// The field references belong to their data set, never to the descriptor.
#pragma once

#include <QString>

namespace db {
class Field;
}

class TRCReportFileBlob {
public:
    QString ReportName;
    db::Field *NameField = nullptr;
    db::Field *BlobField = nullptr;
};
