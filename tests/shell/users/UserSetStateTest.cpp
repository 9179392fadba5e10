// The users dialog's pending state without a screen: what loading reads,
// what adding, renaming, deleting and setting a password hold pending, and
// which buttons refuse whom.
#include "tests/shell/users/UsersScene.h"

#include "shell/users/UserSetRefusals.h"
#include "shell/users/UserSetState.h"
#include "store/PasswordDigest.h"
#include "store/ProgramSettings.h"
#include "store/RightsStrings.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include "tests/support/CaseNames.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using Unit_Initialize::OperatorName;

// Builds a users scene with real stores, loads it into a UserSetState, edits rows by index and
// checks what the state holds before anything is written. Row 0 is the administrator in these
// tests, so the first stored or added user is row 1. The state keeps names, types, passwords, menu
// rights and ids in parallel lists, and a good part of the checks is that an edit keeps them in
// step. The refusal tests at the end need no store: they fill a state by hand and ask RefusalOf
// which message a button gives. The operator is the global OperatorName, which has to be set
// before loading, because loading turns it into an id.
const QString administrator = MainWindowFixture::administrator;

// Reads SysConnStr at the moment of the call, so a UsersScene must already stand. The list that
// Load returns is dropped here; the test of an unreadable store calls Load itself to see it.
UserSetState loaded()
{
    UserSetState state;
    state.Load(Unit_Initialize::SysConnStr, ProgramSettings::defaultDatabasePassword());
    return state;
}

// Keeps row order, so comparing the result checks which row each user sits in as well as who is
// there.
QStringList names(const UserSetState &state)
{
    QStringList list;
    for (const Unit_DM::TUser &user : state.Users)
        list << user.UserName;
    return list;
}

TEST(UserSetLoad, ReadsEveryUserAndHisEntryInEverySystem)
{
    UsersScene scene;
    const qint32 zhang = scene.addUser(QStringLiteral("张三"), QStringLiteral("1"), passwordDigest(QStringLiteral("a")));
    // Only the second system gets a row for 张三; the first is left without one, so both outcomes of
    // the lookup are seen in one load.
    scene.addRights(scene.secondConnection(), zhang, entryWith(UsersScene::second, 3, true));

    const UserSetState state = loaded();

    EXPECT_EQ(names(state), QStringList({administrator, QStringLiteral("张三")}));
    EXPECT_EQ(state.UserTypes, QStringList({QStringLiteral("0"), QStringLiteral("1")}));
    EXPECT_EQ(state.UserPasswords.at(1), passwordDigest(QStringLiteral("a")));
    EXPECT_EQ(state.UserRights.at(1), RightsStrings::NoMenuRights());
    EXPECT_EQ(state.UserIDs.at(1), zhang);
    // The operator's id comes from the stored row that bears OperatorName, here the
    // administrator's.
    EXPECT_EQ(state.OperatorID, scene.idOf(administrator));
    EXPECT_EQ(state.SystemNumbers, QStringList({QStringLiteral("7"), QStringLiteral("8")}));
    const QString password = ProgramSettings::defaultDatabasePassword();
    EXPECT_EQ(state.SystemConnStrs,
              QStringList({TIM().BuildJetConnectionString(scene.system.folder(), QStringLiteral("data.mdb"), password),
                           TIM().BuildJetConnectionString(scene.programPath(QStringLiteral("renshi")),
                                                          QStringLiteral("data.mdb"), password)}));

    // A system without a row for the user still gets an entry, with HasRight false and rights
    // strings of '0' in full length. So entry i of a user belongs to system i of SystemNumbers,
    // and code may index one by the other.
    const Unit_DM::TSystemID &none = state.Users.at(1).Systems.at(0);
    EXPECT_EQ(none.SystemNumber, 7);
    EXPECT_FALSE(none.HasRight);
    EXPECT_EQ(none.OperatField, QString(RightsStrings::FieldLength, u'0'));
    const Unit_DM::TSystemID &found = state.Users.at(1).Systems.at(1);
    EXPECT_EQ(found.SystemNumber, UsersScene::second);
    EXPECT_TRUE(found.HasRight);
    EXPECT_EQ(found.OperatCollect, entryWith(UsersScene::second, 3).OperatCollect);
    // The third argument of entryWith sets these three flags. The expected entry in the check
    // above is built without it, so they are checked on their own.
    EXPECT_TRUE(found.OperatHTable && found.OperatHCollect && found.OperatHReport);
}

TEST(UserSetLoad, LeavesOutASystemWhoseStoreCannotBeRead)
{
    UsersScene scene;
    // Moving the database file away makes this store unreadable while the system itself stays
    // registered.
    QFile::rename(scene.programPath(QStringLiteral("renshi/Data.mdb")), scene.programPath(QStringLiteral("away")));

    UserSetState state;
    // Load does not throw for such a system: it leaves it out and returns its name.
    EXPECT_EQ(state.Load(Unit_Initialize::SysConnStr, ProgramSettings::defaultDatabasePassword()),
              QStringList({QStringLiteral("人事")}));
    EXPECT_EQ(state.SystemNumbers, QStringList({QStringLiteral("7")}));
    EXPECT_EQ(state.SystemConnStrs.size(), 1);
    // The user's entries shrink with the system lists; an entry left behind would put the two out
    // of step.
    EXPECT_EQ(state.Users.at(0).Systems.size(), 1u);
}

TEST(UserSetLoad, AnOperatorWithoutAStoredRowHasNone)
{
    UsersScene scene;
    // Must come before loaded(), which looks the operator up by this name.
    OperatorName = QStringLiteral("别处改了名");
    const UserSetState state = loaded();
    // Id 0 stands for no stored user, and the row lookup answers -1. Without a row the operator
    // does not count as a super user.
    EXPECT_EQ(state.OperatorID, 0);
    EXPECT_EQ(state.operatorRow(), -1);
    EXPECT_FALSE(state.operatorIsSuper());
}

TEST(UserSetEdit, ANewUserIsOrdinaryWithoutPasswordOrRights)
{
    UsersScene scene;
    UserSetState state = loaded();
    // An assertion that stops the test, because after a refused add back() would be the
    // administrator's row and the checks below would judge the wrong user.
    ASSERT_TRUE(state.AddUser(QStringLiteral("张三")));

    EXPECT_EQ(state.AddedUsers, QStringList({QStringLiteral("张三")}));
    EXPECT_EQ(state.UserTypes.back(), QStringLiteral("1"));
    EXPECT_EQ(state.UserPasswords.back(), QString());
    EXPECT_EQ(state.UserRights.back(), RightsStrings::NoMenuRights());
    // A new user has id 0 until Write has inserted him and put the stored id here.
    EXPECT_EQ(state.UserIDs.back(), 0);
    // A new user gets an entry for each of the two loaded systems at once, so rights can be set on
    // him before he is stored.
    ASSERT_EQ(state.Users.back().Systems.size(), 2u);
    for (const Unit_DM::TSystemID &entry : state.Users.back().Systems) {
        EXPECT_FALSE(entry.HasRight);
        EXPECT_EQ(entry.OperatTable, QString(RightsStrings::TableLength, u'0'));
    }
    EXPECT_EQ(state.Users.back().Systems.at(1).SystemNumber, UsersScene::second);
}

TEST(UserSetEdit, RefusesABlankOrTakenName)
{
    UsersScene scene;
    UserSetState state = loaded();
    state.AddUser(QStringLiteral("张三"));
    // 张三 is only pending and the administrator is stored; both count as taken, so the check has to
    // look at the rows held and not at the store. Renaming row 1 to 张三, the name it already has,
    // is refused as well.
    for (const QString &name : {QString(), QStringLiteral("  "), QStringLiteral("张三"), administrator}) {
        EXPECT_FALSE(state.AddUser(name)) << name.toStdString();
        EXPECT_FALSE(state.RenameUser(1, name)) << name.toStdString();
    }
    // A refused call must leave no trace, neither a second row nor a second entry among the added
    // users.
    EXPECT_EQ(names(state), QStringList({administrator, QStringLiteral("张三")}));
    EXPECT_EQ(state.AddedUsers, QStringList({QStringLiteral("张三")}));
}

TEST(UserSetEdit, RenamingKeepsOnePairFromTheStoredNameToTheLast)
{
    UsersScene scene;
    scene.addUser(QStringLiteral("张三"), QStringLiteral("1"));
    UserSetState state = loaded();
    // 张三 is stored and sits in row 1, 新人 is only pending and sits in row 2. The same rename call
    // has to treat them differently.
    state.AddUser(QStringLiteral("新人"));

    state.RenameUser(1, QStringLiteral("张三丰"));
    // The second rename extends the first: 张三 to 张三丰 and 张三丰 to 张四 become the single pair 张三 to
    // 张四, because 张三丰 was never stored.
    state.RenameUser(1, QStringLiteral("张四"));
    // A user not yet stored has no old name to change from, so his entry in AddedUsers is replaced
    // and no pair is made.
    state.RenameUser(2, QStringLiteral("新名"));
    EXPECT_EQ(state.NameChanges, (std::vector<std::pair<QString, QString>>{{QStringLiteral("张三"), QStringLiteral("张四")}}));
    EXPECT_EQ(state.AddedUsers, QStringList({QStringLiteral("新名")}));
    EXPECT_EQ(names(state), QStringList({administrator, QStringLiteral("张四"), QStringLiteral("新名")}));

    // Back at the stored name there is nothing left to change, so the pair goes away instead of
    // staying as 张三 to 张三.
    state.RenameUser(1, QStringLiteral("张三"));
    EXPECT_TRUE(state.NameChanges.empty());
}

TEST(UserSetEdit, DeletingARowLeavesOnlyTheStoredUsersId)
{
    UsersScene scene;
    const qint32 zhang = scene.addUser(QStringLiteral("张三"), QStringLiteral("1"));
    UserSetState state = loaded();
    state.AddUser(QStringLiteral("新人"));
    state.RenameUser(1, QStringLiteral("张四"));

    // The higher row goes first. Deleting row 1 first would move 新人 up to row 1, and index 2 would
    // no longer exist.
    state.DeleteUser(2);
    state.DeleteUser(1);
    EXPECT_TRUE(state.AddedUsers.isEmpty());
    EXPECT_TRUE(state.NameChanges.empty());
    // 新人 was never stored, so dropping him from AddedUsers is enough. 张三 has to be deleted from
    // the store, and his id is kept because his name was changed while pending.
    EXPECT_EQ(state.DeletedUsers, std::vector<qint32>{zhang});
    EXPECT_EQ(names(state), QStringList({administrator}));
    // Each parallel list must lose the same rows; one element too many would give later rows
    // another user's type, password or id.
    EXPECT_EQ(state.UserTypes.size(), 1);
    EXPECT_EQ(state.UserPasswords.size(), 1);
    EXPECT_EQ(state.UserRights.size(), 1);
    EXPECT_EQ(state.UserIDs.size(), 1u);
}

TEST(UserSetEdit, APasswordIsHeldAsItsDigest)
{
    UsersScene scene;
    UserSetState state = loaded();
    // The caller passes plain text and SetPassword makes the digest, so a caller that digested
    // first would store a digest of a digest.
    state.SetPassword(0, QStringLiteral("新密码"));
    EXPECT_EQ(state.UserPasswords.at(0), passwordDigest(QStringLiteral("新密码")));
}

TEST(UserSetEdit, TheOperatorStaysHimselfWhenHeRenamesHimself)
{
    UsersScene scene;
    scene.addUser(QStringLiteral("主管"), QStringLiteral("0"));
    OperatorName = QStringLiteral("主管");
    UserSetState state = loaded();
    // OperatorName still says 主管 while the row now says 主任. Looking the operator up by name would
    // find nothing here, so his row has to be found through the id taken at loading.
    state.RenameUser(1, QStringLiteral("主任"));
    EXPECT_EQ(state.operatorRow(), 1);
    EXPECT_TRUE(state.operatorIsSuper());
}

// ---- Refusals ----

// Users: 管理员 and 主管 super users, 张三 and 李四 ordinary ones.
struct RefusalCase {
    const char *name;
    UserButton button;
    // May be a name that none of the four rows bears, such as 王五, to test an operator without a
    // row.
    const char *operatorName;
    const char *selected; // the selected row's name
    const char *text;     // the message, "" when the button acts
    ui::Icon icon;
};

// GoogleTest finds this overload by argument type and prints the case's name with it. Without it a
// failing case would be shown as the raw bytes of the struct.
void PrintTo(const RefusalCase &refusal, std::ostream *out) { *out << refusal.name; }

// The table's cases are registered as Table/UserSetRefusals, so the plain TEST of the same suite
// name further down does not clash with this fixture.
class UserSetRefusals : public ::testing::TestWithParam<RefusalCase> {};

// The four users held as loaded, the operator being the stored user of
// that name (none when no row bears it).
UserSetState fourUsers(const QString &operatorName)
{
    // Fills just the names, types, ids and operator id; passwords, menu rights and system entries
    // stay empty, so a refusal that came to need them would have to have them added here.
    UserSetState state;
    const QString users[] = {administrator, QStringLiteral("主管"), QStringLiteral("张三"), QStringLiteral("李四")};
    for (int row = 0; row < 4; ++row) {
        state.Users.push_back({users[row], {}});
        // Rows 0 and 1 get "0", super user, and rows 2 and 3 get "1", ordinary.
        state.UserTypes << QString::number(row < 2 ? 0 : 1);
        // Ids run from 100 to 103 and so differ from both the row index and 0, the id of a user
        // not stored. For 主管, row 1, OperatorID becomes 101.
        state.UserIDs.push_back(100 + row);
        if (users[row] == operatorName)
            state.OperatorID = 100 + row;
    }
    return state;
}

TEST_P(UserSetRefusals, ShowTheMessageOfTheButtonTable)
{
    const RefusalCase &refusal = GetParam();
    // The messages quote the operator, even 王五 who is in no row, so the name has to come from this
    // global and not from the state.
    OperatorName = QString::fromUtf8(refusal.operatorName);
    const UserSetState state = fourUsers(OperatorName);

    const UserSetRefusal result =
        RefusalOf(refusal.button, state, state.rowOf(QString::fromUtf8(refusal.selected)));
    EXPECT_EQ(result.text, QString::fromUtf8(refusal.text));
    EXPECT_EQ(result.icon, refusal.icon);
}

// Being a super user is not enough everywhere: the administrator cannot be deleted, renamed or
// given rights, and nobody here may delete himself or set his own rights. Password is the one
// button an ordinary user may use, and only on himself: 张三 on 张三 gives an empty text, 张三 on 李四
// gives the message.
INSTANTIATE_TEST_SUITE_P(
    Table, UserSetRefusals,
    ::testing::Values(
        RefusalCase{"add by a super user", UserButton::Add, "主管", "张三", "", ui::Icon::None},
        RefusalCase{"add by an ordinary user", UserButton::Add, "张三", "张三", "“张三”该用户不是管理员，不能增加用户！",
                    ui::Icon::Information},
        RefusalCase{"add by an operator in no row", UserButton::Add, "王五", "张三",
                    "“王五”该用户不是管理员，不能增加用户！", ui::Icon::Information},
        RefusalCase{"delete the administrator", UserButton::Delete, "主管", "管理员", "不能删除管理员！",
                    ui::Icon::Warning},
        RefusalCase{"delete oneself", UserButton::Delete, "主管", "主管", "不能删除用户自己！", ui::Icon::Warning},
        RefusalCase{"delete by an ordinary user", UserButton::Delete, "张三", "李四",
                    "“张三”该用户不是管理员，不能删除用户！", ui::Icon::Information},
        RefusalCase{"delete by a super user", UserButton::Delete, "主管", "张三", "", ui::Icon::None},
        RefusalCase{"rename the administrator", UserButton::Rename, "主管", "管理员", "管理员不能更名！",
                    ui::Icon::Information},
        RefusalCase{"rename by an ordinary user", UserButton::Rename, "张三", "张三",
                    "“张三”该用户不是管理员，不能更改用户名！", ui::Icon::Information},
        RefusalCase{"rename by an operator in no row", UserButton::Rename, "王五", "张三",
                    "“王五”该用户不是管理员，不能更改用户名！", ui::Icon::Information},
        RefusalCase{"rename by a super user", UserButton::Rename, "主管", "主管", "", ui::Icon::None},
        RefusalCase{"own password by an ordinary user", UserButton::Password, "张三", "张三", "", ui::Icon::None},
        RefusalCase{"another's password by an ordinary user", UserButton::Password, "张三", "李四",
                    "“张三”该用户不是管理员，不能设置其他用户的密码！", ui::Icon::Information},
        RefusalCase{"a password by an operator in no row", UserButton::Password, "王五", "张三",
                    "“王五”该用户不是管理员，不能设置其他用户的密码！", ui::Icon::Information},
        RefusalCase{"another's password by a super user", UserButton::Password, "主管", "管理员", "",
                    ui::Icon::None},
        RefusalCase{"rights of the administrator", UserButton::Rights, "主管", "管理员",
                    "管理员具有所有权限，无需设置！", ui::Icon::Information},
        RefusalCase{"own rights", UserButton::Rights, "主管", "主管", "用户不能给自己设置权限！", ui::Icon::Warning},
        RefusalCase{"rights by an ordinary user", UserButton::Rights, "张三", "李四",
                    "“张三”用户不是管理员，不能设置权限！", ui::Icon::Information},
        RefusalCase{"rights by a super user", UserButton::Rights, "主管", "张三", "", ui::Icon::None}),
    casenames::CaseName());

TEST(UserSetRefusals, FollowThePendingTypeOfTheOperatorsRow)
{
    OperatorName = QStringLiteral("主管");
    UserSetState state = fourUsers(OperatorName);
    // Only the pending type changes and nothing is written, yet the operator loses his super-user
    // buttons at once.
    state.UserTypes[1] = QStringLiteral("1");
    // Add acts on no selected row, so -1 is a valid argument here.
    EXPECT_EQ(RefusalOf(UserButton::Add, state, -1).text, QStringLiteral("“主管”该用户不是管理员，不能增加用户！"));
}

} // namespace
