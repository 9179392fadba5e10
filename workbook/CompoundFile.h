// The container of a workbook file: a compound file (structured storage)
// holding one stream named "Workbook".
//
// Promises: the file at fileName is replaced whole or not at all. The
// container is written to a temporary file beside it and renamed into place
// only when every byte is written; on failure db::Error is thrown and the
// temporary file is removed.
#pragma once

#include <QByteArray>
#include <QString>

namespace workbook {

void WriteCompoundFile(const QString &fileName, const QByteArray &workbookStream);

} // namespace workbook
