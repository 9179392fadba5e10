// The pick lists of the grid's columns, from the fields' enumeration
// conditions (PickListSources.h): the items of a text, the values of a field
// of another data table, or the values of a sub-field of a field table in
// the rows of every owner row that matches the current row. Those are read
// for the grid's current row, which is why the list is loaded again
// whenever a cell of such a column is entered.
#include "shell/UNIT_Tablinum.h"

#include "TnGrid/DBGridPro.h"
#include "platform/db/Connection.h"
#include "platform/text/AsciiCase.h"
#include "shell/tables/PickListSources.h"
#include "shell/tables/TableInputRows.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QHash>

#include <map>

void TForm_Tablinum::LoadPickLists()
{
    using namespace Unit_Initialize;
    std::map<int, TableInputRows::InputRow> enumerations;
    for (const TableInputRows::InputRow &input : TableInputRows::Read(DataConnStr, CurSystemNumber, CurTableNumber))
        if (input.IsEnum)
            enumerations.emplace(input.FieldNumber, input);
    if (enumerations.empty())
        return;
    QHash<QString, int> fieldNumbers;
    for (const std::vector<db::Value> &row :
         db::Connection(DataConnStr)
             .query(QStringLiteral("select [Field_Name], [FieldNumber] from [TableField] where [SystemNumber] = ? "
                                   "and [TableNumber] = ?"),
                    {CurSystemNumber, CurTableNumber})
             .rows)
        fieldNumbers.insert(text::asciiLower(row.at(0).toString()), row.at(1).toInt());

    TDBGridTnColumns &columns = Main_DBGrid->Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        TColumnTn &column = columns[i];
        const auto number = fieldNumbers.constFind(text::asciiLower(column.FieldName()));
        const auto input = number == fieldNumbers.cend() ? enumerations.end() : enumerations.find(*number);
        if (input == enumerations.end())
            continue;
        QStringList &items = column.GetPickList();
        items.clear();
        const TableInputRows::InputRow &rule = input->second;
        if (rule.IsEnumTable)
            items = PickListSources::TableValues(rule.EnumTableID, rule.EnumFieldID);
        else if (rule.IsENumString)
            items = PickListSources::EnumerationItems(rule.EnumValue);
        else if (rule.IsEnumMemoTable)
            items = PickListSources::FieldTableValues(
                {rule.ENumMemoTableNumber, rule.EnumMemoTableFieldNumber, rule.EnumMemoTableCondition}, *GridQuery,
                PickListSources::OwnerRows::Every);
    }
}
