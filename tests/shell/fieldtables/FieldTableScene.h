// The field-table commands' scene: a system with the table 订单 (明细 and
// 客户 text, 件数 a whole number, two rows) opened in the real main window
// with 明细 the grid's current column, the user's part in the designer,
// the sub-field dialog and the input boxes played by one script, and the
// field table's rows and file read back.
#pragma once

#include "tests/shell/TableScene.h"

#include "platform/dbf/DbfTable.h"
#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/ModalDialog.h"
#include "shell/fieldtables/Unit_AppendMemoTable.h"
#include "shell/fieldtables/Unit_MemoTableSetup.h"
#include "shell/system/Unit_InputBox.h"
#include "store/FieldTableRows.h"
#include "store/Unit_Initialize.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include <deque>
#include <functional>
#include <optional>

// What the user does in one showing of the sub-field dialog; a part left
// out is left as the dialog shows it.
struct SubFieldTyping {
    SubFieldTyping(std::optional<QString> name = {}, std::optional<QString> kind = {}, std::optional<int> width = {},
                   std::optional<int> decimals = {})
        : name(std::move(name)), kind(std::move(kind)), width(width), decimals(decimals)
    {
    }

    std::optional<QString> name;
    std::optional<QString> kind;
    std::optional<int> width;
    std::optional<int> decimals;
};

// One MemoTableField row as stored.
struct SubFieldRow {
    QString name, title;
    int displayWidth, order, width, decimals;
    bool operator==(const SubFieldRow &) const = default;
};
inline void PrintTo(const SubFieldRow &row, std::ostream *out)
{
    *out << row.name.toStdString() << "/" << row.title.toStdString() << " shown " << row.displayWidth << " order "
         << row.order << " " << row.width << "," << row.decimals;
}

// A case of the tables of names typed into an input box: its name, what the
// box answers (nullopt: cancelled) and the message that must follow (empty:
// no box).
struct NameAnswerCase {
    const char *name;
    std::optional<QString> answer;
    QString message;
};

inline void PrintTo(const NameAnswerCase &c, std::ostream *out) { *out << c.name; }

class FieldTableScene : public TableScene {
public:
    static inline const QString orders = QStringLiteral("订单");

    FieldTableScene()
        : ordersTable(system.createTable(orders, {{QStringLiteral("明细"), 0, 20},
                                                  {QStringLiteral("客户"), 0, 10},
                                                  {QStringLiteral("件数"), 5}}))
    {
        system.appendRow(orders, {{QStringLiteral("明细"), QStringLiteral("甲")}, {QStringLiteral("件数"), 1}});
        system.appendRow(orders, {{QStringLiteral("明细"), QStringLiteral("乙")}, {QStringLiteral("件数"), 2}});
    }

    // The window with 订单 shown and the column of the field current.
    void open(const QString &field = QStringLiteral("明细"))
    {
        TableScene::open();
        selectTable(orders);
        selectColumn(field);
    }
    void selectColumn(const QString &field)
    {
        const TDBGridTnColumns &columns = window().Main_DBGrid->Columns();
        for (int index = 0; index < columns.Count(); ++index)
            if (columns[index].FieldName() == field)
                window().Main_DBGrid->SetSelectedIndex(index);
    }

    void run(void (TForm_Tablinum::*handler)())
    {
        ui::runCommand([&] { (window().*handler)(); });
    }

    // The field table of 明细 (or another field of 订单).
    fieldtables::FieldTableOwner owner(const QString &field = QStringLiteral("明细")) const
    {
        return {system.connectionString(), system.dbfConnectionString(), SystemFixture::systemNumber, ordersTable,
                fieldNumber(ordersTable, field)};
    }
    int makeFieldTable(const QString &name, const std::vector<TableFieldDefinition> &subFields,
                       std::vector<int> *numbers = nullptr)
    {
        return system.createMemoTable(ordersTable, fieldNumber(ordersTable, QStringLiteral("明细")), name, subFields,
                                      numbers);
    }

    // --- the user's part
    // The designer's moves; without them the designer is cancelled.
    std::function<void(TForm_MemoTableSetup &)> designerMoves;
    std::deque<SubFieldTyping> typings;
    std::deque<std::optional<QString>> answers; // input boxes; nullopt cancels
    QStringList shown;                          // captions of the dialogs shown
    QString inputBoxShown;                      // caption|label|text of the last input box
    QString focusAfterSubField;                 // the focused box when the sub-field dialog was left

    // The designer's rows as texts "name kind width decimals".
    static QStringList listRows(const TForm_MemoTableSetup &designer)
    {
        QStringList rows;
        for (int i = 0; i < designer.Field_ListView->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = designer.Field_ListView->topLevelItem(i);
            rows << QStringList{row->text(0), row->text(1), row->text(2), row->text(3)}.join(u' ');
        }
        return rows;
    }
    static void select(TForm_MemoTableSetup &designer, int row)
    {
        designer.Field_ListView->setCurrentItem(designer.Field_ListView->topLevelItem(row));
    }
    void add(TForm_MemoTableSetup &designer, const SubFieldTyping &typing)
    {
        typings.push_back(typing);
        designer.Button1->click();
    }
    void change(TForm_MemoTableSetup &designer, int row, const SubFieldTyping &typing)
    {
        select(designer, row);
        typings.push_back(typing);
        designer.Modify_Button->click();
    }

    // --- what is stored
    std::vector<SubFieldRow> subFieldRows() const
    {
        std::vector<SubFieldRow> rows;
        const db::ResultSet found = system.connection().query(
            QStringLiteral("select MemoTableFieldName, MFieldTitle, MDisplayWidth, MFieldOrder, MFieldwidth, "
                           "MFieldDigital from MemoTableField order by MFieldOrder"));
        for (const auto &row : found.rows)
            rows.push_back({row[0].toString(), row[1].toString(), row[2].toInt(), row[3].toInt(), row[4].toInt(),
                            row[5].toInt()});
        return rows;
    }
    int count(const QString &table) const
    {
        return system.connection().query(QStringLiteral("select count(*) from [%1]").arg(table)).rows.at(0).at(0).toInt();
    }
    // The field table's columns as "name type width decimals".
    QStringList fileColumns(const QString &name) const
    {
        QStringList columns;
        const dbf::Table table(QDir(system.folder()).filePath(name + QStringLiteral(".dbf")));
        for (const dbf::Column &column : table.columns())
            columns << QStringLiteral("%1 %2 %3 %4")
                           .arg(column.name, QString(QLatin1Char(column.type)))
                           .arg(column.width)
                           .arg(column.decimals);
        return columns;
    }
    QStringList files() const { return QDir(system.folder()).entryList(QDir::Files, QDir::Name); }
    static int logged(const QString &module)
    {
        return db::Connection(Unit_Initialize::SysConnStr)
            .query(QStringLiteral("select count(*) from SysLog where OperatModule = ?"), {module})
            .rows.at(0)
            .at(0)
            .toInt();
    }

    const int ordersTable;

private:
    int play(QDialog &dialog)
    {
        if (auto *designer = qobject_cast<TForm_MemoTableSetup *>(&dialog)) {
            bool opened = false;
            ui::runCommand([&] {
                designer->FormActivate();
                opened = true;
            });
            shown << designer->windowTitle();
            if (!opened || !designerMoves)
                return int(QDialog::Rejected);
            designerMoves(*designer);
            return designer->result();
        }
        if (auto *subField = qobject_cast<TForm_AppendMemoTable *>(&dialog)) {
            subField->FormActivate();
            shown << subField->windowTitle();
            if (typings.empty())
                return int(QDialog::Rejected);
            type(*subField, typings.front());
            typings.pop_front();
            subField->Ok_Button->click();
            focusAfterSubField = subField->focusWidget() ? subField->focusWidget()->objectName() : QString();
            return subField->result();
        }
        if (auto *box = qobject_cast<TForm_InputBox *>(&dialog)) {
            inputBoxShown = box->windowTitle() + u'|' + box->Title_Label->text() + u'|' + box->InputBox_Edit->text();
            shown << box->windowTitle();
            const std::optional<QString> answer = answers.empty() ? std::nullopt : answers.front();
            if (!answers.empty())
                answers.pop_front();
            if (!answer)
                return int(QDialog::Rejected);
            box->InputBox_Edit->setText(*answer);
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    }

    static void type(TForm_AppendMemoTable &dialog, const SubFieldTyping &typing)
    {
        if (typing.name)
            dialog.Field_Edit->setText(*typing.name);
        if (typing.kind) {
            dialog.FieldType_ComboBox->setCurrentIndex(dialog.FieldType_ComboBox->findText(*typing.kind));
            dialog.FieldType_ComboBoxChange();
        }
        if (typing.width)
            dialog.Length_SpinEdit->setValue(*typing.width);
        if (typing.decimals)
            dialog.Digital_SpinEdit->setValue(*typing.decimals);
    }

    ui::ModalScript script{[this](QDialog &dialog) { return play(dialog); }};
};
