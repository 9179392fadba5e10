// The export dialog through 数据导出 of the real main window: its column
// list, 全选, the save form it asks, and every refusal and question before
// anything is written.
#include "tests/shell/exchange/ExportScene.h"

#include "platform/db/Connection.h"
#include "platform/dbf/TableFiles.h"
#include "store/ADOBatchMove.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The helpers look at the result from outside the dialog: log rows and table columns are read over
// connections of their own, so a test sees what was really written and not what the dialog
// believes.
class DataExport : public ExportScene {
protected:
    // Gives the captions in list order, so a comparison with a full list checks the order of the
    // columns too.
    static QStringList texts(const QListWidget &list, Qt::CheckState state)
    {
        QStringList names;
        for (int row = 0; row < list.count(); ++row)
            if (list.item(row)->checkState() == state)
                names << list.item(row)->text();
        return names;
    }

    // Each row becomes "system|module", such as "工资|数据导出". The query sets no order and returns
    // every entry, so callers filter for the command they mean.
    QStringList logRows() const
    {
        QStringList rows;
        for (const auto &row : db::Connection(Unit_Initialize::SysConnStr)
                                   .query(QStringLiteral("select SystemName, OperatModule from SysLog"))
                                   .rows)
            rows << row.at(0).toString() + u'|' + row.at(1).toString();
        return rows;
    }

    // A free table of the shown table's name with one column of its own.
    void makeOldTable(const QString &folder) const
    {
        // The single column 旧 serves as a marker: columnsOf() gives just it while the old table
        // stands, and the exported columns once it was replaced.
        db::Connection(TIM().BuildVfpConnectionString(folder))
            .execute(QStringLiteral("create table `%1` (`旧` Char(4))").arg(salary));
    }
    static QStringList columnsOf(const QString &folder)
    {
        QStringList names;
        // Looks for the table under the shown table's name, whatever file name the test chose,
        // because an exported table keeps that name.
        for (const db::ColumnInfo &column : db::Connection(TIM().BuildVfpConnectionString(folder)).columns(salary))
            names << column.name;
        return names;
    }
};

TEST_F(DataExport, ListsTheGridsColumnsButTheRowKeyAndFollowsTheSelectAllBox)
{
    TForm_ExportData dialog(&window());
    // Called by hand, since the dialog is never shown here; the list is filled by this call.
    dialog.FormActivate();
    QListWidget &list = *dialog.SelectField_CheckListBox;
    const QStringList all{"姓名", "年龄", "工资", "生日", "在职", "简历"};
    EXPECT_EQ(texts(list, Qt::Unchecked), all);
    EXPECT_EQ(list.currentRow(), 0);

    dialog.SelectAll_CheckBox->setChecked(true);
    EXPECT_EQ(texts(list, Qt::Checked), all);
    // Row 2 is 工资. Unchecking it must clear the box, and that change of the box must not uncheck
    // the other five, hence the count of 5 below.
    list.item(2)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(dialog.SelectAll_CheckBox->isChecked());
    EXPECT_EQ(texts(list, Qt::Checked).size(), 5);
    // Checking the last open column completes the list, so the box comes back on without being
    // touched.
    list.item(2)->setCheckState(Qt::Checked);
    EXPECT_TRUE(dialog.SelectAll_CheckBox->isChecked());
    dialog.SelectAll_CheckBox->setChecked(false); // clearing it changes no column
    EXPECT_EQ(texts(list, Qt::Checked), all);
}

TEST_F(DataExport, AsksForTheFileInTheSystemsDataFolderWhenThereIsOneAndLogsTheCommand)
{
    // The empty file answer cancels the save form. This run happens before the folder Data exists
    // and the next one after it, within the same window, so the folder has to be looked up anew
    // for each export.
    exportRows({QStringLiteral("姓名")}, {});
    ASSERT_TRUE(QDir(system.folder()).mkdir(QStringLiteral("Data")));
    exportRows({QStringLiteral("姓名")}, {});
    // One request after two exports: `saveRequests` speaks only of the latest run, which is the
    // one with the Data folder.
    ASSERT_EQ(saveRequests.size(), 1);
    const ui::SaveFileRequest &request = saveRequests.front();
    EXPECT_EQ(request.title, QStringLiteral("创建数据表"));
    EXPECT_EQ(request.folder, QDir(system.folder()).filePath(QStringLiteral("Data")));
    EXPECT_EQ(request.fileName, system.systemName());
    EXPECT_EQ(request.type, 0);
    QStringList types;
    for (const ui::FileType &type : request.types)
        types << type.filter + u' ' + type.extension;
    EXPECT_EQ(types, QStringList({"Access2000(*.mdb) .mdb", "Dbase 5.0(*.dbf) .dbf", "FoxPro(*.dbf) .dbf",
                                  "Excel 8.0(*.xls) .xls", "Text(*.txt) .txt"}));
    // Both runs were cancelled in the save form and still appear, so the entry records the command
    // and not a finished export.
    EXPECT_EQ(logRows().filter(QStringLiteral("数据导出")),
              QStringList({"工资|数据导出", "工资|数据导出"}));
    EXPECT_TRUE(messages().messages().isEmpty());
}

TEST_F(DataExport, TheFirstRequestStartsInTheSystemFolderWithoutADataFolder)
{
    exportRows({QStringLiteral("姓名")}, {});
    ASSERT_EQ(saveRequests.size(), 1);
    EXPECT_EQ(saveRequests.front().folder, system.folder());
}

// Each case is one reason to refuse, with the message it must give. `columns` are the ones to
// check in the list, and `type` is the file type picked in the save form.
struct RefusalCase {
    const char *name;
    QStringList columns;
    int type;
    // Where the chosen file lies: the system folder, or the outside folder
    // holding a system file of another system when that is set.
    bool inSystemFolder;
    bool besideASystemFile;
    QString file;
    QString message;
};

class Refusals : public DataExport, public testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusals, WriteNothing)
{
    const RefusalCase &c = GetParam();
    if (c.besideASystemFile) {
        // An empty file is enough, as nothing is written into it. It is created before the folder
        // is listed, so it belongs to the state that must stay.
        QFile systemFile(target(QStringLiteral("旧系统.DBS")));
        ASSERT_TRUE(systemFile.open(QIODevice::WriteOnly));
    }
    const QString folder = c.inSystemFolder ? system.folder() : outside.path();
    const QString tableFile = QDir(system.folder()).filePath(salary + QStringLiteral(".dbf"));
    // An ASSERT cannot be used in a lambda that returns a value, so a table that fails to open
    // yields empty bytes here, and the comparison at the end reports it.
    const QByteArray before = [&] {
        QFile file(tableFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const QStringList filesBefore = QDir(folder).entryList(QDir::Files);

    exportRows(c.columns, {QDir(folder).filePath(c.file), c.type});

    // Compares the whole list, so the refusal must be the only box: no question before it and no
    // success message after it.
    EXPECT_EQ(messageTexts(), QStringList{c.message});
    // Names alone would not reveal a table rewritten in place, which is why the bytes of the
    // system's own table are compared as well.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), filesBefore);
    QFile file(tableFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Export, Refusals,
    testing::Values(
        RefusalCase{"NoColumnChecked", {}, ExportScene::Foxpro, false, false, QStringLiteral("导出.dbf"),
                    QStringLiteral("警告信息:") + TForm_ExportData::noColumns},
        RefusalCase{"AnAccessDatabase", {QStringLiteral("姓名")}, ExportScene::Access, false, false,
                    QStringLiteral("导出"), QStringLiteral("警告信息:") + TADOBatchMove::AccessRefusal},
        RefusalCase{"AFoxproTableInTheSystemFolder", {QStringLiteral("姓名")}, ExportScene::Foxpro, true, false,
                    QStringLiteral("导出.dbf"), QStringLiteral("警告信息:") + TForm_ExportData::systemFolder},
        RefusalCase{"ADbaseTableBesideASystemFile", {QStringLiteral("姓名")}, ExportScene::Dbase, false, true,
                    QStringLiteral("导出.dbf"), QStringLiteral("警告信息:") + TForm_ExportData::systemFolder}),
    [](const testing::TestParamInfo<RefusalCase> &info) { return std::string(info.param.name); });

TEST_F(DataExport, AWorkbookOrTextNeverTakesThePlaceOfASystemsFile)
{
    const QString store = QDir(system.folder()).filePath(QStringLiteral("Data.mdb"));
    const qint64 size = QFileInfo(store).size();
    // Queued before the export, so the user has already agreed to replace the file when the
    // refusal comes: a Yes in the save form must not be enough to overwrite a system's file.
    messages().answer(ui::Button::Yes); // the save form's question
    exportRows({QStringLiteral("姓名")}, {store, Text});
    // Takes the last box, because the save form's question was recorded before it.
    EXPECT_EQ(messageTexts().last(), QStringLiteral("警告信息:") + TForm_ExportData::systemFile);
    EXPECT_EQ(QFileInfo(store).size(), size);
    // The same folder with an unused name succeeds, so for text the guard looks at the file and
    // not at the folder, unlike the FoxPro table refused there above.
    exportRows({QStringLiteral("姓名")}, {QDir(system.folder()).filePath(QStringLiteral("名单")), Text});
    EXPECT_EQ(messageTexts().last(), QStringLiteral("提示信息:") + TForm_ExportData::done);
}

TEST_F(DataExport, NoColumnCheckedAsksForNoFile)
{
    exportRows({}, {target(QStringLiteral("导出.dbf")), Foxpro});
    // The check of the columns comes before the save form, so the user is not asked for a file
    // that could not be used.
    EXPECT_TRUE(saveRequests.isEmpty());
}

struct ReplaceCase {
    const char *name;
    QString file;         // chosen in the outside folder
    // Handed out in order to the boxes that ask. The closing success message needs no entry here.
    QList<ui::Button> answers;
    QStringList questions; // captions of the boxes before the last one
    bool replaced;
};

class Replacing : public DataExport, public testing::WithParamInterface<ReplaceCase> {};

TEST_P(Replacing, AnExistingTableOnlyWhenTheUserAgrees)
{
    const ReplaceCase &c = GetParam();
    // Put in place first, so every case meets a table with the name the export is going to use.
    makeOldTable(outside.path());
    for (ui::Button answer : c.answers)
        messages().answer(answer);
    exportRows({QStringLiteral("姓名"), QStringLiteral("年龄")}, {target(c.file), Foxpro});
    QStringList captions;
    for (const ui::Message &message : messages().messages())
        captions << message.caption;
    // Success adds one caption after the questions. After a No the question stays the last box, so
    // a declined export reports nothing.
    EXPECT_EQ(captions, c.questions + (c.replaced ? QStringList{"提示信息"} : QStringList{}));
    EXPECT_EQ(columnsOf(outside.path()), c.replaced ? QStringList({"姓名", "年龄"}) : QStringList{"旧"});
}

// With the name 导出 the save form finds no such file and stays silent, but the export would replace
// 工资 in that folder, so it asks itself under 存盘提示. With 工资.dbf the save form has already asked
// under 创建数据表, and a second question would break the expected captions.
INSTANTIATE_TEST_SUITE_P(
    Export, Replacing,
    testing::Values(ReplaceCase{"AnotherNameAnsweredNo", QStringLiteral("导出"), {ui::Button::No}, {"存盘提示"}, false},
                    ReplaceCase{"AnotherNameAnsweredYes", QStringLiteral("导出"), {ui::Button::Yes}, {"存盘提示"}, true},
                    ReplaceCase{"TheTablesOwnFileAskedOnceBySaveForm", QStringLiteral("工资.dbf"), {ui::Button::Yes},
                                {"创建数据表"}, true}),
    [](const testing::TestParamInfo<ReplaceCase> &info) { return std::string(info.param.name); });

TEST_F(DataExport, ACancelledSeparatorWindowWritesNothingAndSaysNothing)
{
    ui::SaveFileScript files{{target(QStringLiteral("导出.txt")), Text}};
    // One script answers both windows. The separator window opens inside the click on
    // CreateTable_Button, so this callback is entered a second time before the first call returns;
    // the cast tells the two apart.
    ui::ModalScript modal([&](QDialog &dialog) {
        if (auto *form = qobject_cast<TForm_ExportData *>(&dialog)) {
            form->FormActivate();
            form->SelectAll_CheckBox->setChecked(true);
            form->CreateTable_Button->click();
            // Passes on the result the form has after the click, instead of inventing an answer
            // for it.
            return form->result();
        }
        return int(QDialog::Rejected);
    });
    window().Data_export->trigger();
    // The order proves the nesting: the separator window was reached from the export dialog, so
    // the missing file is due to its cancellation and not to an earlier stop.
    EXPECT_EQ(modal.shown(), QStringList({"Form_ExportData", "FrmTextFormat"}));
    EXPECT_TRUE(messages().messages().isEmpty());
    EXPECT_FALSE(QFile::exists(target(QStringLiteral("导出.txt"))));
}

} // namespace
