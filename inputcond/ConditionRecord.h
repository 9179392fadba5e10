// The input conditions of one field or sub-field as the dialogs edit them,
// and the working copy they edit them in.
//
// A field's conditions are one row of TableInput; a sub-field's one row of
// MemoTableInput, keyed by the field-table column too. A dialog never
// edits those rows: it copies them into the working tables TableInputCur
// and MemoTableInputCur (same columns, same order), edits the working rows
// and copies them back on save.
//
// Promises:
// - Copy-in replaces only the current system's and table's working rows,
//   so two dialogs on one store no longer take each other's rows, and adds
//   a key-only working row for each field or sub-field that has no stored
//   row, so whatever the user sets there is stored.
// - Writing a member's row is the sequence of one update per condition,
//   each condition switched off writing Null into its parameter columns;
//   values are bound. A member without a working row changes nothing.
// - Save replaces the stored rows of the table by the working rows in one
//   transaction: a failure leaves the stored rows as they were.
#pragma once

#include "platform/db/Parameters.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace inputcond {

enum class EnumerationSource { List, Table, FieldTable };

struct ConditionSettings {
    struct Numbering {
        bool on = false;
        int step = 1;
        int first = 0;
        bool insertZero = true;
        bool twoParts = false;
        bool restart = false;
        int firstPartLength = 1;
    } numbering;
    struct Enumeration {
        bool on = false;
        EnumerationSource source = EnumerationSource::List;
        QStringList list;
        int table = 0;
        int field = 0;
        int fieldTable = 0;
        int subField = 0;
        QString condition; // stored form
    } enumeration;
    struct AutoInsert {
        bool on = false;
        int table = 0;
        int field = 0;
        bool noDuplicates = false;
    } autoInsert;
    struct Fill {
        bool on = false;
        bool fromOtherTable = false;
        int otherTable = 0;
        int fillField = 0;       // in the other table
        int currentRelation = 0; // in the current table
        int otherRelation = 0;   // in the other table
        int relationField = 0;   // own-table mode, in the current table
    } fill;
    struct Range {
        bool on = false;
        int minimum = 0;
        int maximum = 0;
    } range;
    struct Match {
        bool on = false;
        int table = 0;
        int relationField = 0;
        int matchField = 0;
        int replaceMode = 0;
    } match;
    struct Lock {
        bool on = false;
        QString condition;
        QString value;
    } lock;
    bool denyShow = false;
    bool denyReadWrite = false;
    bool denyRepeat = false;
};

// The list's values in the stored text: "|" between two values; an empty
// list is Null. Reading takes both that form and a "|" after every value.
QString JoinedList(const QStringList &values);
QStringList SplitList(const QString &stored);

class WorkingCopy {
public:
    // The fields of the current data table (ConstModule).
    static WorkingCopy OfTableFields();
    // The sub-fields of the current data table's field tables; the member
    // key is MemoTableFieldNumber under ConstModule::FieldNumber.
    static WorkingCopy OfSubFields();

    void CopyIn() const;
    // The member's working row, every condition as stored.
    std::optional<ConditionSettings> Load(int member) const;
    void Write(int member, const ConditionSettings &settings) const;
    void Save() const;
    // Whether the metadata store has the working table (by lower-case name).
    bool HasWorkingTable() const;
    // The working rows of the table with a match on, other than the field's
    // (table fields).
    int OtherMatches(int member) const;

private:
    WorkingCopy(QString stored, QString working, bool subFields);
    // The condition selecting the member's row; its values are appended.
    QString memberRow(int member, db::Parameters &values) const;
    // One update of the member's row; the assignments' values come first.
    void update(int member, const QStringList &assignments, db::Parameters values) const;

    QString stored;
    QString working;
    bool subFields;
};

} // namespace inputcond
