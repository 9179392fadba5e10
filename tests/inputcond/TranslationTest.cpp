// The data module's translations between the stored and the displayed form
// of field references, both ways, on a system whose table numbers are
// chosen so that a table's name can be another table's number.
#include "inputcond/ConstModule.h"

#include "tests/support/CaseNames.h"
#include "tests/support/MetadataFixture.h"

#include <gtest/gtest.h>

namespace {

// The call structure holds pointers into this fixture, so the connection text and the numbers are
// declared before the scope and outlive it.
class References : public ::testing::Test {
protected:
    References()
    {
        store.addTable(QStringLiteral("工资"), 101);
        store.addField(101, QStringLiteral("金额"), 11);
        store.addField(101, QStringLiteral("说明"), 12);
        store.addMemoTable(101, 12, QStringLiteral("明细"), 31);
        store.addMemoField(101, 12, 31, QStringLiteral("项目"), 41);
        // A table named like the number of 工资, with a field-table column.
        store.addTable(QStringLiteral("101"), 102);
        store.addField(102, QStringLiteral("代码"), 21);
        store.addField(102, QStringLiteral("备注"), 22);
        store.addMemoTable(102, 22, QStringLiteral("附注"), 32);
        store.addMemoField(102, 22, 32, QStringLiteral("内容"), 42);
        connection = store.connectionString();
        call.dataConnection = &connection;
        call.systemNumber = &system;
        call.tableNumber = &current;
        // The scope is created last, once the structure is filled and the metadata is complete;
        // from here until its destruction ConstModule::DM can be used.
        scope.emplace(call);
    }

    MetadataFixture store;
    QString connection;
    qint32 system = MetadataFixture::systemNumber;
    qint32 current = 101;
    TnBaseCall call;
    std::optional<ConstModule::CallScope> scope;
};

struct Translation {
    const char *name;
    const char16_t *stored;
    const char16_t *displayed;
};

void PrintTo(const Translation &translation, std::ostream *out) { *out << translation.name; }

class BothWays : public References, public ::testing::WithParamInterface<Translation> {};

// The second case guards against translating twice. {102} becomes {101}, the name of table 102,
// and a further pass over the result would take that for a number and give {工资}. Going back, {101}
// is read as a name and gives 102 again.
const Translation translations[] = {
    {"no references", u"a=1;", u"a=1;"},
    {"tables", u"{101}{102}", u"{工资}{101}"},
    {"a missing table stays", u"{999}", u"{999}"},
    {"fields of any table", u"[101.11]=[102.21];", u"[工资.金额]=[101.代码];"},
    {"sub-field of the current table", u"[101.12@41]", u"[工资.说明@项目]"},
};

TEST_P(BothWays, TranslatesWholeReferences)
{
    const QString stored = QString::fromUtf16(GetParam().stored);
    const QString displayed = QString::fromUtf16(GetParam().displayed);
    // The two directions are checked separately from the table's texts, so an error in one cannot
    // be hidden by the same error in the other.
    EXPECT_EQ(ConstModule::DM->NumbersToNames(stored, current), displayed);
    EXPECT_EQ(ConstModule::DM->NamesToNumbers(displayed, current), stored);
}

INSTANTIATE_TEST_SUITE_P(References, BothWays, ::testing::ValuesIn(translations), casenames::CaseName{});

TEST_F(References, FieldTableColumnsOfTheCurrentTableAndOtherTablesSubFieldsStayStored)
{
    // 12 is a field-table column of the current table and stands without a sub-field, so it stays.
    // 42 is a sub-field of another table, so it stays too. 22 is a field-table column, but of
    // another table, and is translated like an ordinary field.
    EXPECT_EQ(ConstModule::DM->NumbersToNames(QStringLiteral("[101.12][102.22@42][102.22]"), current),
              QStringLiteral("[101.12][102.22@42][101.备注]"));
}

TEST_F(References, LookupsFindOwnersAndColumns)
{
    const ConstModule::TDM &dm = *ConstModule::DM;
    EXPECT_EQ(dm.GetFieldTableOwner(QStringLiteral("附注"), system), 102);
    EXPECT_EQ(dm.GetFieldTableColumn(system, 102, 32), 22);
    // Field table 32 belongs to table 102, so asking for it under 101 finds nothing, which is
    // reported as 0.
    EXPECT_EQ(dm.GetFieldTableColumn(system, 101, 32), 0);
    EXPECT_EQ(dm.GetSubFieldName(system, 101, 12, 41), QStringLiteral("项目"));
    // An unknown number gives an empty name rather than an error.
    EXPECT_EQ(dm.GetFieldTableName(99), QString());
}

TEST(CallScope, LeavesNothingBehind)
{
    const QString connection = QStringLiteral("x");
    const qint32 number = 5;
    TnBaseCall call;
    call.dataConnection = &connection;
    // One variable serves as system, table and field number, as the test looks just at whether the
    // values arrive and are cleared.
    call.systemNumber = call.tableNumber = call.fieldNumber = &number;
    {
        // The connection text names no real store, and the data module exists all the same:
        // entering a scope does not need a working connection.
        const ConstModule::CallScope scope(call);
        EXPECT_EQ(ConstModule::FieldNumber, 5);
        EXPECT_NE(ConstModule::DM, nullptr);
    }
    // Past the inner block the scope is destroyed, and the globals must be back to null, empty and
    // 0, so a later call cannot see the values of this one.
    EXPECT_EQ(ConstModule::DM, nullptr);
    EXPECT_TRUE(ConstModule::DataConn.isEmpty());
    EXPECT_EQ(ConstModule::FieldNumber, 0);
}

} // namespace
