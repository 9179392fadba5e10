// A system file, or a history copy's system file, that lists names which
// are no table names: a path relative to the system folder, an absolute
// path, a name with a control character. Opening the system must leave the
// table those paths reach untouched, open the sound tables as ever, and
// warn once naming what it skipped; the history tree lists no such name.
#include "tests/shell/OpenSystemScene.h"

#include "platform/ui/FileDialog.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QAction>
#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace Unit_Initialize;

const QString staff = QStringLiteral("职工");
const QString dept = QStringLiteral("dept");

enum class Name { RelativePath, AbsolutePath, ControlCharacter };

struct NamesCase {
    const char *label;
    std::vector<Name> tables;   // listed between 职工 and dept
    std::vector<Name> collects; // the only collect tables
};

std::ostream &operator<<(std::ostream &out, const NamesCase &c) { return out << c.label; }

// The system 工资 and, in a program folder of its own, a table t with a row
// that has no row key: the row a clean-up reaching t would delete.
class UnsoundNames : public ::testing::TestWithParam<NamesCase> {
protected:
    void SetUp() override
    {
        outside.createTable(QStringLiteral("t"), {{QStringLiteral("姓名"), 0, 8}});
        outside.appendRow(QStringLiteral("t"),
                          {{QStringLiteral("姓名"), QStringLiteral("甲")}, {QStringLiteral("RowID"), db::Value()}});
        outsideBefore = outsideFiles();
    }

    // The name as a system file in the folder would list it.
    QString spelled(Name name, const QString &folder) const
    {
        if (name == Name::ControlCharacter)
            return QStringLiteral("坏\u0001表");
        const QString table = QDir(outside.folder()).filePath(QStringLiteral("t"));
        return name == Name::AbsolutePath ? table : QDir(folder).relativeFilePath(table);
    }
    QStringList spelled(const std::vector<Name> &names, const QString &folder) const
    {
        QStringList texts;
        for (const Name name : names)
            texts << spelled(name, folder);
        return texts;
    }

    QStringList outsideFiles() const { return fileDigests(outside.folder()); }

    OpenSystemScene scene;
    SystemFixture outside{QStringLiteral("外部")};
    QStringList outsideBefore;
};

TEST_P(UnsoundNames, TheOpeningSkipsThemTouchesNothingOutsideAndWarnsOnce)
{
    const NamesCase &c = GetParam();
    const QStringList badTables = spelled(c.tables, scene.salary.folder());
    const QStringList badCollects = spelled(c.collects, scene.salary.folder());
    TIM().WriteSystemFile(QStringLiteral("1.0.3.0"), scene.salary.systemFilePath(),
                          QStringList{staff} + badTables + QStringList{dept}, badCollects, {});
    MainWindowFixture main(scene.programFolder());
    ui::OpenFileScript files{scene.salary.systemFilePath()};
    main.window().Open->trigger();

    EXPECT_EQ(outsideFiles(), outsideBefore);
    EXPECT_EQ(CurSystemName, QStringLiteral("工资"));
    EXPECT_EQ(TableList, QStringList({staff, dept}));
    EXPECT_TRUE(CollectList.isEmpty());
    EXPECT_EQ(treeLines(*main.window().Directory_TreeView),
              QStringList({QStringLiteral("控制台根目录 [9]"), QStringLiteral("  我的单位"), QStringLiteral("  工资 [0]"),
                           QStringLiteral("    表"), QStringLiteral("      职工 [3]"), QStringLiteral("      dept [3]"),
                           QStringLiteral("    汇总表"), QStringLiteral("    历史库 [10]")}));

    ASSERT_EQ(main.messages().messages().size(), 1);
    const ui::Message &box = main.messages().messages().front();
    EXPECT_EQ(box.caption, QStringLiteral("警告信息"));
    EXPECT_EQ(box.icon, ui::Icon::Warning);
    for (const QString &name : badTables + badCollects)
        EXPECT_TRUE(box.text.contains(name)) << box.text.toStdString();
    EXPECT_FALSE(box.text.contains(staff));
}

TEST_P(UnsoundNames, TheHistoryTreeListsOnlyTheSoundNamesOfACopy)
{
    const NamesCase &c = GetParam();
    const QString copy = QDir(scene.historyFolder()).filePath(QStringLiteral("2024-03-02"));
    const QStringList badTables = spelled(c.tables, copy);
    const QStringList badCollects = spelled(c.collects, copy);
    // Every listed name has its file where the name leads, so only the
    // names themselves can keep them out of the tree.
    QStringList tableFiles{staff};
    if (std::find(c.tables.begin(), c.tables.end(), Name::ControlCharacter) != c.tables.end())
        tableFiles << spelled(Name::ControlCharacter, copy);
    scene.makeHistoryCopy(QStringLiteral("2024-03-02"), true, QStringList{staff} + badTables, badCollects,
                          tableFiles);
    MainWindowFixture main(scene.programFolder());
    ui::OpenFileScript files{scene.salary.systemFilePath()};
    main.window().Open->trigger();

    const QStringList lines = treeLines(*main.window().Directory_TreeView);
    const qsizetype history = lines.indexOf(QStringLiteral("    历史库 [10]"));
    ASSERT_GE(history, 0);
    EXPECT_EQ(lines.mid(history), QStringList({QStringLiteral("    历史库 [10]"), QStringLiteral("      2024-03-02"),
                                    QStringLiteral("        表"), QStringLiteral("          职工 [3]"),
                                    QStringLiteral("        汇总表")}));
    EXPECT_TRUE(main.messages().messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Names, UnsoundNames,
    ::testing::Values(NamesCase{"RelativePath", {Name::RelativePath}, {}},
                      NamesCase{"AbsolutePath", {Name::AbsolutePath}, {}},
                      NamesCase{"ControlCharacter", {Name::ControlCharacter}, {}},
                      NamesCase{"CollectTablePaths", {}, {Name::RelativePath, Name::AbsolutePath}},
                      NamesCase{"AllAtOnce",
                                {Name::RelativePath, Name::AbsolutePath, Name::ControlCharacter},
                                {Name::RelativePath}}),
    [](const ::testing::TestParamInfo<NamesCase> &info) { return std::string(info.param.label); });

} // namespace
