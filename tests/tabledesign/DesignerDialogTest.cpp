// The designer's window played as a user plays it: fields added, given
// kinds and moved through the controls, a refused design told in a warning
// box with the window left open and nothing written, then the table made.
#include "DesignFixture.h"

#include "platform/ui/MessageRecorder.h"
#include "store/TIM.h"
#include "tabledesign/TableDesignerDialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <gtest/gtest.h>

using tabledesign::TableDesignerDialog;

namespace {

// Drives the designer's dialog through its public controls, without running it modally, and checks
// both what the window shows and what reaches the database. One test builds a new table, is
// refused, corrects the name and succeeds; the other loads an existing table and reads the grid
// back. addField() relies on a new field becoming the current one, because the edits that follow
// act on the current field.
void addField(TableDesignerDialog &dialog, const QString &name, const QString &kind)
{
    dialog.AddField_Button->click();
    dialog.FieldName_Edit->setText(name);
    dialog.FieldKind_ComboBox->setCurrentIndex(dialog.FieldKind_ComboBox->findText(kind));
}

TEST(DesignerDialog, TellsWhyADesignIsRefusedThenMakesTheTable)
{
    DesignFixture fixture;
    TableDesignerDialog dialog(tabledesign::TableDesign(fixture.target()), nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("建立新表"));
    dialog.TableName_Edit->setText(QStringLiteral("职工"));
    addField(dialog, QStringLiteral("工资"), QStringLiteral("实数型"));
    // Nothing has typed these numbers: choosing the kind alone fills in width 10 and decimals 2.
    EXPECT_EQ(dialog.FieldWidth_SpinBox->value(), 10);
    EXPECT_EQ(dialog.FieldDecimals_SpinBox->value(), 2);
    EXPECT_TRUE(dialog.FieldDecimals_SpinBox->isEnabled());
    addField(dialog, QStringLiteral("1号"), QStringLiteral("备注型"));
    EXPECT_FALSE(dialog.FieldWidth_SpinBox->isEnabled());
    dialog.FieldTitle_Edit->setText(QStringLiteral("说明"));
    // The memo field was added second, so one step up puts it in row 0 and pushes the number field
    // to row 1. Column 4 holds the title and column 1 the kind.
    dialog.MoveUp_Button->click();
    EXPECT_EQ(dialog.Fields_Grid->item(0, 4)->text(), QStringLiteral("说明"));
    EXPECT_EQ(dialog.Fields_Grid->item(1, 1)->text(), QStringLiteral("实数型"));

    const QStringList before = fixture.everything();
    {
        // The recorder lives only for this click, so it catches the warning that the click raises
        // and no other.
        ui::MessageRecorder recorder;
        dialog.Ok_Button->click();
        // An ASSERT, because the next lines index the first message and must not run on an empty
        // list.
        ASSERT_EQ(recorder.messages().size(), 1);
        EXPECT_EQ(recorder.messages()[0].text, QStringLiteral("字段名“1号”不能以数字开头。"));
        EXPECT_EQ(recorder.messages()[0].caption, QStringLiteral("警告信息"));
    }
    // Rejected is also the result a QDialog starts with, so this shows that the refusal did not
    // accept the window.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(fixture.everything(), before);

    // The refused field is the current one, at index 0 since the move, so the next edit corrects
    // it without selecting it first.
    EXPECT_EQ(dialog.currentField(), 0);
    dialog.FieldName_Edit->setText(QStringLiteral("说明"));
    EXPECT_TRUE(dialog.confirm());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.answer(), QStringLiteral("职工"));
    const int table =
        TIM().GetTableNumber(fixture.system.connectionString(), QStringLiteral("职工"), MetadataFixture::systemNumber);
    // The rows follow the order set in the window, memo field first. Its width 4 was never typed,
    // as the width box is disabled for that kind.
    EXPECT_EQ(fixture.fieldRows(table), QStringList({"说明|4|0", "工资|10|2"}));
}

TEST(DesignerDialog, ShowsTheFieldsOfTheTableItChanges)
{
    DesignFixture fixture;
    const int table = fixture.system.createTable(QStringLiteral("职工"), SystemFixture::fieldsOfEveryKind());
    TableDesignerDialog dialog(tabledesign::TableDesign::load(fixture.target(), table), nullptr);

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("修改数据表"));
    EXPECT_TRUE(dialog.TableName_Edit->isReadOnly());
    EXPECT_EQ(dialog.TableName_Edit->text(), QStringLiteral("职工"));
    QStringList rows;
    for (int row = 0; row < dialog.Fields_Grid->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < dialog.Fields_Grid->columnCount(); ++column)
            cells << dialog.Fields_Grid->item(row, column)->text();
        rows << cells.join(u'|');
    }
    // The cells are name, kind, width, decimals, title and display width. Width is filled only for
    // the text and real kinds, and decimals only for the real one; the other cells must be empty,
    // not zero.
    EXPECT_EQ(rows, QStringList({"姓名|字符型|8||姓名|8", "生日|日期型|||生日|8", "照片|图片型|||照片|4",
                                 "年龄|整数型|||年龄|4", "在职|逻辑型|||在职|4", "简历|备注型|||简历|4",
                                 "工资|实数型|10|2|工资|10"}));
    // Index 6 is the last of the seven fields, so there is no place below it to move to.
    dialog.selectField(6);
    EXPECT_EQ(dialog.FieldName_Edit->text(), QStringLiteral("工资"));
    EXPECT_FALSE(dialog.MoveDown_Button->isEnabled());
}

} // namespace
