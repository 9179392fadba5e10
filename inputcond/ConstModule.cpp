// The library's working state and data module; see ConstModule.h.
#include "inputcond/ConstModule.h"

#include "platform/db/MemoryDataSet.h"
#include "store/NameFormRewriting.h"
#include "store/TIM.h"
#include "store/Unit_FunctionText.h"

namespace ConstModule {

// Keeps the state of one library call in namespace variables and answers name and number lookups
// against it. A CallScope copies the call record into the variables and then makes DM; the TDM
// methods pass DataConn and their arguments to a temporary TIM, so they hold no state of their
// own. Both text translations run through one function, which builds a rule list from the store
// and hands it to the rewriter. Everything depends on the variables, so a lookup is meaningful
// only while a CallScope lives, and scopes must not nest, because the inner one's end empties the
// variables for the outer one too.
QString SystemPath;
QString DataConn;
QString DbfConn;
QString TableName;
qint32 SystemNumber = 0;
qint32 TableNumber = 0;
qint32 FieldNumber = 0;
db::DataSet *TableData = nullptr;
db::DataSet *FieldTableData = nullptr;
const QStringList *FunctionList = nullptr;
const QStringList *TableList = nullptr;
TDM *DM = nullptr;

namespace {

// Lets the record leave out a pointer: null gives an empty string or 0. A call without a
// fieldNumber, for example, runs with FieldNumber 0.
template <typename Value>
Value valueOf(const Value *given)
{
    return given ? *given : Value();
}

void clearVariables()
{
    SystemPath.clear();
    DataConn.clear();
    DbfConn.clear();
    TableName.clear();
    SystemNumber = TableNumber = FieldNumber = 0;
    // The data sets and lists belong to the caller, so they are only forgotten here, not deleted.
    TableData = FieldTableData = nullptr;
    FunctionList = TableList = nullptr;
}

} // namespace

CallScope::CallScope(const TnBaseCall &call)
{
    SystemPath = valueOf(call.systemPath);
    DataConn = valueOf(call.dataConnection);
    DbfConn = valueOf(call.dbfConnection);
    TableName = valueOf(call.tableName);
    SystemNumber = valueOf(call.systemNumber);
    TableNumber = valueOf(call.tableNumber);
    FieldNumber = valueOf(call.fieldNumber);
    // The record points at the caller's variable, not at the data set itself. Either level may be
    // null, so readers of TableData and FieldTableData must test them before use.
    TableData = call.tableData ? *call.tableData : nullptr;
    FieldTableData = call.fieldTableData ? *call.fieldTableData : nullptr;
    FunctionList = call.functionNames;
    TableList = call.tableList;
    DM = new TDM;
}

CallScope::~CallScope()
{
    // The export declares its dialog after the scope, so the dialog is destroyed before this runs
    // and can use DM and the variables until its own end.
    delete DM;
    DM = nullptr;
    clearVariables();
}

int TDM::GetTableNumber(const QString &tableName, qint32 systemNumber) const
{
    return TIM().GetTableNumber(DataConn, tableName, systemNumber);
}

// Goes in two steps, from name to field-table number and from that number to the owning table. An
// unknown name passes 0 on to the second lookup.
int TDM::GetFieldTableOwner(const QString &fieldTableName, qint32 systemNumber) const
{
    const TIM lookups;
    return lookups.GetMemoTableOwnerTable(DataConn, systemNumber,
                                          lookups.GetMemoTableNumber(DataConn, fieldTableName, systemNumber));
}

// This lookup and the next two take the system from SystemNumber instead of an argument, so they
// can only answer for the system of the running call.
QString TDM::GetTableName(int tableNumber) const { return TIM().GetTableName(DataConn, SystemNumber, tableNumber); }

QString TDM::GetFieldTableName(int fieldTableNumber) const
{
    return TIM().GetMemoTableName(DataConn, SystemNumber, fieldTableNumber);
}

int TDM::GetFieldTableNumber(const QString &fieldTableName) const
{
    return TIM().GetMemoTableNumber(DataConn, fieldTableName, SystemNumber);
}

int TDM::GetFieldNumber(qint32 systemNumber, int tableNumber, const QString &fieldName) const
{
    return TIM().GetFieldNumber(DataConn, systemNumber, tableNumber, fieldName);
}

QString TDM::GetFieldName(qint32 systemNumber, int tableNumber, int fieldNumber) const
{
    return TIM().GetFieldName(DataConn, systemNumber, tableNumber, fieldNumber);
}

int TDM::GetSubFieldNumber(qint32 systemNumber, int tableNumber, int fieldNumber, const QString &subFieldName) const
{
    return TIM().GetMemoFieldNumber(DataConn, systemNumber, tableNumber, fieldNumber, subFieldName);
}

// The owner is checked first, so a column number is given only together with its own table. For a
// field table owned by table 5, asking with table 3 gives 0, not the column number it has in table
// 5.
int TDM::GetFieldTableColumn(qint32 systemNumber, int tableNumber, int fieldTableNumber) const
{
    const TIM lookups;
    return lookups.GetMemoTableOwnerTable(DataConn, systemNumber, fieldTableNumber) == tableNumber
               ? lookups.GetMemoTableOwnerField(DataConn, systemNumber, fieldTableNumber)
               : 0;
}

QString TDM::GetSubFieldName(qint32 systemNumber, int tableNumber, int fieldNumber, int subFieldNumber) const
{
    return TIM().GetMemoFieldName(DataConn, systemNumber, tableNumber, fieldNumber, subFieldNumber);
}

std::unique_ptr<db::MemoryDataSet> TDM::CreateMemDataSet(const std::vector<db::FieldDef> &definitions) const
{
    // Callers must test for null before using the result, which they own.
    if (definitions.empty())
        return nullptr;
    auto dataSet = std::make_unique<db::MemoryDataSet>(definitions);
    dataSet->createDataSet();
    return dataSet;
}

QString TDM::ReplaceFirst(const QString &text, const QString &old, const QString &replacement)
{
    return Unit_Function::ReplaceFirst(text, old, replacement);
}

namespace {

enum class Direction { ToNames, ToNumbers };

// The rules of both translations: every table, field and sub-field
// reference of the system in its two forms. A field that is a field-table
// column of the current table gives its sub-fields' references instead of
// its own.
QString translate(const QString &text, int currentTable, Direction direction)
{
    using nameforms::NumberedName;
    std::vector<nameforms::Rewrite> rules;
    // The loops below state each pair once, numbered form first, and the swap happens here. With
    // table 3 named Orders, the pair gives {3} to {Orders} in one direction and {Orders} to {3} in
    // the other.
    const auto add = [&](const QString &numbers, const QString &names) {
        if (direction == Direction::ToNames)
            rules.push_back({numbers, names});
        else
            rules.push_back({names, numbers});
    };
    // The rules are rebuilt on each translation, with one field list per table and one sub-field
    // lookup per field. The cost therefore follows the size of the system, not the length of the
    // text.
    for (const NumberedName &table : nameforms::systemTables(DataConn, SystemNumber)) {
        const QString n = QString::number(table.number);
        add(u'{' + n + u'}', u'{' + table.name + u'}');
        for (const NumberedName &field : nameforms::tableFields(DataConn, SystemNumber, table.number)) {
            const QString f = QString::number(field.number);
            const std::vector<NumberedName> subFields =
                nameforms::memoTableFields(DataConn, SystemNumber, currentTable, field.number);
            if (subFields.empty())
                add(u'[' + n + u'.' + f + u']', u'[' + table.name + u'.' + field.name + u']');
            for (const NumberedName &subField : subFields)
                add(u'[' + QString::number(currentTable) + u'.' + f + u'@' + QString::number(subField.number) + u']',
                    u'[' + table.name + u'.' + field.name + u'@' + subField.name + u']');
        }
    }
    return nameforms::rewrite(text, std::move(rules));
}

} // namespace

QString TDM::NumbersToNames(const QString &text, int tableNumber) const
{
    return translate(text, tableNumber, Direction::ToNames);
}

QString TDM::NamesToNumbers(const QString &text, int tableNumber) const
{
    return translate(text, tableNumber, Direction::ToNumbers);
}

} // namespace ConstModule
