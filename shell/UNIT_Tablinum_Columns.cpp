// The grid's columns for a shown table: titles, widths, input masks, check
// boxes, match columns and the read-only marks of the fields the user may
// not change; the frozen-column colours; the footer row with its sums.
//
// Widths are in points of the grid font per character, as the table's
// designer gave them: a title wider (in GBK bytes) than the display width
// widens its column.
#include "shell/UNIT_Tablinum.h"

#include "TnGrid/DBGridPro.h"
#include "platform/db/Connection.h"
#include "platform/db/FieldValue.h"
#include "platform/text/Gbk.h"
#include "platform/text/NumberText.h"
#include "shell/tables/TableInputRows.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QFontInfo>
#include <QPainter>

#include <map>
#include <optional>

namespace {

// One stored row of [TableField]. BuildTableColumns reads it both for the table's own fields and
// for the fields that match rules show in their place.
struct FieldRow {
    int number = 0;
    QString name;
    QString title;
    int displayWidth = 0;
};

// The order by [FieldOrder] decides the left-to-right order of the grid's columns. With onlyField
// the same query is narrowed to that field, and the result is empty if it has no stored row.
std::vector<FieldRow> fieldRows(const QString &dataConnection, qint32 tableNumber, std::optional<int> onlyField = {})
{
    QString sql = QStringLiteral("select [FieldNumber], [Field_Name], [FieldTitle], [DisplayWidth] from [TableField] "
                                 "where [SystemNumber] = ? and [TableNumber] = ?");
    db::Parameters parameters{Unit_Initialize::CurSystemNumber, tableNumber};
    if (onlyField) {
        // Parameters are bound by position, so this condition and its value must both come after
        // the system and table numbers.
        sql += QStringLiteral(" and [FieldNumber] = ?");
        parameters.add(*onlyField);
    }
    const db::ResultSet found =
        db::Connection(dataConnection).query(sql + QStringLiteral(" order by [FieldOrder]"), parameters);
    std::vector<FieldRow> rows;
    // The cells are taken by position: a change to the select list must be made here and in the
    // order of FieldRow's members too.
    for (const std::vector<db::Value> &cells : found.rows)
        rows.push_back({cells.at(0).toInt(), cells.at(1).toString(), cells.at(2).toString(), cells.at(3).toInt()});
    return rows;
}

// QFont::pointSize() gives -1 for a font set in pixels, which would make every width negative;
// QFontInfo then supplies the size in points.
int pointSize(const QFont &font)
{
    const int points = font.pointSize();
    return points > 0 ? points : QFontInfo(font).pointSize();
}

// The larger of title bytes and display width, times the point size. At 9 points a title of four
// Chinese characters (8 GBK bytes) over a display width of 6 gives 8 * 9 = 72; a display width of
// 20 gives 180.
int columnWidth(const FieldRow &row, int points)
{
    const int titleBytes = text::byteLength(row.title);
    return (titleBytes > row.displayWidth ? titleBytes : row.displayWidth) * points;
}

// The pictures the title images index; only the padlock of a locked field
// is drawn, the other places stay empty.
QList<QPixmap> titlePictures()
{
    constexpr int side = 16;
    QList<QPixmap> pictures;
    // The bound is inclusive, so the last picture made sits exactly at index LockedFieldImage and
    // is the one painted below.
    for (int i = 0; i <= TForm_Tablinum::LockedFieldImage; ++i) {
        QPixmap picture(side, side);
        picture.fill(Qt::transparent);
        pictures << picture;
    }
    QPainter painter(&pictures.last());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x80, 0x60, 0x00), 2));
    // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is the upper half circle. The
    // two lines carry its ends down into the body, which starts at y = 7.
    painter.drawArc(QRect(4, 1, 8, 10), 0, 180 * 16);
    painter.drawLine(4, 6, 4, 8);
    painter.drawLine(12, 6, 12, 8);
    painter.fillRect(QRect(2, 7, 12, 8), QColor(0xd4, 0xa0, 0x17));
    painter.setPen(Qt::black);
    painter.drawRect(QRect(2, 7, 12, 8));
    painter.fillRect(QRect(7, 9, 2, 4), Qt::black);
    return pictures;
}

// Both footer methods choose their columns with this test, so a column marked as a sum is also one
// that gets a computed value.
bool isSumKind(db::FieldKind kind)
{
    return kind == db::FieldKind::Integer || kind == db::FieldKind::Float || kind == db::FieldKind::Currency ||
           kind == db::FieldKind::BCD;
}

} // namespace

// Replaces all columns by the stored ones, adding a second column after each field with a match
// rule. With checkRights, tableNumber must be the current table, because CanEditField looks fields
// up under CurTableNumber. Footer settings belong to the columns, so they must be made again
// afterwards.
void TForm_Tablinum::BuildTableColumns(const QString &dataConnection, qint32 tableNumber, bool checkRights)
{
    using namespace Unit_Initialize;
    if (Common_ImageList.isEmpty())
        Common_ImageList = titlePictures();
    std::map<int, TableInputRows::InputRow> matches;
    for (const TableInputRows::InputRow &input : TableInputRows::Read(dataConnection, CurSystemNumber, tableNumber))
        if (input.IsMatch)
            matches.emplace(input.FieldNumber, input);

    const int points = pointSize(Main_DBGrid->Font());
    TDBGridTnColumns &columns = Main_DBGrid->Columns();
    Main_DBGrid->BeginLayout();
    // The grid made default columns when the query opened; the stored ones replace them.
    columns.Clear();
    for (const FieldRow &row : fieldRows(dataConnection, tableNumber)) {
        TColumnTn &column = columns.Add();
        column.SetFieldName(row.name);
        column.SetAlignment(Qt::AlignLeft);
        column.Title().SetAlignment(Qt::AlignHCenter);
        column.SetVisible(true);
        // A stored field may be absent from the open query; its column is still made, but gets no
        // check box or mask.
        if (db::Field *field = column.GetField()) {
            if (field->kind() == db::FieldKind::Boolean)
                column.SetCheckBox(true);
            else if (field->kind() == db::FieldKind::Date)
                field->setEditMask(QStringLiteral("!9999/99/00;1;_"));
            else if (field->kind() == db::FieldKind::Time)
                field->setEditMask(QStringLiteral("!99:00;1;_"));
        }
        column.Title().SetCaption(row.title);
        // Without checkRights no field is locked, and the rights query that CanEditField may run
        // for each field is spared.
        const bool locked = checkRights && !CanEditField(row.number);
        if (checkRights) {
            column.Title().SetImageIndex(locked ? LockedFieldImage : -1);
            column.SetReadOnly(locked);
        }
        column.SetWidth(columnWidth(row, points));

        const auto match = matches.find(row.number);
        if (match == matches.end())
            continue;
        // The key stays in its own, hidden column; the value it stands for
        // shows in the column after it, under the match field's own name.
        column.SetVisible(false);
        const TableInputRows::InputRow &rule = match->second;
        // The shown column must directly follow its hidden key: FieldChange and ApplyMatchReplace
        // find the key at the selected index minus 1. With the key at index 3 the value is at 4.
        // The reference column is still used below, so Add must leave earlier columns in place.
        TColumnTn &shown = columns.Add();
        shown.SetFieldName(IM->GetFieldName(dataConnection, CurSystemNumber, rule.MatchTID, rule.MatchFID));
        shown.SetVisible(true);
        if (checkRights) {
            shown.Title().SetImageIndex(column.Title().ImageIndex());
            shown.SetReadOnly(locked);
        }
        // The width follows the title and display width of the match field, not those of the key.
        // If that field has no stored row, the column keeps the grid's own width and alignment.
        const std::vector<FieldRow> shownRow = fieldRows(dataConnection, rule.MatchTID, rule.MatchFID);
        if (!shownRow.empty()) {
            shown.SetAlignment(Qt::AlignLeft);
            shown.Title().SetAlignment(Qt::AlignHCenter);
            shown.SetWidth(columnWidth(shownRow.front(), points));
        }
    }
    // The row key is carried as a hidden last column, so loops over all columns pass it, as they
    // do the hidden match keys.
    TColumnTn &rowKey = columns.Add();
    rowKey.SetFieldName(QStringLiteral("Rowid"));
    rowKey.SetVisible(false);
    Main_DBGrid->EndLayout();
}

// One fixed column is the unfrozen state. Every column is recoloured, so nothing needs to know
// which ones were frozen before.
void TForm_Tablinum::ResetGridColumns()
{
    Main_DBGrid->SetFixedCols(1);
    FrozenColumnCount = 1;
    TDBGridTnColumns &columns = Main_DBGrid->Columns();
    for (int i = 0; i < columns.Count(); ++i)
        columns[i].SetColor(Main_DBGrid->Color());
    Main_DBGrid->viewport()->update();
}

void TForm_Tablinum::ColorFrozenColumns()
{
    if (Main_DBGrid->FixedCols() <= 1)
        return;
    TDBGridTnColumns &columns = Main_DBGrid->Columns();
    // The index counts hidden columns as well. With 3 fixed columns, indexes 0 to 2 are coloured;
    // the second test stops the loop when the grid has fewer.
    for (int i = 0; i < Main_DBGrid->FixedCols() && i < columns.Count(); ++i)
        columns[i].SetColor(Main_DBGrid->FrozenColor());
    Main_DBGrid->viewport()->update();
}

void TForm_Tablinum::ApplyAutoCalcSum(const QString &connectionString, const QString &tableName)
{
    const db::ResultSet found = db::Connection(connectionString)
                                    .query(QStringLiteral("select [AutoCalcSum] from [TableName] where "
                                                          "[SystemNumber] = ? and [TableName] = ?"),
                                           {Unit_Initialize::CurSystemNumber, tableName});
    // A table without a stored row leaves the footer as the previous table had it.
    if (found.rows.empty())
        return;
    if (found.rows.front().at(0).toBool()) {
        // The other two footer methods do nothing unless this count is 1, so this method has to
        // run before them.
        Main_DBGrid->SetFooterRowCount(1);
        Main_DBGrid->SetFooterColor(QColor(Qt::yellow));
    } else {
        Main_DBGrid->SetFooterRowCount(0);
    }
}

void TForm_Tablinum::SetFooterValueTypes()
{
    if (Main_DBGrid->FooterRowCount() != 1)
        return;
    using DBGridTn::TFooterValueType;
    TDBGridTnColumns &columns = Main_DBGrid->Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        TColumnFooter &footer = columns[i].Footer();
        // The first column holds the label even when it is numeric, which is why ComputeFooterSums
        // starts at index 1.
        if (i == 0) {
            footer.SetValueType(TFooterValueType::fvtStaticText);
            footer.SetValue(QStringLiteral("合计"));
        } else if (const db::Field *field = columns[i].GetField(); field && isSumKind(field->kind())) {
            footer.SetValueType(TFooterValueType::fvtSum);
        }
    }
}

void TForm_Tablinum::ComputeFooterSums()
{
    if (Main_DBGrid->FooterRowCount() != 1)
        return;
    // Summed through the rows' values, so the cursor and the display never move.
    TDBGridTnColumns &columns = Main_DBGrid->Columns();
    for (int i = 1; i < columns.Count(); ++i) {
        const db::Field *field = columns[i].GetField();
        if (!field || !isSumKind(field->kind()))
            continue;
        const db::DataSet &rows = field->dataSet();
        const int count = rows.recordCount();
        double sum = 0;
        for (int row = 0; row < count; ++row) {
            const db::Value value = rows.valueAt(row, field->index());
            // Nulls add nothing: 2.5, null and 4 give 6.5. A grid without rows shows the text of
            // 0.
            if (!db::isNull(value))
                sum += db::readAs<double>(value);
        }
        columns[i].Footer().SetValue(text::numberText(sum));
    }
}
