// What the designer's content commands put into the current cell: the text
// and kind of each, the fields the statistics dialog offers, the expression
// dialog reached through its command, and pictures.
#include "DesignerFixture.h"
#include "tests/support/CaseNames.h"

#include "designer/RCExpr.h"
#include "designer/RCInsertField.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/ModalDialog.h"
#include "report/RCVar.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace designertest {
namespace {

// The entries of a dialog's list, by the list's object name.
QStringList entries(QDialog &dialog, const char *list)
{
    QStringList texts;
    const auto *box = dialog.findChild<QListWidget *>(QString::fromLatin1(list));
    // A list that is not found gives no entries, so the caller's comparison fails instead of the
    // test crashing.
    for (int i = 0; box && i < box->count(); ++i)
        texts << box->item(i)->text();
    return texts;
}

// Makes `entry` of a dialog's list the chosen one; an empty entry leaves
// the list with nothing selected.
void choose(QDialog &dialog, const char *list, const QString &entry)
{
    auto *box = dialog.findChild<QListWidget *>(QString::fromLatin1(list));
    // ASSERT returns from this function alone, which is why it is void; the calling script goes on
    // with the failure recorded.
    ASSERT_NE(box, nullptr) << list;
    // Drops any selection the dialog made for itself, so an empty entry really leaves nothing
    // selected.
    box->clearSelection();
    if (entry.isEmpty())
        return;
    const QList<QListWidgetItem *> found = box->findItems(entry, Qt::MatchExactly);
    // Fails for a missing entry and for a doubled one, where the choice would be unclear.
    ASSERT_EQ(found.size(), 1) << entry.toStdString();
    box->setCurrentItem(found.front());
}

// Starts with 原文 in the middle cell of the detail row and that cell selected, so a test can tell a
// replaced text from an untouched one.
class ContentsTest : public DesignerTest {
protected:
    ContentsTest()
    {
        // Set before the bands are created, so that their rows have the three columns and cell 1
        // exists.
        sheet.SetDefaultColumns(3);
        designer->ReportBandCreate();
        sheet.GetCell(detailRow, 1)->SetText(QStringLiteral("原文"));
        sheet.SelectCellAt(detailRow, 1);
    }

    // Looks the cell up at each call, so a test sees what the sheet holds now.
    TRCReportCell &current() const { return *sheet.GetCell(detailRow, 1); }

    // Initialized before the constructor's body runs, which already uses it; the designer comes
    // from the base class and exists by then.
    TRCReportControl &sheet = *designer->RCReportControl1;
    // Page header, report header, page-layout header, then the detail row.
    static constexpr int detailRow = 3;
};

using Play = std::function<void(QDialog &)>;

// One command, what is done in its dialog, and the text and kind the cell should then have.
struct InsertCase {
    const char *name;
    // A pointer to a member, so the table can name an action before any designer exists; the test
    // joins it to its own designer.
    QAction *TForm_LReportDesign::*command;
    Play play;
    const char *text;
    unsigned char kind;
};

void PrintTo(const InsertCase &c, std::ostream *out) { *out << c.name; }

// Makes a script that picks a function and a field in the statistics dialog. It is run after this
// function has returned, so the two pointers are captured by value; they point to string literals,
// which last as long as the program.
Play statistics(const char *function, const char *field)
{
    return [=](QDialog &dialog) {
        choose(dialog, "SystemFunc_ListBox", QString::fromUtf8(function));
        choose(dialog, "SourceField_ListBox", QString::fromUtf8(field));
    };
}

class InsertTest : public ContentsTest, public testing::WithParamInterface<InsertCase> {};

TEST_P(InsertTest, WritesItsTextIntoTheCurrentCell)
{
    const InsertCase &c = GetParam();
    // Set up before the command is triggered, because the dialog it opens is modal and would
    // otherwise wait for a user.
    ui::ModalScript modal([&](QDialog &dialog) {
        c.play(dialog);
        return int(QDialog::Accepted);
    });
    QAction *command = designer.get()->*c.command;
    // A disabled action ignores trigger(), which would look like a command writing the wrong text.
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
    EXPECT_EQ(current().Text, QString::fromUtf8(c.text));
    // As int, a mismatch is printed as a number and not as a character.
    EXPECT_EQ(int(current().Kind), int(c.kind));
    // This static carries the text from the dialog to the cell and must be empty afterwards, or it
    // could reach a later insertion.
    EXPECT_TRUE(RCVar::InsertFieldText.isEmpty());
    // The sheet's data sets are not left behind for a later document.
    EXPECT_EQ(RCVar::MasterDataSet, nullptr);
}

// 记录数 writes the same text with a field or without, while 合计 without a field leaves 原文 and the
// text kind as they were. An expression stays a text cell even when it contains Sum.
INSTANTIATE_TEST_SUITE_P(
    Commands, InsertTest,
    testing::Values(
        InsertCase{"DataField", &TForm_LReportDesign::InsertField1,
                   [](QDialog &dialog) { choose(dialog, "SourceField_ListBox", QStringLiteral("姓名")); }, "#姓名#",
                   TRCReportCell::FieldKind},
        InsertCase{"Sum", &TForm_LReportDesign::InsertFunction1, statistics("合计", "金额"), "Sum(#金额#)",
                   TRCReportCell::AggregateKind},
        InsertCase{"Average", &TForm_LReportDesign::InsertFunction1, statistics("平均", "金额"), "Avg(#金额#)",
                   TRCReportCell::AggregateKind},
        InsertCase{"Maximum", &TForm_LReportDesign::InsertFunction1, statistics("最大值", "金额"), "Max(#金额#)",
                   TRCReportCell::AggregateKind},
        InsertCase{"Minimum", &TForm_LReportDesign::InsertFunction1, statistics("最小值", "金额"), "Min(#金额#)",
                   TRCReportCell::AggregateKind},
        InsertCase{"RecordCountOfAField", &TForm_LReportDesign::InsertFunction1, statistics("记录数", "金额"),
                   "Count(()", TRCReportCell::AggregateKind},
        InsertCase{"RecordCountWithoutAField", &TForm_LReportDesign::InsertFunction1, statistics("记录数", ""),
                   "Count(()", TRCReportCell::AggregateKind},
        InsertCase{"SumWithoutAField", &TForm_LReportDesign::InsertFunction1, statistics("合计", ""), "原文",
                   TRCReportCell::TextKind},
        InsertCase{"PageNumber", &TForm_LReportDesign::InsertVariable1,
                   [](QDialog &dialog) { choose(dialog, "SystemVar_ListBox", QStringLiteral("#[页码]")); },
                   "#[页码]", TRCReportCell::VariableKind},
        InsertCase{"Expression", &TForm_LReportDesign::InsertExpr1,
                   [](QDialog &dialog) {
                       dialog.findChild<QPlainTextEdit *>(QStringLiteral("ExprMemo"))
                           ->setPlainText(QStringLiteral("Sum(#金额#) / 2"));
                   },
                   "Sum(#金额#) / 2", TRCReportCell::TextKind}),
    casenames::CaseName());

TEST_F(ContentsTest, TheVariableDialogListsTheBuiltInNames)
{
    QStringList listed;
    ui::ModalScript modal([&](QDialog &dialog) {
        // Read before the choice is made, while the dialog is open; its widgets are not touched
        // after the script returns.
        listed = entries(dialog, "SystemVar_ListBox");
        choose(dialog, "SystemVar_ListBox", QStringLiteral("#[日期时间]"));
        return int(QDialog::Accepted);
    });
    designer->InsertVariableClick();
    // Compares the first seven entries and leaves open what may follow them.
    EXPECT_EQ(listed.mid(0, 7),
              (QStringList{QStringLiteral("#[日期]"), QStringLiteral("#[时间]"), QStringLiteral("#[日期时间]"),
                           QStringLiteral("#[页码]"), QStringLiteral("#[总页数]"), QStringLiteral("#[行号]"),
                           QStringLiteral("#[记录号]")}));
    EXPECT_EQ(current().Text, QStringLiteral("#[日期时间]"));
}

TEST_F(ContentsTest, ACancelledDialogLeavesTheCell)
{
    // One script turns down all four dialogs, one after the other.
    ui::ModalScript modal([](QDialog &) { return int(QDialog::Rejected); });
    designer->InsertFieldClick();
    designer->InsertFunctionClick();
    designer->InsertVariableClick();
    designer->InsertExprClick();
    EXPECT_EQ(current().Text, QStringLiteral("原文"));
}

TEST_F(ContentsTest, AnOpenEditorGivesWayToTheInsertedText)
{
    // Shown so that the sheet is laid out and can take the double click that opens the editor.
    designer->show();
    const TRect &place = current().CellRect;
    // Aims at the middle of the cell: edges at 10 and 110 give 60.
    QTest::mouseDClick(&sheet, Qt::LeftButton, {},
                       QPoint((place.Left + place.Right) / 2, (place.Top + place.Bottom) / 2));
    // Without an open editor the check after the command would pass for nothing.
    ASSERT_NE(sheet.EditWindow(), nullptr);
    ui::ModalScript modal([](QDialog &dialog) {
        choose(dialog, "SystemVar_ListBox", QStringLiteral("#[页码]"));
        return int(QDialog::Accepted);
    });
    designer->InsertVariableClick();
    // A keystroke in an editor left open would write its old text back.
    EXPECT_EQ(sheet.EditWindow(), nullptr);
    EXPECT_EQ(current().Text, QStringLiteral("#[页码]"));
}

// Master 部门, 姓名, 金额; detail 数量, 说明, 单价.
class StatisticsFieldsTest : public ContentsTest {
protected:
    StatisticsFieldsTest()
    {
        detail.setName(QStringLiteral("Detail_AdoQuery"));
        detail.createDataSet();
        sheet.SetDetailDataSet(&detail);
        // Adds the master data row that the default bands lack. Rows may shift by it, so the tests
        // find them by kind and not by number.
        sheet.AddMasterData(1);
    }

    QStringList offeredFor(int row)
    {
        // Cleared first, so that the row asked for is the one the command goes by.
        sheet.ClearSelection();
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(sheet.SelectCellAt(row, 0));
        QStringList offered;
        ui::ModalScript modal([&](QDialog &dialog) {
            offered = entries(dialog, "SourceField_ListBox");
            // Rejected, so that asking changes no cell and the next call meets the same sheet.
            return int(QDialog::Rejected);
        });
        designer->InsertFunctionClick();
        return offered;
    }

    int rowOf(unsigned char kind) const
    {
        // Gives the first row of the kind, or -1 if there is none.
        for (const auto &row : sheet.Rows)
            if (row->BandKind == kind)
                return row->Index;
        return -1;
    }

    // The text field 说明 is there to be left out: the dialog should offer the two numeric fields
    // around it.
    db::MemoryDataSet detail{std::vector<db::FieldDef>{{QStringLiteral("数量"), db::FieldKind::Integer},
                                                       {QStringLiteral("说明"), db::FieldKind::String, 20},
                                                       {QStringLiteral("单价"), db::FieldKind::Currency}}};
};

TEST_F(StatisticsFieldsTest, AMasterRowSumsTheDetailsAndEveryOtherRowTheMaster)
{
    // Stops here if the band is missing, before -1 is used as a row.
    ASSERT_GE(rowOf(report::MasterDataBand), 0);
    EXPECT_EQ(offeredFor(rowOf(report::MasterDataBand)), (QStringList{QStringLiteral("数量"), QStringLiteral("单价")}));
    // Of the master's three fields just 金额 is offered, as the others are not numeric.
    EXPECT_EQ(offeredFor(rowOf(report::DetailBand)), QStringList{QStringLiteral("金额")});
    EXPECT_EQ(offeredFor(rowOf(report::ReportTailBand)), QStringList{QStringLiteral("金额")});
}

TEST_F(ContentsTest, TheExpressionDialogInsertsAFieldOfTheSheet)
{
    ui::ModalScript modal([](QDialog &dialog) {
        // The same script answers both dialogs and is entered a second time from within its own
        // run, when the click on InsDBBtn opens the field dialog. The cast tells which of the two
        // it is facing.
        if (auto *field = qobject_cast<TForm_InsertField *>(&dialog)) {
            choose(*field, "SourceField_ListBox", QStringLiteral("金额"));
            return int(QDialog::Accepted);
        }
        auto &expression = static_cast<TForm_Expr &>(dialog);
        expression.ExprMemo->setPlainText(QStringLiteral("Sum("));
        // The field goes in at the cursor, which setPlainText left at the start.
        expression.ExprMemo->moveCursor(QTextCursor::End);
        expression.InsDBBtn->click();
        // The cursor now stands behind the inserted field, so this closes the bracket: Sum( then
        // #金额# then ).
        expression.ExprMemo->insertPlainText(QStringLiteral(")"));
        return int(QDialog::Accepted);
    });
    designer->InsertExprClick();
    EXPECT_EQ(current().Text, QStringLiteral("Sum(#金额#)"));
    // The order shows the nesting, with the expression dialog first and the field dialog opened
    // out of it.
    EXPECT_EQ(modal.shown(), (QStringList{QStringLiteral("Form_Expr"), QStringLiteral("Form_InsertField")}));
}

TEST_F(ContentsTest, AnUnreadablePictureLeavesTheCellAndSaysSo)
{
    const QString path = folder.filePath(QStringLiteral("坏.bmp"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Begins with the two letters of a bitmap file but has no valid header after them, so reading
    // the picture has to fail.
    file.write("BM not a picture");
    // Closing writes the buffered bytes out before the designer reads the file.
    file.close();
    // Answers the file dialog with this path; like the recorder below it must be in place before
    // the command runs.
    ui::OpenFileScript files{path};
    ui::MessageRecorder boxes;
    designer->InsertBmp1->trigger();
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.messages().front().text, QStringLiteral("图像文件无法读取！"));
    EXPECT_EQ(current().Text, QStringLiteral("原文"));
    EXPECT_EQ(int(current().Kind), int(TRCReportCell::TextKind));
    EXPECT_TRUE(current().Picture.isNull());
}

TEST_F(ContentsTest, APictureMakesThePictureCell)
{
    const QString path = folder.filePath(QStringLiteral("图.bmp"));
    // Width and height differ, so the size check would notice them swapped or the picture scaled.
    QImage picture(12, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(path, "BMP"));
    ui::OpenFileScript files{path};
    ui::MessageRecorder boxes;
    designer->InsertBmp1->trigger();
    EXPECT_TRUE(boxes.messages().isEmpty());
    EXPECT_EQ(int(current().Kind), int(TRCReportCell::PictureKind));
    EXPECT_EQ(current().Picture.size(), QSize(12, 8));
}

} // namespace
} // namespace designertest
