// The test system's rows; see MetadataFixture.h.
#include "MetadataFixture.h"

#include "store/ProgramSettings.h"
#include "store/SystemDatabase.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QDir>

#include <stdexcept>

namespace {

// "[column] = ?, ..." of an update, each value added to the parameters.
QString assignments(const std::vector<std::pair<QString, db::Value>> &values, db::Parameters &parameters)
{
    // Each pair gives one piece of text and one parameter in the same order, so the marks and the
    // values stay in step. For {IsMatch, true} and {MatchTID, 3} the result is "[IsMatch] = ?,
    // [MatchTID] = ?" with true and 3 appended. An empty list gives an empty text, so an update
    // built from it needs at least one pair.
    QStringList settings;
    for (const auto &[column, value] : values) {
        settings << u'[' + column + QStringLiteral("] = ?");
        parameters.add(value);
    }
    return settings.join(QStringLiteral(", "));
}

// A counter left out when the caller gave 0.
db::Value counterValue(int number) { return number == 0 ? db::Value() : db::Value(number); }

} // namespace

// With an empty name the temporary folder itself is the system folder, and Data.mdb lies directly
// in it.
MetadataFixture::MetadataFixture() : MetadataFixture(QString()) {}

// A throw at any step here leaves no half-made fixture: the members already built are destroyed,
// and QTemporaryDir removes its folder with them.
MetadataFixture::MetadataFixture(const QString &systemFolderName)
{
    // QTemporaryDir does not throw when it cannot make its folder; it only reports this through
    // isValid(), so the check has to come before its path is used.
    if (!directory.isValid())
        throw std::runtime_error("no temporary folder");
    systemFolder = directory.path();
    if (!systemFolderName.isEmpty()) {
        // mkdir makes a single level and returns false when the folder cannot be made, so the name
        // must be a plain folder name, not a nested path.
        if (!QDir(systemFolder).mkdir(systemFolderName))
            throw std::runtime_error("no system folder");
        systemFolder = QDir(systemFolder).filePath(systemFolderName);
    }
    const QString password = ProgramSettings::defaultDatabasePassword();
    // The database is made before anyone can open it through connection(), and with the same
    // password that goes into the connection string below.
    CreateSystemDatabase(systemFolder, password);
    connectionText = TIM().BuildJetConnectionString(systemFolder, QStringLiteral("Data.mdb"), password);
}

// Columns and values are parallel lists. Every value is bound as a parameter, while table and
// column names go into the statement as text in brackets, so names must come from the test itself.
// Each call opens its own connection, and the other helpers that add rows all end up here.
db::Value MetadataFixture::insert(const QString &table, const QStringList &columns,
                                  const std::vector<db::Value> &values, const QString &counter)
{
    QStringList quoted;
    QStringList marks;
    db::Parameters parameters;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        quoted << u'[' + columns[i] + u']';
        marks << QStringLiteral("?");
        // at() throws std::out_of_range when there are fewer values than columns, before anything
        // is sent to the store. Surplus values are ignored.
        parameters.add(values.at(i));
    }
    const db::Connection store = connection();
    store.execute(QStringLiteral("insert into [%1] (%2) values (%3)")
                      .arg(table, quoted.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                  parameters);
    // Without a counter name nothing is read back and the result is a null value, which the
    // helpers returning void discard.
    if (counter.isEmpty())
        return {};
    // The row with the highest _rowid_ is taken as the one just inserted, so the number is read
    // from the store and not worked out here. The same query serves a number the store chose and
    // one the caller gave.
    const db::ResultSet last =
        store.query(QStringLiteral("select top 1 [%1] from [%2] order by _rowid_ desc").arg(counter, table));
    return last.rows.at(0).at(0);
}

// A number of 0 is bound as null, so the store's counter fills TableNumber; with 12 the row is
// stored as 12. Either way the result is what the store holds after the insert.
int MetadataFixture::addTable(const QString &name, int number)
{
    return insert(QStringLiteral("TableName"), {QStringLiteral("SystemNumber"), QStringLiteral("TableNumber"),
                                                 QStringLiteral("TableName")},
                  {systemNumber, counterValue(number), name}, QStringLiteral("TableNumber"))
        .toInt();
}

// Only the field number goes through counterValue. A width of 0 is stored as a real 0, not as
// null.
int MetadataFixture::addField(int table, const QString &name, int number, int width)
{
    return insert(QStringLiteral("TableField"),
                  {QStringLiteral("SystemNumber"), QStringLiteral("TableNumber"), QStringLiteral("FieldNumber"),
                   QStringLiteral("Field_Name"), QStringLiteral("Field_width")},
                  {systemNumber, table, counterValue(number), name, width}, QStringLiteral("FieldNumber"))
        .toInt();
}

// The row is keyed by system, table and field as well as its own number, so `table` and `field`
// should be numbers that addTable and addField returned.
int MetadataFixture::addMemoTable(int table, int field, const QString &name, int number)
{
    return insert(QStringLiteral("MemoTableName"),
                  {QStringLiteral("SystemNumber"), QStringLiteral("TableNumber"), QStringLiteral("FieldNumber"),
                   QStringLiteral("MemoTableNumber"), QStringLiteral("MemoTableName")},
                  {systemNumber, table, field, counterValue(number), name}, QStringLiteral("MemoTableNumber"))
        .toInt();
}

// This is the deepest key of the helpers: system, table, field, field table and sub-field.
// setSubFieldInput looks a sub-field's input row up by the same five numbers.
int MetadataFixture::addMemoField(int table, int field, int memoTable, const QString &name, int number)
{
    return insert(QStringLiteral("MemoTableField"),
                  {QStringLiteral("SystemNumber"), QStringLiteral("TableNumber"), QStringLiteral("FieldNumber"),
                   QStringLiteral("MemoTableNumber"), QStringLiteral("MemoTableFieldNumber"),
                   QStringLiteral("MemoTableFieldName")},
                  {systemNumber, table, field, memoTable, counterValue(number), name},
                  QStringLiteral("MemoTableFieldNumber"))
        .toInt();
}

// TableNumber takes the source table's number here; the new row's own number is CTableID, and that
// is what comes back.
int MetadataFixture::addCollect(int sourceTable, const QString &name, int number)
{
    return insert(QStringLiteral("Collect"),
                  {QStringLiteral("SystemNumber"), QStringLiteral("TableNumber"), QStringLiteral("CTableID"),
                   QStringLiteral("CollectTableName")},
                  {systemNumber, sourceTable, counterValue(number), name}, QStringLiteral("CTableID"))
        .toInt();
}

// No counter is named, so there is nothing to return. The direction matters: the first number is
// stored as master, the second as detail.
void MetadataFixture::addRelation(int masterTable, int detailTable, bool autoInsert)
{
    insert(QStringLiteral("RelatingTable"),
           {QStringLiteral("SystemNumber"), QStringLiteral("MasterTableID"), QStringLiteral("DetailTableID"),
            QStringLiteral("AutoInsert")},
           {systemNumber, masterTable, detailTable, autoInsert});
}

// Inserts without looking for an existing TableInput row, unlike setFieldInput, so it suits a
// field that has none yet. The shown field goes to MatchFID and the compared one to MatchRFID;
// swapping them would turn the match round.
void MetadataFixture::addMatch(int table, int field, int matchTable, int shownField, int comparedField,
                               const db::Value &replaceF)
{
    insert(QStringLiteral("TableInput"),
           {QStringLiteral("SystemNumber"), QStringLiteral("TableNumber"), QStringLiteral("FieldNumber"),
            QStringLiteral("IsMatch"), QStringLiteral("MatchTID"), QStringLiteral("MatchFID"),
            QStringLiteral("MatchRFID"), QStringLiteral("ReplaceF")},
           {systemNumber, table, field, true, matchTable, shownField, comparedField, replaceF});
}

// Goes through setSubFieldInput, so a row already there is updated and its other columns are kept.
// A null replaceF is written too, and replaces any value stored before.
void MetadataFixture::addMemoMatch(int table, int field, int memoTable, int memoField, int matchTable,
                                   int shownField, int comparedField, const db::Value &replaceF)
{
    setSubFieldInput(table, field, memoTable, memoField,
                     {{QStringLiteral("IsMatch"), true},
                      {QStringLiteral("MatchTID"), matchTable},
                      {QStringLiteral("MatchFID"), shownField},
                      {QStringLiteral("MatchRFID"), comparedField},
                      {QStringLiteral("ReplaceF"), replaceF}});
}

// Works in two steps: make sure that a row with the key exists, then update it. A second call for
// the same sub-field therefore changes the one row and leaves columns not named in `values` alone.
void MetadataFixture::setSubFieldInput(int table, int field, int memoTable, int memoField,
                                       const std::vector<std::pair<QString, db::Value>> &values)
{
    // A field table made by the program has the sub-field's row already.
    const db::Connection store = connection();
    // The order of these five values must match the order of the marks in ofSubField, which both
    // the lookup and the update use.
    const db::Parameters key{systemNumber, table, field, memoTable, memoField};
    const QString ofSubField = QStringLiteral(" where [SystemNumber] = ? and [TableNumber] = ? and [FieldNumber] = ? "
                                              "and [MemoTableNumber] = ? and [MemoTableFieldNumber] = ?");
    // The new row gets its key columns only. The update below fills in the rest, so both paths end
    // in the same statement.
    if (store.query(QStringLiteral("select [MemoTableFieldNumber] from [MemoTableInput]") + ofSubField, key).rows.empty())
        insert(QStringLiteral("MemoTableInput"),
               {QStringLiteral("SystemNumber"), QStringLiteral("TableNumber"), QStringLiteral("FieldNumber"),
                QStringLiteral("MemoTableNumber"), QStringLiteral("MemoTableFieldNumber")},
               {systemNumber, table, field, memoTable, memoField});
    // Parameters are bound by position and the set part comes before the where part, so the new
    // values go in first and the key after them. Two columns to set make seven parameters: two
    // values, then five key numbers. For this reason `key` cannot simply be extended.
    db::Parameters parameters;
    const QString settings = assignments(values, parameters);
    for (const db::Value &part : {db::Value(systemNumber), db::Value(table), db::Value(field), db::Value(memoTable),
                                  db::Value(memoField)})
        parameters.add(part);
    store.execute(QStringLiteral("update [MemoTableInput] set ") + settings + ofSubField,
                  parameters);
}

// The sort type is stored just as given; nothing here checks it.
void MetadataFixture::addSort(int table, int field, const QString &sortType)
{
    insert(QStringLiteral("TableSort"),
           {QStringLiteral("SystemNumber"), QStringLiteral("TableNumber"), QStringLiteral("FieldNumber"),
            QStringLiteral("SortType")},
           {systemNumber, table, field, sortType});
}

// The counterpart of setSubFieldInput for a field of a data table, with a key of three numbers in
// place of five.
void MetadataFixture::setFieldInput(int table, int field, const std::vector<std::pair<QString, db::Value>> &values)
{
    const db::Connection store = connection();
    const db::Parameters key{systemNumber, table, field};
    // The row is made with its key alone when the lookup finds none, since an update that matches
    // no row would change nothing and report no error.
    if (store.query(QStringLiteral("select [FieldNumber] from [TableInput] where [SystemNumber] = ? and "
                                   "[TableNumber] = ? and [FieldNumber] = ?"),
                    key)
            .rows.empty())
        insert(QStringLiteral("TableInput"),
               {QStringLiteral("SystemNumber"), QStringLiteral("TableNumber"), QStringLiteral("FieldNumber")},
               {systemNumber, table, field});
    // Again the values to set come before the three key numbers, in the order of the marks in the
    // statement.
    db::Parameters parameters;
    const QString settings = assignments(values, parameters);
    parameters.add(systemNumber).add(table).add(field);
    store.execute(QStringLiteral("update [TableInput] set %1 where [SystemNumber] = ? and [TableNumber] = ? and "
                                 "[FieldNumber] = ?")
                      .arg(settings),
                  parameters);
}

// The table's number is written twice, as TableNumber and as TablesNumber. The expression id is
// the caller's choice: it is neither drawn by the store nor returned.
void MetadataFixture::addFormula(int table, int targetField, int expressionId, const QString &expression)
{
    insert(QStringLiteral("TablesExpressionManager"),
           {QStringLiteral("SystemNumber"), QStringLiteral("TableNumber"), QStringLiteral("FieldNumber"),
            QStringLiteral("ExpressionID"), QStringLiteral("TablesNumber"), QStringLiteral("Expression")},
           {systemNumber, table, targetField, expressionId, table, expression});
}

// These variables are shared by the whole process and are not put back when the fixture goes, so a
// test that depends on them sets them itself. The table number is not checked against the store.
void MetadataFixture::makeCurrent(int table) const
{
    Unit_Initialize::DataConnStr = connectionText;
    Unit_Initialize::CurSystemNumber = systemNumber;
    Unit_Initialize::CurTableNumber = table;
}
