// The field-table editor's row commands: new rows, deletion, copying and
// pasting rows.
//
// Promises:
// - Every new row, however it was made (增加记录, 插入记录, the grid itself),
//   goes through FillNewRow: a key no row of the file or of this opening
//   holds, registered at once, the owner's key, the columns' defaults, the
//   automatic numbers (counted on from the row above an appended row, from
//   the row below an inserted one) and the fills.
// - A paste writes over the owner's rows from the current one and stops at
//   the owner's last row: it never adds a row, and never writes a picture
//   (binary) column. The pasted values run no entry rule.
// - A read-only editor changes no row.
#include "shell/fieldtables/Unit_EditFieldTable.h"

#include "TnGrid/DBGridPro.h"
#include "platform/db/FieldValue.h"
#include "platform/text/AsciiCase.h"
#include "shell/UNIT_Tablinum.h"
#include "store/RowKeys.h"
#include "store/Unit_Initialize.h"

#include <QClipboard>
#include <QApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScopedValueRollback>

namespace {

bool isKeyColumn(const QString &name)
{
    const QString lowered = text::asciiLower(name);
    return lowered == QLatin1String("fieldrowid") || lowered == QLatin1String("mrowid");
}

// The line edit that holds the focus (the grid's cell editor, say), if any.
QLineEdit *focusedLineEdit() { return qobject_cast<QLineEdit *>(QApplication::focusWidget()); }

} // namespace

std::vector<SubFieldInputRows::InputRow> TForm_EditFieldTable::rules() const
{
    using namespace Unit_Initialize;
    return SubFieldInputRows::Read(DataConnStr, CurSystemNumber, CurTableNumber, OwnerFieldNumber);
}

void TForm_EditFieldTable::forEachRow(const std::function<void(int row)> &visit)
{
    db::DataSet &rows = *FieldTable_ADOXQuery;
    const db::Bookmark back = rows.bookmark();
    FieldTable_DBGrid->BeginUpdate();
    rows.disableControls();
    const auto release = qScopeGuard([&] {
        if (rows.bookmarkValid(back))
            rows.gotoBookmark(back);
        rows.enableControls();
        FieldTable_DBGrid->EndUpdate();
    });
    rows.first();
    for (int row = 0; !rows.eof(); ++row) {
        visit(row);
        rows.next();
    }
}

void TForm_EditFieldTable::addRow(bool append)
{
    if (readOnly || !FieldTable_ADOXQuery || !FieldTable_ADOXQuery->isActive())
        return;
    FieldTable_DBGrid->SetModified(true);
    if (append) {
        FieldTable_ADOXQuery->last();
        FieldTable_ADOXQuery->append();
    } else {
        FieldTable_ADOXQuery->insert();
    }
}

void TForm_EditFieldTable::AddClick() { addRow(true); }

void TForm_EditFieldTable::InsertClick() { addRow(false); }

void TForm_EditFieldTable::FillNewRow(db::DataSet &rows)
{
    using namespace Unit_Initialize;
    const QScopedValueRollback guard(writingRows, true);
    const bool appended = rows.currentRow() + 1 == rows.recordCount();
    const int counted = rows.currentRow() + (appended ? -1 : 1);
    const std::vector<SubFieldInputRows::InputRow> inputs = rules();
    QStringList previous;
    for (const SubFieldInputRows::InputRow &rule : inputs) {
        const db::Field *numbered = rule.IsAutoNo ? rows.findField(subFieldName(rule.MemoTableFieldNumber)) : nullptr;
        previous << (numbered ? db::valueText(rows.valueAt(counted, numbered->index())) : QString());
    }

    const qint32 key = registry->drawUnusedKey(CurRowID, &TForm_Tablinum::RandomRowID);
    rows.fieldByName(QStringLiteral("MRowID")).setAsInteger(key);
    rows.fieldByName(QStringLiteral("FieldRowID")).setAsInteger(CurRowID);
    ApplyColumnDefaults(rows);
    registry->add(key, CurRowID);
    for (size_t k = 0; k < inputs.size(); ++k)
        if (inputs[k].IsAutoNo)
            ApplyAutoNumber(inputs[k], previous.at(qsizetype(k)));
    for (const SubFieldInputRows::InputRow &rule : inputs)
        if (rule.IsFill)
            ApplyFillRule(rule);
}

void TForm_EditFieldTable::DeleteClick()
{
    using namespace Unit_Initialize;
    db::DataSet *rows = FieldTable_ADOXQuery.get();
    if (readOnly || !rows || !rows->isActive() || rows->isEmpty())
        return;
    const qint32 key = static_cast<qint32>(rows->fieldByName(QStringLiteral("MRowID")).asInteger());
    if (!registry->contains(key, CurRowID))
        return;
    FieldTable_DBGrid->SetModified(true);
    registry->remove(key, CurRowID);
    rows->deleteRecord();
}

void TForm_EditFieldTable::CopyMenuClick()
{
    QClipboard &clipboard = *QApplication::clipboard();
    clipboard.clear();
    Unit_Initialize::CopiedRows.clear();
    if (FieldTable_ADOXQuery && FieldTable_ADOXQuery->isActive() && FieldTable_DBGrid->SelectedRecords().Count() > 0) {
        TDBGridTnColumns &columns = FieldTable_DBGrid->Columns();
        forEachRow([&](int) {
            if (!FieldTable_DBGrid->SelectedRecords().CurrentRowSelected())
                return;
            QStringList texts;
            for (int i = 0; i < columns.Count(); ++i) {
                if (isKeyColumn(columns[i].FieldName()))
                    continue;
                const db::Field *field = columns[i].GetField();
                texts << (field ? field->asString() : QString());
            }
            Unit_Initialize::CopiedRows << texts;
        });
    } else if (QLineEdit *edit = focusedLineEdit(); edit && edit->hasSelectedText()) {
        clipboard.setText(edit->selectedText());
    }
    enableCommands();
    FieldTable_DBGrid->setEnabled(true);
}

void TForm_EditFieldTable::PasteMenuClick()
{
    using namespace Unit_Initialize;
    if (readOnly || !FieldTable_ADOXQuery || !FieldTable_ADOXQuery->isActive())
        return;
    if (!QApplication::clipboard()->text().isEmpty()) {
        if (QLineEdit *edit = focusedLineEdit())
            edit->paste();
        return;
    }
    db::DataSet &rows = *FieldTable_ADOXQuery;
    if (CopiedRows.isEmpty() || rows.isEmpty())
        return;
    FieldTable_DBGrid->SetModified(true);
    const QScopedValueRollback guard(writingRows, true);
    TDBGridTnColumns &columns = FieldTable_DBGrid->Columns();
    const int count = std::min<int>(int(CopiedRows.size()), rows.recordCount());
    FieldTable_DBGrid->BeginUpdate();
    rows.disableControls();
    const auto release = qScopeGuard([&] {
        rows.enableControls();
        FieldTable_DBGrid->EndUpdate();
    });
    for (int k = 0; k < count; ++k) {
        const QStringList &texts = CopiedRows.at(k);
        int position = 0;
        for (int i = 0; i < columns.Count() && !texts.isEmpty(); ++i) {
            if (isKeyColumn(columns[i].FieldName()))
                continue;
            const QString value = texts.at(std::min<qsizetype>(position++, texts.size() - 1)).trimmed();
            db::Field *field = columns[i].GetField();
            if (!field || db::categoryOf(field->kind()) == db::FieldCategory::Binary)
                continue;
            if (rows.state() == db::DataSetState::Browse)
                rows.edit();
            field->setAsString(value);
        }
        // The owner's last row ends the paste: no row is added.
        if (rows.recNo() == rows.recordCount())
            break;
        rows.next();
    }
    rows.checkBrowseMode();
}
