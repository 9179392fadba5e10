// The table-name check against the free-table engine's rule: every name the
// engine would not resolve inside its folder, the check refuses too, so a
// name that passes it (one read from a system file, say) is safe to hand to
// the engine.
#include "platform/db/Error.h"
#include "platform/dbf/TableFiles.h"
#include "store/TableNames.h"

#include <gtest/gtest.h>

namespace {

bool engineRefuses(const QString &name)
{
    try {
        dbf::checkTableName(name);
        return false;
    } catch (const db::Error &) {
        return true;
    }
}

struct HostileName {
    const char *label;
    const char *name;
};

void PrintTo(const HostileName &hostile, std::ostream *out) { *out << hostile.label; }

class TableNameCheck : public ::testing::TestWithParam<HostileName> {};

TEST_P(TableNameCheck, RefusesWhatTheEngineRefuses)
{
    const QString name = QString::fromUtf8(GetParam().name);
    ASSERT_TRUE(engineRefuses(name));
    EXPECT_THROW(tablenames::CheckTableName(name), db::Error);
}

const HostileName hostileNames[] = {
    {"ParentFolder", "../x/表"},   {"AbsolutePath", "/tmp/x/表"}, {"Backslashes", "..\\表"},
    {"Hidden", ".hidden"},        {"ControlCharacter", "表\x01"}, {"Newline", "表\n"},
    {"LeadingBlank", " 表"},      {"TrailingBlank", "表 "},      {"Empty", ""},
};

INSTANTIATE_TEST_SUITE_P(Names, TableNameCheck, ::testing::ValuesIn(hostileNames),
                         [](const auto &info) { return std::string(info.param.label); });

// Every character of the Basic Multilingual Plane that makes the engine
// refuse a name, wherever in the name it stands.
TEST(TableNameCheckCharacters, RefusesEveryNameTheEngineRefuses)
{
    int refused = 0;
    for (char32_t code = 1; code < 0x10000; ++code) {
        const QString character = QString::fromUcs4(&code, 1);
        for (const QString &name : {character, character + u'表', u'表' + character, u'表' + character + u'表'}) {
            if (!engineRefuses(name))
                continue;
            ++refused;
            EXPECT_THROW(tablenames::CheckTableName(name), db::Error) << "U+" << std::hex << quint32(code);
        }
    }
    EXPECT_GT(refused, 100);
}

} // namespace
