// A new table written from the designer: exactly its TableName row, a
// TableField and a TableInput row per field in the designed order, and the
// empty file with RowID first; the system file and the name lists are the
// program's to change, not the designer's.
#include "DesignFixture.h"

#include "store/TIM.h"
#include "store/Unit_Initialize.h"
#include "tabledesign/DesignWriting.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

TEST(DesignCreation, LeavesExactlyTheRowsAndTheFileOfTheDesign)
{
    DesignFixture fixture;
    const QByteArray systemFile = contents(fixture.system.systemFilePath());
    const QStringList metadataBefore = fixture.everything();

    tabledesign::TableDesign design(fixture.target());
    design.setTableName(QStringLiteral("职工"));
    for (const TableFieldDefinition &kind : SystemFixture::fieldsOfEveryKind()) {
        const int index = design.addField();
        design.field(index).name = kind.name;
        design.setKind(index, kind.typeCode);
    }
    design.field(0).width = 8;
    design.field(0).title = QStringLiteral("职工姓名");
    design.field(6).displayWidth = 15;
    design.moveField(6, 0); // 工资 first

    EXPECT_EQ(tabledesign::WriteDesign(design), QStringLiteral("职工"));

    const int table =
        TIM().GetTableNumber(fixture.system.connectionString(), QStringLiteral("职工"), MetadataFixture::systemNumber);
    EXPECT_EQ(fixture.rows(QStringLiteral("select TableName, AutoCalcSum, DenyWrite, TablePosition between 1 and 1000 "
                                          "from TableName")),
              QStringList{QStringLiteral("职工|False|False|1")});
    EXPECT_EQ(fixture.rows(QStringLiteral("select Field_Name, FieldTitle, DisplayWidth, FieldOrder, Field_width, "
                                          "Field_Digital, FieldPosition between 1 and 500000 from TableField")),
              QStringList({"工资|工资|15|1|10|2|1", "姓名|职工姓名|10|2|8|0|1", "生日|生日|10|3|8|0|1",
                           "照片|照片|10|4|4|0|1", "年龄|年龄|10|5|4|0|1", "在职|在职|10|6|1|0|1",
                           "简历|简历|10|7|4|0|1"}));
    EXPECT_EQ(fixture.inputFields(table), QStringList({"工资", "姓名", "生日", "照片", "年龄", "在职", "简历"}));
    EXPECT_EQ(fixture.rows(QStringLiteral("select count(*) from TableInput where IsAutoNo is null and IsEnum is null "
                                          "and IsFill is null and IsMatch is null and DenyShow is null")),
              QStringList{QStringLiteral("7")});
    EXPECT_EQ(fixture.fileColumns(QStringLiteral("职工")),
              QStringList({"RowID 3 4,0", "工资 131 10,2", "姓名 129 8,0", "生日 7 8,0", "照片 205 4,0",
                           "年龄 3 4,0", "在职 11 1,0", "简历 201 4,0"}));
    EXPECT_TRUE(fixture.fileRows(QStringLiteral("职工"), {QStringLiteral("RowID")}).isEmpty());

    // Nothing else: no row in another metadata table, no other file, and
    // the system file and table list as they were.
    QStringList after = fixture.everything();
    after.removeIf([](const QString &line) {
        return line.startsWith(u"职工.") || line.startsWith(u"TableName:") || line.startsWith(u"TableField:")
            || line.startsWith(u"TableInput:");
    });
    QStringList before = metadataBefore;
    before.removeIf([](const QString &line) {
        return line.startsWith(u"TableName:") || line.startsWith(u"TableField:") || line.startsWith(u"TableInput:");
    });
    EXPECT_EQ(after, before);
    EXPECT_EQ(contents(fixture.system.systemFilePath()), systemFile);
    EXPECT_TRUE(Unit_Initialize::TableList.isEmpty());
}

} // namespace
