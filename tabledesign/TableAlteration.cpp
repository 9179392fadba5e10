// Altering a data table; see TableAlteration.h.
#include "tabledesign/TableAlteration.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Transaction.h"
#include "platform/dbf/DbfRewrite.h"
#include "platform/dbf/DbfTable.h"
#include "platform/text/AsciiCase.h"
#include "store/TIM.h"
#include "store/TableCreation.h"
#include "tabledesign/DesignWriting.h"
#include "tabledesign/FieldKinds.h"
#include "tabledesign/TableDesign.h"

#include <algorithm>
#include <numeric>

namespace tabledesign {
namespace {

// The file after the change: its columns, where each takes its values from
// (an old column's index, or -1 for a new empty column), and the column of
// each designed field.
struct FilePlan {
    std::vector<dbf::Column> columns;
    // Runs parallel to columns: sources[i] tells where columns[i] gets its values.
    std::vector<int> sources;
    // Indexed like design.fields(). It is needed because the order of the design and the order of
    // the file are independent.
    std::vector<std::size_t> columnOfField;
};

// Walks the old columns first and appends the new ones after them. With the file RowID, A, B and a
// design that drops B and puts a new C before A, the columns become RowID, A, C with sources 0, 1,
// -1. columnOfField is then 2 for C and 1 for A.
FilePlan planFile(const TableDesign &design, const std::vector<dbf::Column> &old)
{
    const std::vector<DesignedField> &fields = design.fields();
    FilePlan plan;
    plan.columnOfField.resize(fields.size());
    // Takes the column's index before the push, so the three lists stay in step.
    const auto place = [&plan](std::size_t field, const dbf::Column &column, int source) {
        plan.columnOfField[field] = plan.columns.size();
        plan.columns.push_back(column);
        plan.sources.push_back(source);
    };
    const auto columnOf = [](const DesignedField &field) {
        return columnOfKind(field.name, field.kind, field.width, field.decimals);
    };
    // Kept columns stay where they are in the file, so that a table that
    // only changes titles or order keeps its file untouched.
    for (std::size_t index = 0; index < old.size(); ++index) {
        const auto &loaded = design.originalFields();
        const auto owner = std::find_if(loaded.begin(), loaded.end(), [&](const DesignedField &f) {
            return text::equalsIgnoringAsciiCase(f.name, old[index].name);
        });
        // A column no loaded field claims, such as RowID, is copied with its own index as source.
        // It gets no entry in columnOfField.
        if (owner == loaded.end()) {
            plan.columns.push_back(old[index]);
            plan.sources.push_back(int(index));
            continue;
        }
        // Matched by field number rather than by name, so a renamed field still finds its old
        // column and keeps its values.
        const auto kept = std::find_if(fields.begin(), fields.end(),
                                       [&](const DesignedField &f) { return f.fieldNumber == owner->fieldNumber; });
        // The field was dropped: leaving its column out of the plan is what removes it from the
        // file.
        if (kept == fields.end())
            continue;
        dbf::Column column = old[index];
        // An unchanged column keeps its old definition in full. Only a changed kind, width or
        // decimals has it built anew, and its values still come from the old index.
        if (design.changesColumn(*kept))
            column = columnOf(*kept);
        column.name = kept->name;
        place(std::size_t(kept - fields.begin()), column, int(index));
    }
    for (std::size_t field = 0; field < fields.size(); ++field) {
        // New columns go to the end of the file wherever the field stands in the design;
        // FieldOrder carries the visible order.
        if (fields[field].fieldNumber == 0)
            place(field, columnOf(fields[field]), -1);
    }
    plan.columns = dbf::checkedNewColumns(plan.columns); // gives the fixed kinds their widths
    return plan;
}

// Equal columns are not enough. If the last field is deleted and one with the same name and type
// is added, the columns can match while the last source is -1, and the file must be rewritten to
// empty that column.
bool leavesFileAsItIs(const FilePlan &plan, const std::vector<dbf::Column> &old)
{
    std::vector<int> unchanged(old.size());
    std::iota(unchanged.begin(), unchanged.end(), 0);
    return plan.columns == old && plan.sources == unchanged;
}

// Deletes the rows of dropped fields, then goes through the design in order, updating kept fields
// and inserting new ones. Nothing is committed here; that is left to AlterDataTable. positions
// must hold one value for each new field.
void writeRows(const TableDesign &design, const FilePlan &plan, const std::vector<int> &positions)
{
    const DesignTarget &target = design.target();
    const db::Connection store(target.dataConnection);
    const int table = design.tableNumber();
    // Dropped fields go first, so when a new field reuses a dropped name, the old row is gone
    // before GetFieldNumber looks that name up.
    for (const DesignedField &before : design.originalFields()) {
        if (std::any_of(design.fields().begin(), design.fields().end(),
                        [&](const DesignedField &f) { return f.fieldNumber == before.fieldNumber; }))
            continue;
        for (const char *rows : {"TableField", "TableInput", "TableInputCur", "TableSort"})
            store.execute(QStringLiteral("delete from [%1] where [SystemNumber] = ? and [TableNumber] = ? and "
                                         "[FieldNumber] = ?")
                              .arg(QLatin1String(rows)),
                          {target.systemNumber, table, before.fieldNumber});
    }
    auto position = positions.begin();
    for (std::size_t index = 0; index < design.fields().size(); ++index) {
        const DesignedField &field = design.fields()[index];
        // Width and decimals are taken from the planned column, not the field, because a field of
        // a fixed-width kind has width 0 in the design while its column has the real one.
        const dbf::Column &column = plan.columns[plan.columnOfField[index]];
        // Counts from 1 and is written for kept fields too, so a move renumbers the fields it
        // shifts.
        const int order = int(index) + 1;
        if (field.fieldNumber != 0) {
            store.execute(QStringLiteral("update [TableField] set [Field_Name] = ?, [FieldTitle] = ?, "
                                         "[DisplayWidth] = ?, [FieldOrder] = ?, [Field_width] = ?, "
                                         "[Field_Digital] = ? where [SystemNumber] = ? and [TableNumber] = ? and "
                                         "[FieldNumber] = ?"),
                          {field.name, field.effectiveTitle(), field.displayWidth, order, column.width,
                           column.decimals, target.systemNumber, table, field.fieldNumber});
            continue;
        }
        store.execute(QStringLiteral("insert into [TableField] ([SystemNumber], [TableNumber], [Field_Name], "
                                     "[FieldTitle], [DisplayWidth], [FieldOrder], [Field_width], [Field_Digital], "
                                     "[FieldPosition]) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {target.systemNumber, table, field.name, field.effectiveTitle(), field.displayWidth, order,
                       column.width, column.decimals, *position++});
        // The insert does not supply a field number, so it is read back by name for the TableInput
        // row.
        const int number = TIM().GetFieldNumber(target.dataConnection, target.systemNumber, table, field.name);
        store.execute(QStringLiteral("insert into [TableInput] ([SystemNumber], [TableNumber], [FieldNumber]) "
                                     "values (?, ?, ?)"),
                      {target.systemNumber, table, number});
    }
}

// Renaming or dropping a field changes the names the table's formulas
// resolve to; the program reloads them when told so.
bool changesFieldNames(const TableDesign &design)
{
    // Only loaded fields are compared, so adding fields alone gives false. The comparison is
    // exact: a name that changes only in letter case counts as changed.
    for (const DesignedField &before : design.originalFields()) {
        const auto now = std::find_if(design.fields().begin(), design.fields().end(),
                                      [&](const DesignedField &f) { return f.fieldNumber == before.fieldNumber; });
        if (now == design.fields().end() || now->name != before.name)
            return true;
    }
    return false;
}

} // namespace

QString AlterDataTable(const TableDesign &design)
{
    // An unchanged design returns before the file or the store is opened.
    if (!design.isChanged())
        return {};
    const QString path = design.tablePath();
    // Read from the file again instead of relying on what load saw; the plan's source indexes
    // refer to this list.
    const std::vector<dbf::Column> old = dbf::Table(path).columns();
    const FilePlan plan = planFile(design, old);
    const auto added = std::count_if(design.fields().begin(), design.fields().end(),
                                     [](const DesignedField &f) { return f.fieldNumber == 0; });
    // Drawn before the transaction below begins, one for each new field.
    const std::vector<int> positions = DrawFieldPositions(design.target().dataConnection, design.target().systemNumber, std::size_t(added));

    // The lookups inside writeRows use the same connection string, so they
    // see the rows written so far.
    db::Transaction rows(db::Connection(design.target().dataConnection));
    writeRows(design, plan, positions);
    if (!leavesFileAsItIs(plan, old))
        dbf::rewrite(path, plan.columns, plan.sources);
    rows.commit();
    return changesFieldNames(design) ? QString::fromLatin1(modifiedFieldNames) : QString();
}

} // namespace tabledesign
