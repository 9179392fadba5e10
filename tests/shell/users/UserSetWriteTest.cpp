// 确定 of the users dialog without a screen: what reaches SysUser and every
// system's Operat rows, written by the User_ID read at opening, one
// transaction per store, and nothing twice when 确定 runs again after an
// error.
#include "tests/shell/users/UsersScene.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "shell/users/UserSetState.h"
#include "store/PasswordDigest.h"
#include "store/ProgramSettings.h"
#include "store/RightsStrings.h"
#include "store/Unit_Initialize.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using Unit_Initialize::OperatorName;

// Runs the whole path of the dialog against real stores: fill the scene, load the state, edit it
// by row, write it, then read the tables back as text rows and compare. The fixture keeps one
// state across calls, so a test can write again after an error or a success and show that the
// second run adds nothing. Edits made behind the dialog's back go in between load() and write().
// This constant is the menu-rights column of a user without menu rights, as scene.users() gives
// it.
const QString none = QStringLiteral("255x0");

// GoogleTest builds a new fixture for each test, so the stores and the pending state start afresh.
// Tests add their users before load(), because the state knows only the rows that were there at
// that moment.
class UserSetWrite : public ::testing::Test {
protected:
    void load() { state.Load(Unit_Initialize::SysConnStr, ProgramSettings::defaultDatabasePassword()); }
    void write() { state.Write(Unit_Initialize::SysConnStr); }
    // The first system is number 7 and is entry 0 of a user's Systems; the second is entry 1.
    QString first() const { return scene.system.connectionString(); }
    QString second() const { return scene.secondConnection(); }
    // The stored rows of the user without the administrator's.
    QStringList usersBut管理员() const
    {
        QStringList rows = scene.users();
        // Relies on the administrator being the first row that scene.users() returns; he is there
        // in each scene, so the list is not empty.
        rows.removeFirst();
        return rows;
    }
    // Builds the text that UsersScene::rights gives for an entry made by entryWith with the same
    // position. Position 5 gives 1@5/1000, 1@5/500000, 1@5/1000 and 1@5/1000 between the two
    // numbers and the flags. The first flag letter is OperatHTable, so "TFF" means that this one
    // alone is set.
    QString rightsRow(qint32 id, qint32 system, int position, const char *flags = "FFF") const
    {
        const QString at = QStringLiteral("1@%1/").arg(position);
        return QStringList{QString::number(id), QString::number(system), at + QStringLiteral("1000"),
                           at + QStringLiteral("500000"), at + QStringLiteral("1000"), at + QStringLiteral("1000"),
                           QString::fromLatin1(flags)}
            .join(u'|');
    }

    UsersScene scene;
    UserSetState state;
};

TEST_F(UserSetWrite, AUserAddedAndDeletedAgainLeavesNothing)
{
    load();
    state.AddUser(QStringLiteral("张三"));
    // Row 1 is the user just added, since the administrator holds row 0. He has no stored id, so
    // neither an insert nor a delete may reach the store.
    state.DeleteUser(1);
    write();
    EXPECT_TRUE(usersBut管理员().isEmpty());
}

TEST_F(UserSetWrite, AUserAddedAndRenamedIsInsertedOnceUnderTheLastName)
{
    load();
    state.AddUser(QStringLiteral("张三"));
    state.RenameUser(1, QStringLiteral("张四"));
    write();
    EXPECT_EQ(usersBut管理员(), QStringList({QStringLiteral("张四|1||") + none}));
    // His entries exist in the state but have HasRight false, and such an entry makes no Operat
    // row.
    EXPECT_TRUE(UsersScene::rights(first()).isEmpty());
    EXPECT_TRUE(UsersScene::rights(second()).isEmpty());
    // Write puts the id of the inserted row back into the state. Later writes can then address him
    // as a stored user instead of inserting him again.
    EXPECT_EQ(state.UserIDs.at(1), scene.idOf(QStringLiteral("张四")));
}

TEST_F(UserSetWrite, ARenamedUserKeepsHisRowAndGetsTheRightsSetAfterTheRename)
{
    const qint32 zhang = scene.addUser(QStringLiteral("张三"), QStringLiteral("1"));
    load();
    state.RenameUser(1, QStringLiteral("张三丰"));
    state.RenameUser(1, QStringLiteral("张四"));
    // Entries belong to the row and not to the name, so setting them after a rename still reaches
    // the right user.
    state.Users[1].Systems[1] = entryWith(UsersScene::second, 5);
    write();
    // The same id shows that the row was updated in place. A delete and a new insert would have
    // given him another id and orphaned his Operat rows.
    EXPECT_EQ(scene.idOf(QStringLiteral("张四")), zhang);
    EXPECT_EQ(usersBut管理员(), QStringList({QStringLiteral("张四|1||") + none}));
    EXPECT_EQ(UsersScene::rights(second()), QStringList({rightsRow(zhang, UsersScene::second, 5)}));
}

TEST_F(UserSetWrite, ANameDeletedAndGivenAgainTouchesOnlyTheDeletedUsersRows)
{
    const qint32 old = scene.addUser(QStringLiteral("张三"), QStringLiteral("1"), passwordDigest(QStringLiteral("旧")));
    const qint32 li = scene.addUser(QStringLiteral("李四"), QStringLiteral("1"));
    scene.addRights(first(), old, entryWith(7, 2));
    scene.addRights(first(), li, entryWith(7, 3));
    load();
    // 李四 moves up from row 2 to row 1 here, which is why the next line renames row 1.
    state.DeleteUser(1);
    state.RenameUser(1, QStringLiteral("张三")); // 李四 takes the deleted user's name
    state.AddUser(QStringLiteral("李四"));       // and a new user takes his
    write();

    // The new 李四 has an empty password, and 张三 has not taken over the old 张三's digest: nothing
    // passes from one user to another through a shared name.
    EXPECT_EQ(usersBut管理员(), QStringList({QStringLiteral("张三|1||") + none, QStringLiteral("李四|1||") + none}));
    EXPECT_EQ(scene.idOf(QStringLiteral("张三")), li);
    // Had the rows been deleted by name, 李四's would be in danger once he is called 张三. Only the
    // row under the old id is gone.
    EXPECT_EQ(UsersScene::rights(first()), QStringList({rightsRow(li, 7, 3)}));
}

TEST_F(UserSetWrite, TwoUsersTradingNamesKeepTheirOwnRows)
{
    const qint32 zhang = scene.addUser(QStringLiteral("张三"), QStringLiteral("1"), passwordDigest(QStringLiteral("z")));
    const qint32 li = scene.addUser(QStringLiteral("李四"), QStringLiteral("1"), passwordDigest(QStringLiteral("l")));
    load();
    // A taken name is refused, so trading names needs a free one in between.
    state.RenameUser(1, QStringLiteral("临时"));
    state.RenameUser(2, QStringLiteral("张三"));
    state.RenameUser(1, QStringLiteral("李四"));
    // The pending changes are now 张三 to 李四 and 李四 to 张三. Run one after the other by name, the
    // first would make both rows 李四 and the second would turn both into 张三; addressing the rows by
    // id avoids this.
    write();
    EXPECT_EQ(scene.idOf(QStringLiteral("李四")), zhang);
    EXPECT_EQ(scene.idOf(QStringLiteral("张三")), li);
    // The digests of "z" and "l" stay with their ids, so each user keeps his own password under
    // the new name.
    EXPECT_EQ(usersBut管理员(), QStringList({QStringLiteral("李四|1|%1|").arg(passwordDigest(QStringLiteral("z"))) + none,
                                          QStringLiteral("张三|1|%1|").arg(passwordDigest(QStringLiteral("l"))) + none}));
}

TEST_F(UserSetWrite, TypePasswordAndMenuRightsReachTheStoredRow)
{
    scene.addUser(QStringLiteral("张三"), QStringLiteral("1"));
    load();
    state.SetPassword(1, QStringLiteral("口令"));
    state.UserRights[1] = RightsStrings::AllMenuRights();
    state.UserTypes[1] = QStringLiteral("0");
    write();
    EXPECT_EQ(usersBut管理员(), QStringList({QStringLiteral("张三|0|%1|255x1").arg(passwordDigest(QStringLiteral("口令")))}));
}

TEST_F(UserSetWrite, ASuperUsersRowsLeaveEverySystem)
{
    const qint32 zhang = scene.addUser(QStringLiteral("张三"), QStringLiteral("1"));
    const qint32 li = scene.addUser(QStringLiteral("李四"), QStringLiteral("1"));
    scene.addRights(first(), zhang, entryWith(7, 1));
    scene.addRights(second(), zhang, entryWith(UsersScene::second, 1));
    scene.addRights(second(), li, entryWith(UsersScene::second, 2));
    load();
    // Type "0" makes 张三 a super user, and such a user keeps no Operat rows. His entries in the
    // state still have HasRight true, so the type has to win over them.
    state.UserTypes[1] = QStringLiteral("0");
    write();
    EXPECT_TRUE(UsersScene::rights(first()).isEmpty());
    // 李四's row in the same table stays, so the delete is limited to one user id.
    EXPECT_EQ(UsersScene::rights(second()), QStringList({rightsRow(li, UsersScene::second, 2)}));
}

TEST_F(UserSetWrite, EachEntryBecomesItsRowOrNone)
{
    const qint32 zhang = scene.addUser(QStringLiteral("张三"), QStringLiteral("1"));
    scene.addRights(first(), zhang, entryWith(7, 1));
    scene.addRights(second(), zhang, entryWith(UsersScene::second, 1));
    load();
    state.Users[1].Systems[0] = entryWith(7, 4, true); // changed
    // Only the flag is cleared and the rights strings stay filled; HasRight alone decides whether
    // a row remains.
    state.Users[1].Systems[1].HasRight = false;         // taken away
    state.AddUser(QStringLiteral("新人"));
    // The new user's id is known only after his insert into SysUser, so his Operat row can be
    // written only after that.
    state.Users[2].Systems[1] = entryWith(UsersScene::second, 6); // given
    write();
    const qint32 added = scene.idOf(QStringLiteral("新人"));
    EXPECT_EQ(UsersScene::rights(first()), QStringList({rightsRow(zhang, 7, 4, "TTT")}));
    EXPECT_EQ(UsersScene::rights(second()), QStringList({rightsRow(added, UsersScene::second, 6)}));
}

TEST_F(UserSetWrite, EntriesThatDidNotChangeAreNotWritten)
{
    const qint32 zhang = scene.addUser(QStringLiteral("张三"), QStringLiteral("1"));
    scene.addRights(first(), zhang, entryWith(7, 1));
    load();
    // Another program changes the row meanwhile; an unchanged entry must
    // not put back what the dialog read.
    db::Connection(first()).execute(QStringLiteral("update Operat set OperatHTable = ? where User_id = ?"),
                                    {true, zhang});
    // Gives the write something to do for this very user, so his entries are passed over because
    // they are unchanged and not because the whole user is.
    state.SetPassword(1, QStringLiteral("x"));
    write();
    // The first letter is T, the other program's value. Writing back the entry as loaded would
    // have made it F again.
    EXPECT_EQ(UsersScene::rights(first()), QStringList({rightsRow(zhang, 7, 1, "TFF")}));
}

TEST_F(UserSetWrite, ADeletedUserLeavesSysUserAndEverySystem)
{
    const qint32 zhang = scene.addUser(QStringLiteral("张三"), QStringLiteral("1"));
    scene.addRights(first(), zhang, entryWith(7, 1));
    scene.addRights(second(), zhang, entryWith(UsersScene::second, 1));
    load();
    // 张四 is never stored, so a delete by the name last shown would match nothing; the id taken at
    // loading still finds the row.
    state.RenameUser(1, QStringLiteral("张四"));
    state.DeleteUser(1);
    write();
    EXPECT_TRUE(usersBut管理员().isEmpty());
    EXPECT_TRUE(UsersScene::rights(first()).isEmpty());
    EXPECT_TRUE(UsersScene::rights(second()).isEmpty());
}

TEST_F(UserSetWrite, AUserDeletedElsewhereIsSkipped)
{
    const qint32 zhang = scene.addUser(QStringLiteral("张三"), QStringLiteral("1"));
    load();
    // The row goes after load(), so the state still holds the user and his old id.
    db::Connection(Unit_Initialize::SysConnStr)
        .execute(QStringLiteral("delete from SysUser where User_ID = ?"), {zhang});
    state.SetPassword(1, QStringLiteral("x"));
    state.Users[1].Systems[0] = entryWith(7, 1);
    write();
    // Neither the password nor the entry may bring him back: no new SysUser row, and no Operat row
    // for an id that has no user.
    EXPECT_TRUE(usersBut管理员().isEmpty());
    EXPECT_TRUE(UsersScene::rights(first()).isEmpty());
}

TEST_F(UserSetWrite, ASuperUserRenamingHimselfIsStillTheOperator)
{
    scene.addUser(QStringLiteral("主管"), QStringLiteral("0"));
    // Set before load(), because loading takes the operator's id from this name.
    OperatorName = QStringLiteral("主管");
    load();
    state.RenameUser(1, QStringLiteral("主任"));
    EXPECT_EQ(OperatorName, QStringLiteral("主管")); // until 确定
    write();
    // The global has to follow the stored name. Left at 主管, it would match no row at the next
    // loading.
    EXPECT_EQ(OperatorName, QStringLiteral("主任"));
}

TEST_F(UserSetWrite, AFailedStepLeavesSysUserAsItWasAndTheRetryDoublesNothing)
{
    scene.addUser(QStringLiteral("张三"), QStringLiteral("1"));
    scene.addUser(QStringLiteral("李四"), QStringLiteral("1"));
    load();
    state.DeleteUser(1);
    // 李四 is row 1 after the delete above; the two users added next become rows 2 and 3.
    state.RenameUser(1, QStringLiteral("李五"));
    state.AddUser(QStringLiteral("新人"));
    state.AddUser(QString(256, u'长')); // longer than User_Name holds
    const QStringList before = scene.users();
    EXPECT_THROW(write(), db::Error);
    // The delete, the rename and the first insert would each work alone. All of them must be
    // undone with the failing one, since SysUser is written in one transaction.
    EXPECT_EQ(scene.users(), before);

    // The state survives the error with its pending changes, so the user can be given a shorter
    // name and written again.
    state.RenameUser(3, QStringLiteral("短名"));
    write();
    // A second run after a success must find nothing pending; adding 新人 and 短名 again would show as
    // extra rows below.
    write();
    EXPECT_EQ(usersBut管理员(), QStringList({QStringLiteral("李五|1||") + none, QStringLiteral("新人|1||") + none,
                                          QStringLiteral("短名|1||") + none}));
}

TEST_F(UserSetWrite, AFailedStepLeavesTheSystemsRowsAsTheyWere)
{
    const qint32 zhang = scene.addUser(QStringLiteral("张三"), QStringLiteral("1"));
    scene.addUser(QStringLiteral("李四"), QStringLiteral("1"));
    // The second system's Operat holds only short table-rights strings.
    const db::Connection store(second());
    store.execute(QStringLiteral("drop table Operat"));
    store.execute(QStringLiteral("create table Operat (User_id integer, SystemNumber integer, OperatTable "
                                 "varchar(10), OperatField text, OperatCollect text, OperatReport text, "
                                 "OperatHTable bit, OperatHCollect bit, OperatHReport bit)"));
    // Built by hand and not with entryWith, because the table string has to fit into the ten
    // characters of the new column.
    Unit_DM::TSystemID fits = RightsStrings::EmptyEntry(UsersScene::second);
    fits.HasRight = true;
    fits.OperatTable = QStringLiteral("1");
    scene.addRights(second(), zhang, fits);
    load();
    state.Users[1].Systems[1].HasRight = false;                 // a delete that works
    state.Users[2].Systems[1] = entryWith(UsersScene::second, 1); // an insert that cannot
    const QStringList before = UsersScene::rights(second());
    EXPECT_THROW(write(), db::Error);
    // The row deleted for 张三 must be back: within one store the delete and the failed insert
    // belong to one transaction.
    EXPECT_EQ(UsersScene::rights(second()), before);
}

TEST_F(UserSetWrite, ARetryAfterAStoreErrorDoublesNothing)
{
    load();
    state.AddUser(QStringLiteral("新人"));
    state.Users[1].Systems[0] = entryWith(7, 1);
    state.Users[1].Systems[1] = entryWith(UsersScene::second, 2);
    const QString file = scene.programPath(QStringLiteral("renshi/Data.mdb"));
    // With the file away the second store cannot be opened, and write() throws although the other
    // stores can be reached.
    QFile::rename(file, file + QStringLiteral(".away"));
    EXPECT_THROW(write(), db::Error);
    QFile::rename(file + QStringLiteral(".away"), file);
    // Whatever the failed run had already stored must not be stored twice, so the retry has to end
    // with one user row and one Operat row in each system.
    write();

    const qint32 added = scene.idOf(QStringLiteral("新人"));
    EXPECT_EQ(usersBut管理员(), QStringList({QStringLiteral("新人|1||") + none}));
    EXPECT_EQ(UsersScene::rights(first()), QStringList({rightsRow(added, 7, 1)}));
    EXPECT_EQ(UsersScene::rights(second()), QStringList({rightsRow(added, UsersScene::second, 2)}));
}

TEST_F(UserSetWrite, NothingIsWrittenIntoASystemLeftOut)
{
    const qint32 zhang = scene.addUser(QStringLiteral("张三"), QStringLiteral("1"));
    scene.addRights(second(), zhang, entryWith(UsersScene::second, 1));
    const QString file = scene.programPath(QStringLiteral("renshi/Data.mdb"));
    QFile::rename(file, file + QStringLiteral(".away"));
    // The second store cannot be read at this moment, so the state holds only system 7 and one
    // entry for each user.
    load();
    QFile::rename(file + QStringLiteral(".away"), file);
    // Making him a super user normally removes his rows from each system. Here the file is back in
    // place by the time of writing, yet system 8 is not in the state and its row stays.
    state.UserTypes[1] = QStringLiteral("0");
    write();
    EXPECT_EQ(UsersScene::rights(second()), QStringList({rightsRow(zhang, UsersScene::second, 1)}));
}

} // namespace
