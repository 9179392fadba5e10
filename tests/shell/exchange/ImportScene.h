// The system of the import tests: the table scene's 工资 (TableScene.h)
// holding the data table 工资 with a text, integer, real, date, logical,
// memo and picture field and one row, opened in the real main window with
// the table shown; outside tables to import in a folder of their own; and
// helpers that play the wizard and read back the table and the folder.
#pragma once

#include "tests/shell/TableScene.h"

#include "platform/db/Connection.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/ModalDialog.h"
#include "shell/exchange/Unit_DataInput.h"
#include "store/TIM.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <stdexcept>

class ImportScene : public TableScene {
public:
    static inline const QString pay = QStringLiteral("工资");

    ImportScene()
    {
        payTable = system.createTable(pay, {{QStringLiteral("姓名"), 0, 8},
                                            {QStringLiteral("年龄"), 5},
                                            {QStringLiteral("工资"), 8, 10, 2},
                                            {QStringLiteral("生日"), 1},
                                            {QStringLiteral("在职"), 6},
                                            {QStringLiteral("简历"), 7},
                                            {QStringLiteral("照片"), 4}});
        oldKey = system.appendRow(pay, {{QStringLiteral("姓名"), QStringLiteral("老王")},
                                        {QStringLiteral("年龄"), qint64(50)},
                                        {QStringLiteral("工资"), 1000.0}});
        if (!outside.isValid())
            throw std::runtime_error("no folder for the sources");
    }

    // The window open on the system with 工资 shown.
    void show()
    {
        open();
        selectTable(pay);
    }

    QString outsideFolder() const { return outside.path(); }
    db::Connection outsideTables() const { return db::Connection(TIM().BuildVfpConnectionString(outside.path())); }
    // A FoxPro table of the outside folder: its columns as a create
    // statement writes them, then its rows as insert statements' values.
    QString foxTable(const QString &name, const QString &columns, const QStringList &rows) const
    {
        outsideTables().execute(QStringLiteral("create table `%1` (%2)").arg(name, columns));
        for (const QString &row : rows)
            outsideTables().execute(QStringLiteral("insert into `%1` values (%2)").arg(name, row));
        return QDir(outside.path()).filePath(name + QStringLiteral(".dbf"));
    }

    // Runs 数据导入 from its menu item with the wizard played as told; the
    // names of the dialogs shown.
    QStringList import(const std::function<void(TForm_DataInput &)> &play)
    {
        ui::ModalScript script([&](QDialog &shown) {
            auto &wizard = dynamic_cast<TForm_DataInput &>(shown);
            wizard.FormActivate();
            play(wizard);
            return wizard.result();
        });
        window().Data_Import->trigger();
        return script.shown();
    }

    // Page 0: the file chosen in the open dialog, then 下一步.
    static void chooseSource(TForm_DataInput &wizard, const QString &file)
    {
        ui::OpenFileScript chooser{file};
        wizard.File_ButtonClick();
        wizard.Next_ButtonClick();
    }
    // A row of the mapping grid: selected or not, taking the source column.
    static void map(TForm_DataInput &wizard, const QString &column, const QString &source, bool selected = true)
    {
        db::MemoryDataSet &rows = *wizard.FieldSelection();
        if (!rows.locate(TForm_DataInput::ColumnName, column))
            throw std::runtime_error("no such row of the mapping grid");
        rows.edit();
        rows.fieldByName(TForm_DataInput::Selected).setAsBoolean(selected);
        rows.fieldByName(TForm_DataInput::SourceName).setAsString(source);
        rows.post();
    }
    static void relate(TForm_DataInput &wizard, const QString &column, const QString &source)
    {
        db::MemoryDataSet &rows = *wizard.Relations();
        rows.first();
        rows.edit();
        rows.fieldByName(TForm_DataInput::RelatedColumn).setAsString(column);
        rows.fieldByName(TForm_DataInput::RelatedSource).setAsString(source);
        rows.post();
    }
    static void addCondition(TForm_DataInput &wizard, const QString &column, const QString &op, const QString &content,
                             const QString &connector = QStringLiteral("And"))
    {
        wizard.Field_ComboBox->setEditText(column);
        wizard.Condition_ComboBox->setEditText(op);
        wizard.Content_Edit->setText(content);
        wizard.Connect_ComboBox->setEditText(connector);
        wizard.Append_ButtonClick();
    }

    // The rows of 工资 as "value|value|...", sorted.
    QStringList rows(const QString &columns) const
    {
        return sortedLines(system.dbfConnection().query(QStringLiteral("select %1 from `工资`").arg(columns)));
    }
    QStringList systemFiles() const { return QDir(system.folder()).entryList(QDir::Files, QDir::Name); }

    int payTable = 0;
    qint32 oldKey = 0;

private:
    QTemporaryDir outside;
};
