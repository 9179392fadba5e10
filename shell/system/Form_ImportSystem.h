// The table-import dialog "导入系统": brings tables of a FoxPro folder (a
// system folder or any folder of free tables) or of an Access database into
// the open system as data tables of its own (ImportSources.h and
// TableImport.h hold the work).
//
// Promises:
// - Each listed name keeps the source it was read from; a name that is
//   listed already, in any case of its Latin letters, is not listed again.
// - Before anything is written every checked table is checked (its name,
//   free in the system, its field names, its column kinds); the first that
//   fails is named and nothing is written.
// - Declining the question leaves the metadata store as it was.
// - Tables imported stay imported and listed (tree, name list, system file)
//   even when a later one fails, which leaves nothing of itself; then the
//   error is shown.
#pragma once

#include "shell/OpeningDialog.h"
#include "store/ImportSources.h"

#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TForm_ImportSystem : public OpeningDialog {
    Q_OBJECT

public:
    // showSelectionAgain lets the main window show its selected node anew.
    explicit TForm_ImportSystem(std::function<void()> showSelectionAgain, QWidget *parent = nullptr);

    // Shows the open system's name.
    void FormActivate() override;
    // Asks for the source's folder (and Access file) and lists its tables.
    void File_ButtonClick();
    // Lists the tables of the working state's source, checked.
    void GetSourceTableNames();
    void Select_CheckBoxClick();
    void Ok_ButtonClick();

    QLabel *System_Label;
    QLineEdit *FileDir_Edit;
    QPushButton *File_Button;
    QListWidget *TableName_CheckListBox;
    QCheckBox *Select_CheckBox;
    QPushButton *Ok_Button;
    QPushButton *Cancel_Button;

private:
    struct Listed {
        QString table;
        std::size_t source; // index into sources
    };
    std::vector<Listed> checkedTables() const;
    // Imports the tables in order and lists those imported; the first
    // failure ends the import, and its error is rethrown once they are listed.
    void ImportTables(const std::vector<Listed> &tables);

    std::function<void()> showSelectionAgain;
    std::vector<SystemImport::Source> sources;
};

extern TForm_ImportSystem *Form_ImportSystem;
