// Parsing of the program's connection strings.
#include "platform/db/ConnectionString.h"
#include "platform/db/Error.h"

#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct GoodCase {
    const char *text;
    db::ProviderKind provider;
    const char *dataSource;
    const char *password;
};

void PrintTo(const GoodCase &c, std::ostream *out) { *out << '"' << c.text << '"'; }

class GoodConnectionString : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodConnectionString, GivesProviderSourceAndPassword)
{
    const GoodCase &c = GetParam();
    const auto parsed = db::ConnectionString::parse(QString::fromUtf8(c.text));
    EXPECT_EQ(parsed.provider(), c.provider);
    EXPECT_EQ(parsed.dataSource(), QString::fromUtf8(c.dataSource));
    EXPECT_EQ(parsed.password(), QString::fromUtf8(c.password));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, GoodConnectionString,
    ::testing::Values(
        // The two forms the program builds.
        GoodCase{"Provider=Microsoft.Jet.OLEDB.4.0;User ID=admin;Data Source=/opt/t/System/System.mdb;"
                 "Mode=Share Deny None;Jet OLEDB:Database Password=w3kq7zr52tn8xv4pb6;Jet OLEDB:SFP=False",
                 db::ProviderKind::Jet, "/opt/t/System/System.mdb", "w3kq7zr52tn8xv4pb6"},
        GoodCase{"Provider=VFPOLEDB.1;Data Source=/opt/t/工资;Password=\"\";Collating Sequence=MACHINE",
                 db::ProviderKind::FreeTable, "/opt/t/工资", ""},
        // Keys in any case and with blanks, a quoted value holding ";" and a doubled quote.
        GoodCase{" provider = microsoft.jet.oledb.4.0 ; DATA SOURCE = /a b/Data.mdb ;"
                 "jet oledb:database password=\"p;w\"\"d\"",
                 db::ProviderKind::Jet, "/a b/Data.mdb", "p;w\"d"},
        GoodCase{"Provider=Microsoft.Jet.OLEDB.4.0;Data Source='/x/Data.mdb';", db::ProviderKind::Jet,
                 "/x/Data.mdb", ""},
        // The dBase driver's text of the export names a folder of .dbf files.
        GoodCase{"Driver={Microsoft dBASE Driver (*.dbf)};DriverID=277;Dbq=/opt/t/导出;",
                 db::ProviderKind::FreeTable, "/opt/t/导出", ""},
        GoodCase{"driver={MICROSOFT DBASE DRIVER (*.DBF)}; dbq = /x", db::ProviderKind::FreeTable, "/x", ""},
        // The import's Excel driver text names a workbook.
        GoodCase{"Driver={Microsoft Excel Driver (*.xls)};DriverID=790;Dbq=/opt/t/导入.xls;",
                 db::ProviderKind::Excel, "/opt/t/导入.xls", ""},
        // The import's Paradox driver text names the folder by DefaultDir.
        GoodCase{"Driver={Microsoft Paradox Driver (*.db)};DriverID=538;Fil=Paradox 5.X;DefaultDir=/opt/t/源;"
                 "Dbq=/opt/t/其他;CollatingSequence=ASCII;",
                 db::ProviderKind::Paradox, "/opt/t/源", ""}),
    casenames::NumberedName{[](const GoodCase &c) { return c.text; }});

struct BadCase {
    const char *text;
    const char *secret; // must not appear in the message
};

void PrintTo(const BadCase &c, std::ostream *out) { *out << '"' << c.text << '"'; }

class BadConnectionString : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadConnectionString, RaisesWithoutRepeatingTheText)
{
    const BadCase &c = GetParam();
    try {
        db::ConnectionString::parse(QString::fromUtf8(c.text));
        FAIL() << "accepted " << c.text;
    } catch (const db::Error &error) {
        EXPECT_FALSE(error.message().isEmpty());
        EXPECT_FALSE(error.message().contains(QString::fromUtf8(c.secret)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Refused, BadConnectionString,
    ::testing::Values(
        BadCase{"Provider=SQLOLEDB;Data Source=srv;Password=topsecret1", "topsecret1"},
        // A Paradox text whose folder is not its DefaultDir.
        BadCase{"Driver={Microsoft Paradox Driver (*.db)};Dbq=/p;PWD=topsecret2", "topsecret2"},
        BadCase{"Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=topsecret3", "topsecret3"},
        BadCase{"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/a.mdb;Jet OLEDB:Database Password=\"topsecret4",
                "topsecret4"},
        BadCase{"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/a.mdb;topsecret5", "topsecret5"},
        BadCase{"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/a.xls;Extended Properties=\"Excel 8.0;\";"
                "Jet OLEDB:Database Password=topsecret6",
                "topsecret6"},
        BadCase{"Driver={Microsoft dBASE Driver (*.dbf)};DriverID=277;PWD=topsecret7", "topsecret7"},
        BadCase{"", "Provider"},
        // A repeated key would let a value pasted into the text override the first.
        BadCase{"Provider=VFPOLEDB.1;Data Source=/a;data  source=/topsecret8", "topsecret8"},
        BadCase{"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/a.mdb;Jet OLEDB:Database Password=a;"
                "Jet OLEDB:Database Password=topsecret9",
                "topsecret9"}),
    casenames::NumberedName{[](const BadCase &c) { return c.text; }});

} // namespace
