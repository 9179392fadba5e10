// The inspector's rows of a cell: the fourteen rows with what each shows,
// the lists a row's choice comes from, and what a choice does to the cell.
#include "designer/RCInspector.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "report/RCReportControl.h"

namespace {

// Turns a cell into fourteen property rows, and a choice made in one of them back into a change of
// the cell. ShowCellProperties works out the slot values and then adds the rows, a row and its
// slot sharing one number. Opening a listed row lets fillCellList fill the window's single value
// list; a choice then runs through ApplyChoice into applyCellChoice. Both pick their branch by the
// row's caption, so the captions are keys as well as labels. The text, system variable, aggregate
// and field rows are read from the cell's one text, so refreshCell rebuilds the rows after a
// choice there.
const QString none = QStringLiteral("无");
const QString present = QStringLiteral("有");
const QString yes = QStringLiteral("是");
const QString no = QStringLiteral("否");
const QString sysVarCaption = QStringLiteral("系统变量");
const QString aggregateCaption = QStringLiteral("统计函数");
const QString fieldCaption = QStringLiteral("数据字段");
const QString hAlignCaption = QStringLiteral("水平对齐方式");
const QString vAlignCaption = QStringLiteral("垂直对齐方式");
const QString wrapCaption = QStringLiteral("文字自动折行");
const QStringList borderCaptions = {QStringLiteral("左边框"), QStringLiteral("右边框"), QStringLiteral("上边框"),
                                    QStringLiteral("下边框")};
// Slots of the aggregate and field rows, which a choice in the other reads.
constexpr int aggregateSlot = 3;
// Both numbers are positions in the values array of ShowCellProperties; moving a row there without
// changing them here would make a choice read another row's value.
constexpr int fieldSlot = 4;

// A name's position is the alignment value itself: HAlign 1 shows 水平居中对齐, and choosing 右对齐 passes
// 2 to the sheet. Reordering either list would change what existing cells show.
const QStringList hAligns = {QStringLiteral("左对齐"), QStringLiteral("水平居中对齐"), QStringLiteral("右对齐")};
const QStringList vAligns = {QStringLiteral("顶部对齐"), QStringLiteral("垂直中间对齐"), QStringLiteral("底部对齐")};

struct Aggregate {
    QString function;
    QString name;
};
const std::vector<Aggregate> aggregates = {{QStringLiteral("Sum"), QStringLiteral("合计")},
                                           {QStringLiteral("Count"), QStringLiteral("记录数")},
                                           {QStringLiteral("Avg"), QStringLiteral("平均")},
                                           {QStringLiteral("Max"), QStringLiteral("最大值")},
                                           {QStringLiteral("Min"), QStringLiteral("最小值")}};

// The function of an aggregate's name ("合计" → "Sum"); empty for "无".
QString functionOf(const QString &name)
{
    for (const Aggregate &aggregate : aggregates)
        if (aggregate.name == name)
            return aggregate.function;
    // A name that is not in the table ends here too; applyCellChoice takes the empty result as a
    // reason to leave the cell's text alone.
    return {};
}

QString variableName(const TRCReportCell &cell)
{
    // The whole text has to be the variable: with a variable named 页码, "#[页码]" gives 页码, while
    // "第#[页码]页" gives 无.
    for (const QString &name : report::variableNames())
        if (cell.Text == QStringLiteral("#[") + name + u']')
            return name;
    return none;
}

// What a border row and the word-wrap row show for a flag.
QString borderText(bool on) { return on ? present : none; }
QString wrapText(bool on) { return on ? yes : no; }

// The field a cell's text names: inside its "#" pair, after a leading "#",
// or the whole text.
QString namedField(const QString &text)
{
    // In "Sum(#price#)" the marks are at 4 and 10, so the five characters from 5 are taken:
    // "price". "#price" has no second mark and only loses its first character.
    const qsizetype first = text.indexOf(u'#');
    const qsizetype second = first < 0 ? -1 : text.indexOf(u'#', first + 1);
    if (second > first)
        return text.mid(first + 1, second - first - 1);
    return text.startsWith(u'#') ? text.mid(1) : text;
}

} // namespace

QString TCustPaintBox::SysVarText(const TRCReportCell &cell)
{
    const QString name = variableName(cell);
    // The row shows the text with its brackets, "#[页码]", whereas the list is preselected by the
    // bare name from variableName.
    return name == none ? none : cell.Text;
}

QString TCustPaintBox::AggregateText(const TRCReportCell &cell)
{
    // Only the start of the text counts, and case matters: "Sum(#price#)" gives 合计, "sum(#price#)"
    // gives 无.
    for (const Aggregate &aggregate : aggregates)
        if (cell.Text.startsWith(aggregate.function + u'('))
            return aggregate.name;
    return none;
}

QString TCustPaintBox::FontText(const TRCReportCell &cell)
{
    return cell.Font->Name + u'(' + QString::number(cell.Font->Size) + u')';
}

QStringList TCustPaintBox::FieldNames() const
{
    QStringList names;
    const db::DataSet *master = Form->Sheet ? Form->Sheet->MasterDataSet : nullptr;
    // The master data set is tested in the loop condition, so without a sheet or a data set the
    // list is simply empty.
    for (int i = 0; master && i < master->fieldCount(); ++i)
        names << master->field(i).name();
    return names;
}

QString TCustPaintBox::FieldText(const TRCReportCell &cell) const
{
    // The name is searched for with both marks, so "price" is not found in "#price2#". When a text
    // holds several fields, the one that comes first in the data set wins, not the first in the
    // text.
    for (const QString &name : FieldNames())
        if (cell.Text.contains(u'#' + name + u'#'))
            return name;
    return {};
}

void TCustPaintBox::offer(const QStringList &entries)
{
    // One list serves the rows in turn, so the entries of the previous row go first. Emptying also
    // drops the selection, which is why callers offer before they choose.
    Form->Insp_ComboBox->clear();
    Form->Insp_ComboBox->addItems(entries);
}

void TCustPaintBox::choose(const QString &entry) { Form->Insp_ComboBox->showText(entry); }

void TCustPaintBox::FillSysVarList() { offer(QStringList{none} + report::variableNames()); }
void TCustPaintBox::FillAggregateList()
{
    QStringList names{none};
    for (const Aggregate &aggregate : aggregates)
        names << aggregate.name;
    offer(names);
}
void TCustPaintBox::FillFieldList() { offer(FieldNames()); }
void TCustPaintBox::SelectSysVar(const TRCReportCell &cell) { choose(variableName(cell)); }
void TCustPaintBox::SelectAggregate(const TRCReportCell &cell) { choose(AggregateText(cell)); }
// Uses the name written in the text, not FieldText, so a field that the data set lacks still
// reaches showText and appears there as a blank choice.
void TCustPaintBox::SelectField(const TRCReportCell &cell) { choose(namedField(cell.Text)); }
// For a number outside the list, value() returns an empty string instead of reading past the end.
void TCustPaintBox::SelectHAlign(const TRCReportCell &cell) { choose(hAligns.value(cell.HAlign)); }
void TCustPaintBox::SelectVAlign(const TRCReportCell &cell) { choose(vAligns.value(cell.VAlign)); }
void TCustPaintBox::SelectLeftBorder(const TRCReportCell &cell) { choose(borderText(cell.LeftBorder)); }
void TCustPaintBox::SelectRightBorder(const TRCReportCell &cell) { choose(borderText(cell.RightBorder)); }
void TCustPaintBox::SelectTopBorder(const TRCReportCell &cell) { choose(borderText(cell.TopBorder)); }
void TCustPaintBox::SelectBottomBorder(const TRCReportCell &cell) { choose(borderText(cell.BottomBorder)); }
void TCustPaintBox::SelectWordWrap(const TRCReportCell &cell) { choose(wrapText(cell.WordWrap)); }

// Remembers the cell by row and index and looks it up through ShownCell, so later calls do not
// hold a pointer to a cell that may be gone. CurrentRow becomes -1 so that the next SelectProp
// treats its row as newly chosen and sets up the editor again.
void TCustToolForm::ShowCellProperties(int row, int cellIndex)
{
    ClearProperties();
    CurrentRow = -1;
    ShownRow = row;
    ShownIndex = cellIndex;
    const TRCReportCell *cell = ShownCell();
    if (!cell) {
        // With no such cell the grid stays without rows, and the repaint clears what it showed
        // before.
        ShownRow = -1;
        Grid->update();
        return;
    }
    // The order here is the slot numbering and has to match the rows table below; index 3 is the
    // aggregate text that aggregateSlot reads.
    const std::array<QString, SlotCount> values = {cell->Text,
                                                   TCustPaintBox::SysVarText(*cell),
                                                   cell->DisplayFormat,
                                                   TCustPaintBox::AggregateText(*cell),
                                                   Grid->FieldText(*cell),
                                                   hAligns.value(cell->HAlign),
                                                   vAligns.value(cell->VAlign),
                                                   TCustPaintBox::FontText(*cell),
                                                   borderText(cell->LeftBorder),
                                                   borderText(cell->RightBorder),
                                                   borderText(cell->TopBorder),
                                                   borderText(cell->BottomBorder),
                                                   QString(),
                                                   wrapText(cell->WordWrap)};
    // Replaces the fourteen slots together, so no value that a band left in the first ones
    // remains.
    ValueSlots = values;
    const std::array<std::pair<QString, unsigned char>, SlotCount> rows = {{
        {QStringLiteral("文本"), TProp::Typed},
        {sysVarCaption, TProp::Listed},
        {QStringLiteral("格式"), TProp::Dialog},
        {aggregateCaption, TProp::Listed},
        {fieldCaption, TProp::Listed},
        {hAlignCaption, TProp::Listed},
        {vAlignCaption, TProp::Listed},
        {QStringLiteral("字体"), TProp::Dialog},
        {borderCaptions[0], TProp::Listed},
        {borderCaptions[1], TProp::Listed},
        {borderCaptions[2], TProp::Listed},
        {borderCaptions[3], TProp::Listed},
        {QStringLiteral("图像"), TProp::Dialog},
        {wrapCaption, TProp::Listed},
    }};
    for (int slot = 0; slot < SlotCount; ++slot)
        addProperty(rows[size_t(slot)].first, slot, rows[size_t(slot)].second);
    Grid->update();
}

// Fills the value list for the current row and then selects the entry that matches the cell.
// CurrentRow must already be the new row, because the branch is found through its caption.
void TCustToolForm::fillCellList(const TRCReportCell &cell)
{
    const QString caption = CaptionOf(CurrentRow);
    if (caption == sysVarCaption) {
        Grid->FillSysVarList();
        Grid->SelectSysVar(cell);
    } else if (caption == fieldCaption) {
        Grid->FillFieldList();
        Grid->SelectField(cell);
    } else if (caption == aggregateCaption) {
        Grid->FillAggregateList();
        Grid->SelectAggregate(cell);
    } else if (caption == hAlignCaption) {
        Grid->offer(hAligns);
        Grid->SelectHAlign(cell);
    } else if (caption == vAlignCaption) {
        Grid->offer(vAligns);
        Grid->SelectVAlign(cell);
    } else if (const qsizetype border = borderCaptions.indexOf(caption); border >= 0) {
        Grid->offer({present, none});
        // In the order of borderCaptions: 上边框 is at 2, and so is SelectTopBorder.
        const std::array<void (TCustPaintBox::*)(const TRCReportCell &), 4> select = {
            &TCustPaintBox::SelectLeftBorder, &TCustPaintBox::SelectRightBorder, &TCustPaintBox::SelectTopBorder,
            &TCustPaintBox::SelectBottomBorder};
        (Grid->*select[size_t(border)])(cell);
    } else if (caption == wrapCaption) {
        Grid->offer({yes, no});
        Grid->SelectWordWrap(cell);
        // Leaves before the focus call below, so filling the list for this row does not move the
        // focus into it.
        return;
    }
    Insp_ComboBox->setFocus();
}

void TCustToolForm::ApplyChoice()
{
    // Taken as a copy up front, since refreshCell empties and refills the list while the choice is
    // still being applied.
    const QString choice = Insp_ComboBox->currentText();
    // Overwrites only the current row's slot. The field and aggregate branches read each other's
    // slot, which therefore still holds the value from before the choice.
    SetPropValue(choice);
    if (const unsigned char kind = bandOfNode(Tree->currentItem()))
        applyBandChoice(kind, choice);
    else if (TRCReportCell *cell = cellNodeSelected() ? ShownCell() : nullptr)
        applyCellChoice(*cell, choice);
}

// Rebuilds the rows after the cell's text changed. The row number is saved first because
// ShowCellProperties resets it, and SelectProp then fills the editor afresh. The given editor is
// focused last, as fillCellList may have moved the focus to the value list. If the cell has
// vanished there are no rows and SelectProp does nothing.
void TCustToolForm::refreshCell(QWidget *focus)
{
    const int row = CurrentRow;
    ShowCellProperties(ShownRow, ShownIndex);
    setFocus();
    SelectProp(row);
    focus->setFocus();
    Sheet->update();
}

void TCustToolForm::applyCellChoice(TRCReportCell &cell, const QString &choice)
{
    const QString caption = CaptionOf(CurrentRow);
    // Sum and price give "Sum(#price#)", the form that AggregateText and namedField read back.
    const auto aggregateOf = [](const QString &function, const QString &field) {
        return function + QStringLiteral("(#") + field + QStringLiteral("#)");
    };
    if (caption == sysVarCaption) {
        // 无 changes nothing in the cell; the refresh then replaces the 无 already stored in the
        // slot with what the text really holds.
        if (choice != none)
            cell.SetText(QStringLiteral("#[") + choice + u']');
        refreshCell(Insp_ComboBox);
    } else if (caption == fieldCaption) {
        // A cell that is no aggregate has its whole text replaced by the field, and its tree node
        // is renamed to match. That node is the current one, as ApplyChoice comes here only with a
        // cell node selected.
        if (cell.Kind != TRCReportCell::AggregateKind) {
            cell.SetText(u'#' + choice + u'#');
            Sheet->update();
            // An aggregate keeps its function and changes its field: a row showing 合计 and the
            // choice price give "Sum(#price#)".
            Tree->currentItem()->setText(0, cell.Text);
        } else if (const QString function = functionOf(ValueSlots[aggregateSlot]);
                   !choice.isEmpty() && !function.isEmpty()) {
            cell.SetText(aggregateOf(function, choice));
        }
        refreshCell(Insp_ComboBox);
    } else if (caption == aggregateCaption) {
        // An aggregate keeps its bracketed part; a field cell becomes the
        // aggregate of its field.
        const QString function = functionOf(choice);
        // Choosing 平均 for "Sum(#price#)" keeps the text from the bracket on and gives
        // "Avg(#price#)". With 无 the function is empty, so neither branch runs and the text stays.
        if (!function.isEmpty() && cell.Kind == TRCReportCell::AggregateKind)
            cell.SetText(function + cell.Text.mid(cell.Text.indexOf(u'(')));
        else if (!function.isEmpty() && !ValueSlots[fieldSlot].isEmpty())
            cell.SetText(aggregateOf(function, ValueSlots[fieldSlot]));
        refreshCell(Insp_ComboBox);
    } else if (caption == hAlignCaption || caption == vAlignCaption) {
        // An unlisted choice returns the present alignment, so it can never be stored as a wrapped
        // -1.
        const auto chosen = [&](const QStringList &names, unsigned char current) {
            const qsizetype index = names.indexOf(choice);
            return index < 0 ? current : (unsigned char)index;
        };
        // The call takes both directions, so the one that was not chosen is passed on with its
        // present value. The other rows do not depend on it, and the slot already holds the
        // choice, so no refresh is needed.
        Sheet->SetAlignment(caption == hAlignCaption ? chosen(hAligns, cell.HAlign) : cell.HAlign,
                            caption == vAlignCaption ? chosen(vAligns, cell.VAlign) : cell.VAlign);
    } else if (const qsizetype border = borderCaptions.indexOf(caption); border >= 0) {
        const std::array<void (TRCReportCell::*)(bool), 4> set = {
            &TRCReportCell::SetLeftBorder, &TRCReportCell::SetRightBorder, &TRCReportCell::SetTopBorder,
            &TRCReportCell::SetBottomBorder};
        (cell.*set[size_t(border)])(choice == present);
        Sheet->update();
    } else if (caption == wrapCaption) {
        // The flag comes first, then the height, then the layout, so that each step works with the
        // result of the one before.
        cell.WordWrap = choice == yes;
        cell.CalcHeight();
        Sheet->UpdateLayout();
    }
}
