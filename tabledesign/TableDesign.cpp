// The designer's picture of a table; see TableDesign.h.
#include "tabledesign/TableDesign.h"

#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Error.h"
#include "platform/dbf/DbfTable.h"
#include "platform/dbf/FreeTableFolder.h"
#include "platform/text/AsciiCase.h"
#include "store/TIM.h"
#include "tabledesign/FieldKinds.h"

#include <algorithm>
#include <utility>

namespace tabledesign {

// Holds a table's fields twice, as loaded and as edited, so that every later question about
// changes is a comparison of the two lists. load fills both from the TableField rows and the
// file's columns, and the editing methods touch only the edited one. The two are linked by field
// number, which survives renaming and moving; 0 marks a field without a row. A design made by this
// constructor has table number 0 and counts as new.
TableDesign::TableDesign(DesignTarget target) : where(std::move(target)) {}

TableDesign TableDesign::load(const DesignTarget &target, int tableNumber)
{
    // The name must be set before tablePath is called, since the path is built from it.
    TableDesign design(target);
    design.name = TIM().GetTableName(target.dataConnection, target.systemNumber, tableNumber);
    if (design.name.isEmpty())
        throw db::Error(QStringLiteral("要修改的数据表不存在。"));
    // From here on isNewTable is false, which also fixes the name.
    design.number = tableNumber;

    const std::vector<dbf::Column> columns = dbf::Table(design.tablePath()).columns();
    // One flag per file column, set when a row claims it; those left over become untracked.
    std::vector<bool> tracked(columns.size(), false);
    const auto rows = db::Connection(target.dataConnection)
                          .query(QStringLiteral("select [FieldNumber], [Field_Name], [FieldTitle], [DisplayWidth] "
                                                "from [TableField] where [SystemNumber] = ? and [TableNumber] = ? "
                                                "order by [FieldOrder]"),
                                 {target.systemNumber, tableNumber})
                          .rows;
    for (const auto &row : rows) {
        DesignedField field;
        field.fieldNumber = row.at(0).toInt();
        field.name = row.at(1).toString();
        field.title = row.at(2).toString();
        field.displayWidth = row.at(3).toInt();
        const int index = dbf::findColumn(columns, field.name);
        if (index < 0)
            throw db::Error(QStringLiteral("数据表“%1”的字段“%2”在表文件中不存在。").arg(design.name, field.name));
        tracked[std::size_t(index)] = true;
        const dbf::Column &column = columns[std::size_t(index)];
        field.kind = kindOfColumn(column);
        // A kind without a width keeps 0 here, whatever width its column has. For otherKind the
        // file's figures are kept so they can be shown.
        if (field.kind == otherKind || kindHasWidth(field.kind))
            field.width = column.width;
        if (field.kind == otherKind || kindHasDecimals(field.kind))
            field.decimals = column.decimals;
        design.loaded.push_back(field);
    }
    for (std::size_t index = 0; index < columns.size(); ++index) {
        if (!tracked[index] && !text::equalsIgnoringAsciiCase(columns[index].name, QStringLiteral("RowID")))
            design.untracked << columns[index].name;
    }
    // Both lists start equal, so isChanged is false until an edit.
    design.designed = design.loaded;
    return design;
}

void TableDesign::setTableName(const QString &tableName)
{
    if (isNewTable())
        name = tableName;
}

QString TableDesign::tablePath() const
{
    return dbf::existingTablePath(db::ConnectionString::parse(where.dbfConnection).dataSource(), name);
}

int TableDesign::addField()
{
    // Starts with field number 0 and kind 0, so only the width has to be looked up.
    DesignedField field;
    field.width = defaultWidth(field.kind);
    designed.push_back(field);
    return int(designed.size()) - 1;
}

void TableDesign::removeField(int index)
{
    (void)field(index); // out_of_range rather than erasing past the end
    designed.erase(designed.begin() + index);
}

void TableDesign::moveField(int from, int to)
{
    // field() checks the index and throws before anything is erased.
    DesignedField moved = std::move(field(from));
    designed.erase(designed.begin() + from);
    // The place counts in the list after the removal: moving 0 to 2 in A, B, C leaves B, C, and
    // inserting at 2 gives B, C, A. A larger target is clamped to the end.
    designed.insert(designed.begin() + std::clamp(to, 0, int(designed.size())), std::move(moved));
}

void TableDesign::setKind(int index, int kind)
{
    DesignedField &changed = field(index);
    // Choosing the same kind again must not reset a width the user has entered.
    if (changed.kind == kind)
        return;
    changed.kind = kind;
    changed.width = defaultWidth(kind);
    changed.decimals = defaultDecimals(kind);
}

// The vectors are compared in order, so a move alone counts as a change.
bool TableDesign::isChanged() const { return isNewTable() || designed != loaded; }

const DesignedField *TableDesign::originalField(int fieldNumber) const
{
    // All added fields share the number 0, so it identifies none of them.
    if (fieldNumber == 0)
        return nullptr;
    const auto found = std::find_if(loaded.begin(), loaded.end(),
                                    [fieldNumber](const DesignedField &f) { return f.fieldNumber == fieldNumber; });
    return found == loaded.end() ? nullptr : &*found;
}

// Name, title and display width are left out: changing a width from 10 to 12 gives true, a rename
// alone false.
bool TableDesign::changesColumn(const DesignedField &field) const
{
    const DesignedField *before = originalField(field.fieldNumber);
    return !before || before->kind != field.kind || before->width != field.width
        || before->decimals != field.decimals;
}

} // namespace tabledesign
