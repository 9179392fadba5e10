// The field-table editor's scene: the table 订单 (two rows) whose field 明细
// has the field table 订单明细 (序号 text 4, 品码 text 6, 规格 text 10, 数量
// whole number, 单价 and 金额 real), the goods table 商品 (品码, 品名; A01
// 螺丝, A02 螺母), opened in the real main window with 明细 current. The
// user's part in the editor and in the dialogs it opens is played by the
// moves given; the rows are read back from the file.
#pragma once

#include "tests/shell/fieldtables/FieldTableScene.h"

#include "platform/db/FieldValue.h"
#include "shell/columns/Unit_Frozen_Number.h"
#include "shell/fieldtables/Unit_EditFieldTable.h"
#include "shell/query/Unit_Find.h"
#include "shell/query/Unit_Sort.h"

#include <QLineEdit>

class EditFieldTableScene : public FieldTableScene {
public:
    static inline const QString details = QStringLiteral("订单明细");
    static inline const QString goods = QStringLiteral("商品");
    enum SubField { Number, Code, Kind, Count, Price, Amount };

    EditFieldTableScene()
        : goodsTable(system.createTable(goods, {{QStringLiteral("品码"), 0, 6}, {QStringLiteral("品名"), 0, 20}}))
    {
        system.appendRow(goods, {{QStringLiteral("品码"), QStringLiteral("A01")}, {QStringLiteral("品名"), QStringLiteral("螺丝")}});
        system.appendRow(goods, {{QStringLiteral("品码"), QStringLiteral("A02")}, {QStringLiteral("品名"), QStringLiteral("螺母")}});
        memoTable = makeFieldTable(details,
                                   {{QStringLiteral("序号"), 0, 4},
                                    {QStringLiteral("品码"), 0, 6},
                                    {QStringLiteral("规格"), 0, 10},
                                    {QStringLiteral("数量"), 5},
                                    {QStringLiteral("单价"), 8, 10, 2},
                                    {QStringLiteral("金额"), 8, 12, 2}},
                                   &subFields);
    }

    int ownerField() const { return fieldNumber(ordersTable, QStringLiteral("明细")); }
    void setInput(SubField subField, const std::vector<std::pair<QString, db::Value>> &values)
    {
        system.setSubFieldInput(ordersTable, ownerField(), memoTable, subFields.at(subField), values);
    }
    void matchCodeToGoods()
    {
        system.addMemoMatch(ordersTable, ownerField(), memoTable, subFields.at(Code), goodsTable,
                            fieldNumber(goodsTable, QStringLiteral("品名")), fieldNumber(goodsTable, QStringLiteral("品码")),
                            0);
    }
    // A formula of 订单 in stored number form whose target is the field's
    // sub-field (the field itself for a null sub-field).
    void addFormula(int expressionId, int field, const db::Value &subField, const QString &expression)
    {
        system.insert(QStringLiteral("TablesExpressionManager"),
                      {QStringLiteral("SystemNumber"), QStringLiteral("TableNumber"), QStringLiteral("FieldNumber"),
                       QStringLiteral("MemoTableFieldNumber"), QStringLiteral("ExpressionID"),
                       QStringLiteral("TablesNumber"), QStringLiteral("Expression")},
                      {SystemFixture::systemNumber, ordersTable, field, subField, expressionId, ordersTable, expression});
    }
    void addFormula(int expressionId, SubField target, const QString &expression)
    {
        addFormula(expressionId, ownerField(), subFields.at(target), expression);
    }
    // "table.field@sub-field" in stored number form.
    QString reference(SubField subField) const
    {
        return QStringLiteral("%1.%2@%3").arg(ordersTable).arg(ownerField()).arg(subFields.at(subField));
    }

    // The row keys of 订单's rows in the grid, first row first.
    qint32 ownerKey(int row)
    {
        return qint32(window().GridQuery->valueAt(row, window().GridQuery->fieldByName(QStringLiteral("RowID")).index())
                          .toLongLong());
    }
    // A stored row of the field table under the owner, by sub-field name.
    void storeRow(qint32 owner, qint32 key, const std::vector<std::pair<QString, db::Value>> &values)
    {
        std::vector<std::pair<QString, db::Value>> row{{QStringLiteral("FieldRowID"), owner},
                                                       {QStringLiteral("MRowID"), key}};
        row.insert(row.end(), values.begin(), values.end());
        system.appendRow(details, row);
    }
    // "序号|品码|规格|数量" per stored row of the owner, in file order.
    QStringList storedRows(qint32 owner) const
    {
        QStringList rows;
        for (const auto &row : system.dbfConnection()
                                   .query(QStringLiteral("select `序号`, `品码`, `规格`, `数量` from `订单明细` where `FieldRowID` = ?"),
                                          {owner})
                                   .rows) {
            QStringList values;
            for (const db::Value &value : row)
                values << db::valueText(value);
            rows << values.join(u'|');
        }
        return rows;
    }

    // Runs 编辑字段表 on the grid's row; the moves play the editor while it
    // is shown (after its opening), and what they leave is its answer.
    void edit(int row, const std::function<void(TForm_EditFieldTable &)> &moves)
    {
        window().GridQuery->setRecNo(row + 1);
        editorMoves = moves;
        run(&TForm_Tablinum::EditFieldTableClick);
    }
    // The editor's rows as "序号|品码|规格|数量", in view order.
    static QStringList shownRows(TForm_EditFieldTable &editor)
    {
        db::DataSet &rows = *editor.FieldTable_ADOXQuery;
        QStringList shown;
        for (int row = 0; row < rows.recordCount(); ++row) {
            QStringList values;
            for (const char *name : {"序号", "品码", "规格", "数量"})
                values << rows.textAt(row, rows.fieldByName(QString::fromUtf8(name)).index());
            shown << values.join(u'|');
        }
        return shown;
    }
    // Makes the column of the field current in the editor's grid.
    static void selectColumn(TForm_EditFieldTable &editor, const QString &field)
    {
        const TDBGridTnColumns &columns = editor.FieldTable_DBGrid->Columns();
        for (int index = 0; index < columns.Count(); ++index)
            if (columns[index].FieldName() == field)
                editor.FieldTable_DBGrid->SetSelectedIndex(index);
    }

    // --- the dialogs the editor opens
    QString frozenEntry;
    std::function<void(TForm_Sort &)> sortMoves;
    std::function<void(TForm_Find &)> findMoves;
    std::function<void(TForm_EditFieldTable &)> editorMoves;
    int editorResult = -1;
    QStringList dialogs; // object names, in the order shown

    const int goodsTable;
    int memoTable = 0;
    std::vector<int> subFields;

private:
    int play(QDialog &dialog)
    {
        dialogs << dialog.objectName();
        if (auto *editor = qobject_cast<TForm_EditFieldTable *>(&dialog)) {
            bool opened = false;
            ui::runCommand([&] {
                editor->FormActivate();
                opened = true;
            });
            if (!opened || !editorMoves)
                return int(QDialog::Rejected);
            editor->setResult(-1);
            ui::runCommand([&] { editorMoves(*editor); });
            return editorResult = editor->result();
        }
        if (auto *frozen = qobject_cast<TForm_FrozenCol *>(&dialog)) {
            frozen->FormActivate();
            frozen->Frozen_Edit->setText(frozenEntry);
            return int(QDialog::Accepted);
        }
        if (auto *find = qobject_cast<TForm_Find *>(&dialog)) {
            if (findMoves)
                findMoves(*find);
            return int(QDialog::Rejected);
        }
        if (auto *sort = qobject_cast<TForm_Sort *>(&dialog)) {
            if (!sortMoves)
                return int(QDialog::Rejected);
            sortMoves(*sort);
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    }

    ui::ModalScript editorScript{[this](QDialog &dialog) { return play(dialog); }};
};
