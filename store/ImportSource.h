// Where the rows of a data import come from: the kinds of outside files the
// import wizard reads, the connection text of each, the tables a source
// offers, and the free-table column type a source column is staged in.
//
// Promises:
// - The connection texts are the fixed forms the readers recognise; the
//   file, folder, user name and password go in through the parser's one
//   quoting rule, so a value holding ";" or a quote names only itself.
// - A staging type counts GBK bytes: a text of n characters (Access and
//   Excel give sizes in characters) needs 2n bytes, a text of n bytes n;
//   above the 254 bytes of a character column a text stages as a memo, so
//   no value is cut. A kind with no staging type gives an empty text.
// - The kinds are Unit_Initialize::SourceKind's numbers.
#pragma once

#include "platform/db/FieldKind.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace ImportSource {

enum Kind : quint8 { Access = 0, FoxPro = 6, Excel = 7, Paradox = 11 };

// The open dialog's file types, in Qt's filter form.
QString fileFilter();
// The kind a file of that name is read as, by its extension (ASCII case
// ignored); none for an extension the wizard does not read.
std::optional<Kind> kindOfFile(const QString &path);

// The connection text of the file (with its full path) for its kind. The
// user name and the password count when they are not blank.
QString connectionText(Kind kind, const QString &file, const QString &userName, const QString &password);

// The tables offered for the file: Access and Excel list their catalogue
// (user tables, sheets) in order; a FoxPro or Paradox file is one table
// named after the file without its extension. db::Error when the source
// cannot be read.
QStringList sourceTables(Kind kind, const QString &connection, const QString &file);

// Whether the kind's text sizes count characters rather than bytes.
bool sizesInCharacters(Kind kind);

// The staging column type of a source column, as a create statement
// writes it (" integer", " Char(20)"...); empty when it has none.
QString stagingType(db::FieldKind kind, int size, bool sizeInCharacters);

} // namespace ImportSource
