// The table commands' scene: a system opened in the real main window
// (TableScene.h) whose program folder holds the table designer as an
// installation does, with ways to play the designer's window by its
// controls' names (the test does not link the designer; the program loads
// it), and to read what the commands leave behind: log rows, files.
#pragma once

#include "tests/shell/TableScene.h"

#include "platform/db/Connection.h"
#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/ModalDialog.h"
#include "store/Unit_Initialize.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <stdexcept>

// The designer's window is played by its controls' names. Its own texts
// (its object name among them) go with the library when the program
// unloads it, so a script counts the showings rather than keep the names
// that ModalScript::shown() lists.
namespace designer {

// The designer built beside the test binary, copied into a program folder.
inline void install(const QString &programFolder)
{
    const QString library = QStringLiteral("libTnDesign.so");
    const QString target = QDir(programFolder).filePath(library);
    if (!QFile::exists(target) && !QFile::copy(QDir(QCoreApplication::applicationDirPath()).filePath(library), target))
        throw std::runtime_error("the table designer is not built beside the test");
}

template <typename Control>
Control &control(QDialog &dialog, const char *name)
{
    auto *found = dialog.findChild<Control *>(QLatin1String(name));
    if (!found)
        throw std::runtime_error(name);
    return *found;
}

// A new field at the end of the list, selected, with its name and kind.
inline void addField(QDialog &dialog, const QString &name, const QString &kind)
{
    control<QPushButton>(dialog, "AddField_Button").click();
    control<QLineEdit>(dialog, "FieldName_Edit").setText(name);
    QComboBox &kinds = control<QComboBox>(dialog, "FieldKind_ComboBox");
    kinds.setCurrentIndex(kinds.findText(kind));
}

inline void selectField(QDialog &dialog, int row)
{
    control<QTableWidget>(dialog, "Fields_Grid").setCurrentCell(row, 0);
}

// 确定; the dialog's result tells whether the design was written.
inline int confirm(QDialog &dialog)
{
    control<QPushButton>(dialog, "Ok_Button").click();
    return dialog.result();
}

} // namespace designer

class TableCommandsScene : public TableScene {
public:
    void open()
    {
        TableScene::open();
        designer::install(system.programFolder());
    }

    // Runs the window's command handler as its menu item does, so that a
    // command that stops or fails ends in its box, not in the test.
    void run(void (TForm_Tablinum::*handler)())
    {
        ui::runCommand([&] { (window().*handler)(); });
    }

    // The names of the system folder's files, sorted.
    QStringList files() const { return QDir(system.folder()).entryList(QDir::Files, QDir::Name); }

    QString storedTableName(int table) const
    {
        const db::ResultSet rows = system.connection().query(
            QStringLiteral("select [TableName] from [TableName] where [TableNumber] = ?"), {table});
        return rows.rows.empty() ? QString() : rows.rows.front().front().toString();
    }

    // The texts of the data tables' nodes of the open system, in tree order.
    QStringList tableNodes()
    {
        QStringList names;
        QTreeWidgetItem *tables = node({QStringLiteral("表")});
        for (int i = 0; tables && i < tables->childCount(); ++i)
            names << tables->child(i)->text(0);
        return names;
    }

    // What the grid's editor leaves when the user types into a cell.
    void type(const QString &fieldName, const QString &text)
    {
        window().GridQuery->fieldByName(fieldName).setAsString(text);
        window().Main_DBGrid->SetModified(true);
    }

    void setAutoSave(bool on) const
    {
        db::Connection(Unit_Initialize::SysConnStr)
            .execute(QStringLiteral("update SystemPara set AutoSaveTable = ?"), {on});
    }
};
