// The content dialogs' own handlers: the insert-field dialog's data sets
// and its freeing itself, the expression dialog's operator and variable
// buttons.
#include "DesignerFixture.h"

#include "designer/RCExpr.h"
#include "designer/RCInsertField.h"
#include "platform/ui/ModalDialog.h"
#include "report/RCVar.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace designertest {
namespace {

// Opens the insert-field and expression dialogs directly and works their lists and buttons without
// the designer's commands. The insert-field dialog takes its data sets from static members of
// RCVar, which the fixture fills before each test and clears after it. Dialogs opened from within
// the expression dialog are answered by a ModalScript. This helper reads a list's entries in
// order.
QStringList texts(const QListWidget &list)
{
    QStringList result;
    for (int i = 0; i < list.count(); ++i)
        result << list.item(i)->text();
    return result;
}

class InsertFieldDialogTest : public DesignerTest {
protected:
    InsertFieldDialogTest()
    {
        detail.setName(QStringLiteral("明细"));
        detail.createDataSet();
        // The master belongs to the base fixture's form and the detail to this fixture, and RCVar
        // is given plain pointers to them.
        RCVar::MasterDataSet = form.query.get();
        RCVar::DetailDataSet = &detail;
    }
    ~InsertFieldDialogTest() override
    {
        // These statics outlive the fixture while detail does not, so pointers left here would
        // dangle in the next test.
        RCVar::MasterDataSet = nullptr;
        RCVar::DetailDataSet = nullptr;
    }

    db::MemoryDataSet detail{std::vector<db::FieldDef>{{QStringLiteral("数量"), db::FieldKind::Integer},
                                                       {QStringLiteral("单价"), db::FieldKind::Currency}}};
};

TEST_F(InsertFieldDialogTest, AClickOnADataSetShowsItsFields)
{
    // On the heap because accepting makes the dialog free itself; the QPointer turns null when
    // that happens. The parent frees it if the test ends sooner.
    const QPointer<TForm_InsertField> dialog = new TForm_InsertField(designer.get());
    dialog->ListDataSets();
    EXPECT_EQ(texts(*dialog->DataSet_ListBox), (QStringList{QStringLiteral("Main_AdoQuery"), QStringLiteral("明细")}));
    EXPECT_EQ(RCVar::DetailDataSetName, QStringLiteral("明细"));
    // The first data set's fields are listed before anything is clicked.
    EXPECT_EQ(texts(*dialog->SourceField_ListBox),
              (QStringList{QStringLiteral("部门"), QStringLiteral("姓名"), QStringLiteral("金额")}));

    dialog->DataSet_ListBox->setCurrentRow(1);
    // Setting the row just moves the choice; the click's handler is called by hand.
    dialog->DataSet_ListBoxClick();
    EXPECT_EQ(texts(*dialog->SourceField_ListBox), (QStringList{QStringLiteral("数量"), QStringLiteral("单价")}));
    ASSERT_NE(dialog->SourceField_ListBox->currentItem(), nullptr);
    EXPECT_EQ(dialog->SourceField_ListBox->currentItem()->text(), QStringLiteral("数量"));

    dialog->accept();
    // No event loop runs here, so the pending deletion has to be delivered explicitly before the
    // pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(InsertFieldDialogTest, ASheetWithoutDetailsListsItsMasterAlone)
{
    RCVar::DetailDataSet = nullptr;
    // This one can live on the stack since it is not accepted and so does not free itself.
    TForm_InsertField dialog;
    dialog.ListDataSets();
    EXPECT_EQ(texts(*dialog.DataSet_ListBox), QStringList{QStringLiteral("Main_AdoQuery")});
    EXPECT_TRUE(RCVar::DetailDataSetName.isEmpty());
}

TEST(ExpressionDialog, AnOperatorReplacesTheSelectedText)
{
    TForm_Expr dialog;
    dialog.ExprMemo->setPlainText(QStringLiteral("#甲# Or #乙#"));
    QTextCursor cursor = dialog.ExprMemo->textCursor();
    // Positions count characters: #甲# takes 0 to 2 and a space 3, so 4 to 7 selects "Or " with its
    // trailing space. The result still has a space before #乙#, so the button puts one in after
    // And.
    cursor.setPosition(4);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    // textCursor() hands out a copy, so the selection takes effect only when it is set back.
    dialog.ExprMemo->setTextCursor(cursor);
    QPushButton *andButton = dialog.frSpeedButtons[10];
    // Guards the index above: should the buttons be reordered, the test stops here instead of
    // clicking another operator.
    ASSERT_EQ(andButton->text(), QStringLiteral("And"));
    andButton->click();
    EXPECT_EQ(dialog.expression(), QStringLiteral("#甲# And #乙#"));
}

TEST(ExpressionDialog, TheRecordNumberGoesInAsItsVariable)
{
    TForm_Expr dialog;
    dialog.ExprMemo->setPlainText(QStringLiteral("= "));
    // setPlainText leaves the cursor at the start, where the variable would go in before the
    // equals sign.
    dialog.ExprMemo->moveCursor(QTextCursor::End);
    QStringList offered;
    ui::ModalScript modal([&](QDialog &variables) {
        auto *list = variables.findChild<QListWidget *>(QStringLiteral("SystemVar_ListBox"));
        offered = texts(*list);
        list->setCurrentRow(int(offered.indexOf(QStringLiteral("记录号"))));
        return int(QDialog::Accepted);
    });
    dialog.InsVarBtn->click();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("页码"), QStringLiteral("总页数"), QStringLiteral("时间"),
                                    QStringLiteral("日期"), QStringLiteral("行号"), QStringLiteral("记录号")}));
    // The list offers the bare name 记录号, and the marks around it are added on insertion.
    EXPECT_EQ(dialog.expression(), QStringLiteral("= #[记录号]"));
}

} // namespace
} // namespace designertest
