// The condition record and its working copy; see ConditionRecord.h.
#include "inputcond/ConditionRecord.h"

#include "inputcond/ConstModule.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/text/AsciiCase.h"
#include "store/ConditionSwitchOff.h"

#include <QSet>

namespace inputcond {
namespace {

// Made anew for each use, so it follows whatever DataConn is at that moment.
db::Connection store() { return db::Connection(ConstModule::DataConn); }

// Row returns references, so the value for a missing column needs an object that outlives the
// call.
const db::Value null;

// One row's values by column name.
class Row {
public:
    // Only a reference is kept: the result must outlive the Row and must contain at least one row,
    // because lookups read the first one without a test. Load checks for an empty result before it
    // builds a Row.
    explicit Row(const db::ResultSet &result) : result(result) {}
    const db::Value &operator[](const char *column) const
    {
        // The comparison ignores case, so the mixed spellings of the column names here need not
        // match the database exactly. A column that is not in the result reads as null.
        for (std::size_t i = 0; i < result.fields.size(); ++i)
            if (result.fields[i].name.compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
                return result.rows.front()[i];
        return null;
    }
    bool flag(const char *column) const { return (*this)[column].toBool(); }
    // Rounds to the nearest whole number instead of cutting off, so a stored 2.6 reads as 3.
    int number(const char *column) const { return qRound((*this)[column].toDouble()); }
    QString text(const char *column) const { return (*this)[column].toString(); }

private:
    const db::ResultSet &result;
};

// Translates a row into settings, column by column. The Step functions below are its counterpart
// for writing, so a column added here needs a matching assignment there.
ConditionSettings settingsOf(const Row &row)
{
    ConditionSettings settings;
    auto &numbering = settings.numbering;
    numbering.on = row.flag("IsAutoNo");
    numbering.step = row.number("AutoInc");
    numbering.first = row.number("StartAutoNo");
    numbering.insertZero = row.flag("InsertZero");
    numbering.twoParts = row.flag("IsTwoPartNo");
    numbering.restart = row.flag("BeforeChange");
    numbering.firstPartLength = row.number("BeforeAutoNo");
    auto &enumeration = settings.enumeration;
    enumeration.on = row.flag("IsEnum");
    // IsEnumTable wins if both flags are set, and a row with neither counts as a list.
    enumeration.source = row.flag("IsEnumTable")       ? EnumerationSource::Table
                         : row.flag("IsEnumMemoTable") ? EnumerationSource::FieldTable
                                                       : EnumerationSource::List;
    enumeration.list = SplitList(row.text("EnumValue"));
    enumeration.table = row.number("EnumTableID");
    enumeration.field = row.number("EnumFieldID");
    enumeration.fieldTable = row.number("ENumMemoTableNumber");
    enumeration.subField = row.number("EnumMemoTableFieldNumber");
    enumeration.condition = row.text("EnumMemoTableCondition");
    auto &autoInsert = settings.autoInsert;
    autoInsert.on = row.flag("IsAutoInput");
    autoInsert.table = row.number("AISTableID");
    autoInsert.field = row.number("AISFieldID");
    // Any value other than zero counts as set; autoInsertStep writes -1 for it.
    autoInsert.noDuplicates = row.number("AICondition") != 0;
    auto &fill = settings.fill;
    fill.on = row.flag("IsFill");
    fill.fromOtherTable = row.flag("IsFillOther");
    fill.otherTable = row.number("OtherTableID");
    fill.fillField = row.number("FillFieldID");
    fill.currentRelation = row.number("SRelationFieldID");
    fill.otherRelation = row.number("TRelationFieldID");
    fill.relationField = row.number("RelationFieldID");
    // Range, match and lock are filled by position, so the order of the values must follow the
    // order of the members.
    settings.range = {row.flag("IsRange"), row.number("MinValue"), row.number("MaxValue")};
    settings.match = {row.flag("IsMatch"), row.number("MatchTID"), row.number("MatchRFID"), row.number("MatchFID"),
                      row.number("ReplaceF")};
    settings.lock = {row.flag("DMRecord"), row.text("DMCondi"), row.text("DMValue")};
    settings.denyShow = row.flag("DenyShow");
    settings.denyReadWrite = row.flag("DenyReadWrite");
    settings.denyRepeat = row.flag("DenyRepeat");
    return settings;
}

// Assignments of columns to bound values, collected in order.
class Assignments {
public:
    // Adds one placeholder and one value together. The values are bound by position, so this
    // pairing is what keeps each value with its column.
    Assignments &set(const char *column, const db::Value &value)
    {
        texts << QStringLiteral("[%1] = ?").arg(QLatin1String(column));
        values.add(value);
        return *this;
    }
    // Null is written into the text itself and adds no value, so the placeholders added before and
    // after still line up with their values.
    Assignments &setNull(const QStringList &columns)
    {
        for (const QString &column : columns)
            texts << QStringLiteral("[%1] = Null").arg(column);
        return *this;
    }
    // Adds text without any value, so the assignments taken from ConditionSwitchOff must not
    // contain placeholders.
    Assignments &switchOff(const ConditionSwitchOff::Columns &columns)
    {
        texts << ConditionSwitchOff::Assignments(columns);
        return *this;
    }

    // The placeholders in texts, read in order, must equal the entries of values in number and
    // order; update relies on this when it adds the row's keys.
    QStringList texts;
    db::Parameters values;
};

const QStringList numberingParameters = {QStringLiteral("AutoInc"),     QStringLiteral("StartAutoNo"),
                                         QStringLiteral("InsertZero"),  QStringLiteral("IsTwoPartNo"),
                                         QStringLiteral("BeforeChange"), QStringLiteral("BeforeAutoNo")};

// Builds the numbering columns. When numbering is off, its parameters are set to Null so that no
// old step or start number remains in the row.
Assignments numberingStep(const ConditionSettings::Numbering &numbering)
{
    Assignments step;
    step.set("IsAutoNo", numbering.on);
    // set and setNull return a reference to step, and returning that reference would copy it;
    // std::move makes it a move.
    if (!numbering.on)
        return std::move(step.setNull(numberingParameters));
    step.set("AutoInc", numbering.step).set("StartAutoNo", numbering.first).set("InsertZero", numbering.insertZero);
    step.set("IsTwoPartNo", numbering.twoParts).set("BeforeChange", numbering.restart);
    return std::move(step.set("BeforeAutoNo", numbering.firstPartLength));
}

// Writes the source flags and then only the columns of the chosen source. Columns of the other
// sources keep what they had, and the flags tell which ones count.
Assignments enumerationStep(const ConditionSettings::Enumeration &enumeration)
{
    Assignments step;
    step.set("IsEnum", enumeration.on);
    if (!enumeration.on) {
        // Switching off clears all three sources at once, whichever was in use, together with
        // their flags.
        step.set("IsENumString", false).switchOff(ConditionSwitchOff::EnumerationFromTable());
        step.setNull({QStringLiteral("EnumValue"), QStringLiteral("EnumMemoTableFieldNumber"),
                      QStringLiteral("EnumMemoTableCondition")});
        return std::move(step.set("IsEnumMemoTable", false));
    }
    // Exactly one of the three becomes true; for a field table they are written as false, false,
    // true.
    step.set("IsENumString", enumeration.source == EnumerationSource::List)
        .set("IsEnumTable", enumeration.source == EnumerationSource::Table)
        .set("IsEnumMemoTable", enumeration.source == EnumerationSource::FieldTable);
    switch (enumeration.source) {
    case EnumerationSource::List: {
        const QString joined = JoinedList(enumeration.list);
        // An empty list is stored as Null instead of an empty string; the values A and B are
        // stored as "A|B".
        step.set("EnumValue", joined.isEmpty() ? db::Value() : db::Value(joined));
        break;
    }
    case EnumerationSource::Table:
        step.set("EnumFieldID", enumeration.field).set("EnumTableID", enumeration.table);
        break;
    case EnumerationSource::FieldTable:
        step.set("ENumMemoTableNumber", enumeration.fieldTable).set("EnumMemoTableFieldNumber", enumeration.subField);
        step.set("EnumMemoTableCondition", enumeration.condition);
        break;
    }
    return step;
}

// AICondition is written whether the condition is on or off, while the source table and field are
// stored only when it is on.
Assignments autoInsertStep(const ConditionSettings::AutoInsert &autoInsert)
{
    Assignments step;
    step.set("IsAutoInput", autoInsert.on);
    if (autoInsert.on)
        step.set("AISTableID", autoInsert.table).set("AISFieldID", autoInsert.field);
    else
        step.switchOff(ConditionSwitchOff::AutoInsertSource());
    return std::move(step.set("AICondition", autoInsert.noDuplicates ? -1 : 0));
}

// Stores either the four columns of the other-table relation or the single relation field, as
// IsFillOther says. The columns of the kind not chosen are left as they were; switching off clears
// both kinds.
Assignments fillStep(const ConditionSettings::Fill &fill)
{
    Assignments step;
    step.set("IsFill", fill.on);
    if (!fill.on)
        return std::move(step.switchOff(ConditionSwitchOff::FillFromOtherTable()).setNull({QStringLiteral("RelationFieldID")}));
    step.set("IsFillOther", fill.fromOtherTable);
    if (fill.fromOtherTable)
        step.set("OtherTableID", fill.otherTable).set("FillFieldID", fill.fillField)
            .set("SRelationFieldID", fill.currentRelation).set("TRelationFieldID", fill.otherRelation);
    else
        step.set("RelationFieldID", fill.relationField);
    return step;
}

// The limits are cleared when the condition is off, so a minimum of 0 can be told from no limit at
// all.
Assignments rangeStep(const ConditionSettings::Range &range)
{
    Assignments step;
    step.set("IsRange", range.on);
    if (range.on)
        return std::move(step.set("MinValue", range.minimum).set("MaxValue", range.maximum));
    return std::move(step.setNull({QStringLiteral("MinValue"), QStringLiteral("MaxValue")}));
}

// With the match off, its columns are cleared through the shared switch-off list.
Assignments matchStep(const ConditionSettings::Match &match)
{
    Assignments step;
    step.set("IsMatch", match.on);
    if (!match.on)
        return std::move(step.switchOff(ConditionSwitchOff::Match()));
    step.set("MatchTID", match.table).set("MatchRFID", match.relationField).set("MatchFID", match.matchField);
    return std::move(step.set("ReplaceF", match.replaceMode));
}

// The value is stored as text for every kind of member, so yes/no members keep the text of their
// list entry.
Assignments lockStep(const ConditionSettings::Lock &lock)
{
    Assignments step;
    step.set("DMRecord", lock.on);
    if (lock.on)
        return std::move(step.set("DMCondi", lock.condition).set("DMValue", lock.value));
    return std::move(step.setNull({QStringLiteral("DMCondi"), QStringLiteral("DMValue")}));
}

// The deny flags depend on no condition, so they are written every time.
Assignments flagsStep(const ConditionSettings &settings)
{
    Assignments step;
    step.set("DenyShow", settings.denyShow).set("DenyReadWrite", settings.denyReadWrite);
    return std::move(step.set("DenyRepeat", settings.denyRepeat));
}

} // namespace

// The separator is not escaped, so a value that itself contains "|" comes back from SplitList as
// two values.
QString JoinedList(const QStringList &values) { return values.join(u'|'); }

QStringList SplitList(const QString &stored)
{
    // Splitting an empty string would give a list with one empty value, not an empty list.
    if (stored.isEmpty())
        return {};
    QStringList values = stored.split(u'|');
    // Drops one empty entry after a closing separator, so "A|B|" gives A and B, the same as "A|B".
    // Empty entries in the middle are kept.
    if (values.last().isEmpty())
        values.removeLast();
    return values;
}

// The table names are put into the statements as text, because a placeholder can stand for a value
// but not for a table. They come from the two factory functions below.
WorkingCopy::WorkingCopy(QString stored, QString working, bool subFields)
    : stored(std::move(stored)), working(std::move(working)), subFields(subFields)
{
}

WorkingCopy WorkingCopy::OfTableFields()
{
    return WorkingCopy(QStringLiteral("TableInput"), QStringLiteral("TableInputCur"), false);
}

WorkingCopy WorkingCopy::OfSubFields()
{
    return WorkingCopy(QStringLiteral("MemoTableInput"), QStringLiteral("MemoTableInputCur"), true);
}

// Replaces the working rows of the current table with its stored rows, then adds a bare row for
// each member that has none. Write depends on these rows because it only updates.
void WorkingCopy::CopyIn() const
{
    using namespace ConstModule;
    const db::Connection data = store();
    const db::Parameters table{SystemNumber, TableNumber};
    // Removes rows left over from an earlier session that was cancelled; otherwise they would mix
    // with the fresh copies.
    data.execute(QStringLiteral("delete from [%1] where [SystemNumber] = ? and [TableNumber] = ?").arg(working), table);
    // select * carries the columns over as they are, so the stored and working tables must have
    // the same layout. Save relies on the same thing in the other direction.
    data.execute(QStringLiteral("insert into [%1] select * from [%2] where [SystemNumber] = ? and [TableNumber] = ?")
                     .arg(working, stored),
                 table);
    // The members of the table and the key columns of their rows.
    const QString members =
        subFields ? QStringLiteral("select f.[FieldNumber], f.[MemoTableFieldNumber], n.[MemoTableNumber] from "
                                   "[MemoTableField] f, [MemoTableName] n where f.[SystemNumber] = ? and "
                                   "f.[TableNumber] = ? and n.[SystemNumber] = f.[SystemNumber] and "
                                   "n.[TableNumber] = f.[TableNumber] and n.[FieldNumber] = f.[FieldNumber]")
                  : QStringLiteral("select [FieldNumber] from [TableField] where [SystemNumber] = ? and [TableNumber] = ?");
    // Table fields have no sub-field, so a constant 0 fills the second column and both kinds can
    // be compared as pairs of field and sub-field.
    const QString present = subFields ? QStringLiteral("select [FieldNumber], [MemoTableFieldNumber] from [%1] where "
                                                       "[SystemNumber] = ? and [TableNumber] = ?")
                                      : QStringLiteral("select [FieldNumber], 0 from [%1] where [SystemNumber] = ? and "
                                                       "[TableNumber] = ?");
    QSet<QPair<int, int>> have;
    for (const std::vector<db::Value> &row : data.query(present.arg(working), table).rows)
        have.insert({row.at(0).toInt(), row.at(1).toInt()});
    for (const std::vector<db::Value> &row : data.query(members, table).rows) {
        const int field = row.at(0).toInt();
        const int subField = subFields ? row.at(1).toInt() : 0;
        // With members 1, 2 and 3 and stored rows for 1 and 3, only member 2 gets a new row.
        if (have.contains({field, subField}))
            continue;
        // Only the key columns are given, so the conditions of a new row start with the defaults
        // of the table.
        if (subFields)
            data.execute(QStringLiteral("insert into [%1] ([SystemNumber], [TableNumber], [FieldNumber], "
                                        "[MemoTableNumber], [MemoTableFieldNumber]) values (?, ?, ?, ?, ?)")
                             .arg(working),
                         {SystemNumber, TableNumber, field, row.at(2), subField});
        else
            data.execute(QStringLiteral("insert into [%1] ([SystemNumber], [TableNumber], [FieldNumber]) "
                                        "values (?, ?, ?)")
                             .arg(working),
                         {SystemNumber, TableNumber, field});
    }
}

// Appends the key values to those already in the list and returns the matching where clause. The
// placeholders of the clause must come last in the statement, as they do in update.
QString WorkingCopy::memberRow(int member, db::Parameters &values) const
{
    values.add(ConstModule::SystemNumber).add(ConstModule::TableNumber);
    if (!subFields) {
        values.add(member);
        return QStringLiteral(" where [SystemNumber] = ? and [TableNumber] = ? and [FieldNumber] = ?");
    }
    // For sub-fields the member is the sub-field's number, and the field it belongs to comes from
    // ConstModule::FieldNumber, which must be set before a row is loaded or written.
    values.add(ConstModule::FieldNumber).add(member);
    return QStringLiteral(" where [SystemNumber] = ? and [TableNumber] = ? and [FieldNumber] = ? and "
                          "[MemoTableFieldNumber] = ?");
}

// Returns nothing when the member has no working row, which the dialog treats as no conditions
// stored.
std::optional<ConditionSettings> WorkingCopy::Load(int member) const
{
    db::Parameters values;
    const QString where = memberRow(member, values);
    const db::ResultSet result = store().query(QStringLiteral("select * from [%1]").arg(working) + where, values);
    if (result.rows.empty())
        return std::nullopt;
    return settingsOf(Row(result));
}

// The values are taken as a copy so that the row's keys can be added after the assigned values, in
// the order of the placeholders. If no row matches, nothing is changed and none is inserted.
void WorkingCopy::update(int member, const QStringList &assignments, db::Parameters values) const
{
    const QString where = memberRow(member, values);
    store().execute(QStringLiteral("update [%1] set ").arg(working) + assignments.join(QStringLiteral(", ")) + where,
                    values);
}

// Runs one update per group of columns, each with its own values. The list of steps lives until
// the loop ends, so the references into it stay valid.
void WorkingCopy::Write(int member, const ConditionSettings &settings) const
{
    for (const Assignments &step :
         {numberingStep(settings.numbering), enumerationStep(settings.enumeration), autoInsertStep(settings.autoInsert),
          fillStep(settings.fill), rangeStep(settings.range), matchStep(settings.match), lockStep(settings.lock),
          flagsStep(settings)})
        update(member, step.texts, step.values);
}

// Replaces the stored rows of the current table with the working rows. Rows of other tables and
// systems are not touched.
void WorkingCopy::Save() const
{
    using namespace ConstModule;
    const db::Connection data = store();
    const db::Parameters table{SystemNumber, TableNumber};
    // The delete and the insert belong to one transaction, opened before the delete, so that the
    // old rows do not go away for good unless the new ones are in place.
    db::Transaction replacing(data);
    data.execute(QStringLiteral("delete from [%1] where [SystemNumber] = ? and [TableNumber] = ?").arg(stored), table);
    data.execute(QStringLiteral("insert into [%1] select * from [%2] where [SystemNumber] = ? and [TableNumber] = ?")
                     .arg(stored, working),
                 table);
    replacing.commit();
}

// Both names are lowered before the comparison, so the case in which the database reports its
// tables does not matter.
bool WorkingCopy::HasWorkingTable() const
{
    const QString name = text::asciiLower(working);
    for (const QString &table : store().tables())
        if (text::asciiLower(table) == name)
            return true;
    return false;
}

// Counts the other fields of the table whose match is on, as last written to the working table.
// The member is left out by FieldNumber, so it has to be a table field's number, not a
// sub-field's.
int WorkingCopy::OtherMatches(int member) const
{
    using namespace ConstModule;
    // A count without grouping gives one row even when nothing matches, so reading the first value
    // needs no test for an empty result.
    return store()
        .query(QStringLiteral("select count(*) from [%1] where [SystemNumber] = ? and [TableNumber] = ? and "
                              "[IsMatch] = True and [FieldNumber] <> ?")
                   .arg(working),
               {SystemNumber, TableNumber, member})
        .rows.at(0)
        .at(0)
        .toInt();
}

} // namespace inputcond
