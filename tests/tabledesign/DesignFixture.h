// A system for the designer's tests, and readings of what a design left
// behind: the metadata rows of a table as text, the columns and rows of its
// file, and a picture of everything that a refused design must not change.
#pragma once

#include "tests/support/SystemFixture.h"

#include "tabledesign/TableDesign.h"

#include <QString>
#include <QStringList>

class DesignFixture {
public:
    DesignFixture();

    tabledesign::DesignTarget target() const;
    // Each row of the select as its cells joined by "|", null as "null".
    QStringList rows(const QString &sql, const db::Parameters &parameters = {}) const;
    // The file's columns as "name type width,decimals".
    QStringList fileColumns(const QString &table) const;
    // The file's rows, by RowID, as the given columns' texts joined by "|".
    QStringList fileRows(const QString &table, const QStringList &columns) const;
    // The table's TableField rows in FieldOrder as "name width,decimals",
    // and its TableInput rows' field names, in the same order, for
    // comparing with the file.
    QStringList fieldRows(int table) const;
    QStringList inputFields(int table) const;
    // The files of the folder with their contents' digests and every
    // metadata row of the system: what a refused design leaves alone.
    QStringList everything() const;

    SystemFixture system;
};
