// The users dialog over 50 ordinary users in 5 systems, every Operat row at
// full length (the rights strings 1000, 500000, 1000 and 1000 long):
// - loading the pending state, timed against the bare selects of the same
//   SysUser and Operat rows;
// - 确定 after one user's rights changed in every system, timed against the
//   bare updates of that user's five rows.
// Both run in the same process on the same stores; the "ratio" counter is
// the dialog's time over the bare statements'.
#include "bench/BenchTiming.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/SystemFixture.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "shell/users/UserSetState.h"
#include "store/ProgramSettings.h"
#include "store/RightsStrings.h"
#include "store/SystemDatabase.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <benchmark/benchmark.h>

#include <QDir>

#include <stdexcept>

namespace {

// The counts the two loaded-row checks are built on: the 50 users are added to the single row that
// SysUser is expected to hold already, and each user gets one Operat row in each of the 5 systems.
constexpr int userCount = 50;
constexpr int systemCount = 5;

// Shared by the insert and the bare select. insertRights binds its nine values in exactly this
// order, so a column added or moved here has to be added or moved there too.
const QString operatColumns = QStringLiteral("User_id, SystemNumber, OperatTable, OperatField, OperatCollect, "
                                             "OperatReport, OperatHTable, OperatHCollect, OperatHReport");

// Rights of one user in one system, told apart by a '1' of their own.
Unit_DM::TSystemID rightsOf(qint32 systemNumber, int mark)
{
    // Starts from an empty entry and sets one position in each of four strings. The field string's
    // position is spread out by 997: marks 1 to 50 give positions 997 to 49850, so users differ
    // far into the long string as well. The three OperatH strings stay as EmptyEntry made them.
    Unit_DM::TSystemID entry = RightsStrings::EmptyEntry(systemNumber);
    entry.HasRight = true;
    RightsStrings::SetRight(entry.OperatTable, RightsStrings::TableLength, mark, true);
    RightsStrings::SetRight(entry.OperatField, RightsStrings::FieldLength, mark * 997, true);
    RightsStrings::SetRight(entry.OperatCollect, RightsStrings::CollectLength, mark, true);
    RightsStrings::SetRight(entry.OperatReport, RightsStrings::ReportLength, mark, true);
    return entry;
}

// connections and numbers run in parallel: index k means the same system in both, with the
// fixture's own system at 0. The constructor fills them together, and the bare statements rely on
// it.
struct UsersScene {
    UsersScene()
    {
        system.makeCurrent();
        Unit_Initialize::OperatorName = MainWindowFixture::administrator;
        const QString password = ProgramSettings::defaultDatabasePassword();
        connections << system.connectionString();
        numbers.push_back(SystemFixture::systemNumber);
        const db::Connection manager(Unit_Initialize::SysConnStr);
        // Starts at 1 because the fixture's system already holds index 0; the added ones get the
        // numbers 101 to 104. Their SystemPath is relative, such as "./system1", matching the
        // folder made under the program folder.
        for (int i = 1; i < systemCount; ++i) {
            const QString name = QStringLiteral("system%1").arg(i);
            const QString folder = QDir(system.programFolder()).filePath(name);
            QDir().mkpath(folder);
            CreateSystemDatabase(folder, password);
            connections << TIM().BuildJetConnectionString(folder, QStringLiteral("Data.mdb"), password);
            numbers.push_back(100 + i);
            manager.execute(QStringLiteral("insert into [System] (SystemNumber, SystemName, SystemPath, PathName, "
                                           "SystemPosition) values (?, ?, ?, ?, ?)"),
                            {numbers.back(), name, QStringLiteral("./") + name, name, i});
        }
        for (int user = 0; user < userCount; ++user)
            manager.execute(QStringLiteral("insert into SysUser (User_Name, User_Type, User_Pass, OperatItem) "
                                           "values (?, '1', '', ?)"),
                            {QStringLiteral("用户%1").arg(user), RightsStrings::NoMenuRights()});
        // The insert names no User_ID, so the ids are read back. No order is requested, so ids[7]
        // need not belong to 用户7; what counts is that the ids are distinct.
        for (const auto &row :
             manager.query(QStringLiteral("select User_ID from SysUser where User_Type = '1'")).rows)
            ids.push_back(row[0].toInt());
        for (int k = 0; k < systemCount; ++k) {
            const db::Connection store(connections[k]);
            // One transaction per system, so its 50 long rows are committed together rather than
            // one by one.
            db::Transaction scope(store);
            for (int user = 0; user < userCount; ++user)
                insertRights(store, ids[size_t(user)], rightsOf(numbers[k], user + 1));
            scope.commit();
        }
    }

    // Takes the open connection from the caller, so that the insert runs inside the caller's
    // transaction.
    static void insertRights(const db::Connection &store, qint32 id, const Unit_DM::TSystemID &entry)
    {
        store.execute(QStringLiteral("insert into Operat (%1) values (?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(operatColumns),
                      {id, entry.SystemNumber, entry.OperatTable, entry.OperatField, entry.OperatCollect,
                       entry.OperatReport, entry.OperatHTable, entry.OperatHCollect, entry.OperatHReport});
    }

    // The selects that loading cannot do without. The rows are handed out,
    // so that they are freed outside the timing, as the loaded state is.
    std::vector<db::ResultSet> selectBare() const
    {
        // Ends with six result sets: the users first, then one per system.
        std::vector<db::ResultSet> results;
        results.push_back(db::Connection(Unit_Initialize::SysConnStr)
                              .query(QStringLiteral("select User_ID, User_Name, User_Type, User_Pass, OperatItem "
                                                    "from SysUser")));
        for (int k = 0; k < systemCount; ++k)
            results.push_back(
                db::Connection(connections[k])
                    .query(QStringLiteral("select %1 from Operat where SystemNumber = ?").arg(operatColumns),
                           {numbers[k]}));
        return results;
    }

    // A call's time covers building the five entries and opening a connection per system as well
    // as the updates themselves.
    void updateBare(qint32 id, int mark) const
    {
        for (int k = 0; k < systemCount; ++k) {
            const Unit_DM::TSystemID entry = rightsOf(numbers[k], mark);
            db::Connection(connections[k])
                .execute(QStringLiteral("update Operat set OperatTable = ?, OperatField = ?, OperatCollect = ?, "
                                        "OperatReport = ?, OperatHTable = ?, OperatHCollect = ?, "
                                        "OperatHReport = ? where User_id = ? and SystemNumber = ?"),
                         {entry.OperatTable, entry.OperatField, entry.OperatCollect, entry.OperatReport,
                          entry.OperatHTable, entry.OperatHCollect, entry.OperatHReport, id, entry.SystemNumber});
        }
    }

    // Declared first, so it is built before the lists and destroyed after them; the constructor's
    // body already needs its folder and connection string.
    SystemFixture system{QStringLiteral("工资"), MainWindowFixture::deliveredManagerDatabase()};
    QStringList connections;
    std::vector<qint32> numbers;
    std::vector<qint32> ids;
};

UsersScene &scene()
{
    // Built on the first call and shared by both benchmarks. They call scene() ahead of their
    // loops, which keeps the creation of the databases out of the measured rounds.
    static UsersScene users;
    return users;
}

void BM_LoadUsersAndRights(benchmark::State &state)
{
    UsersScene &users = scene();
    double loadSeconds = 0, bareSeconds = 0;
    for (auto _ : state) {
        // A new state for every round, so each load starts from nothing. It is destroyed at the
        // end of the round, outside secondsOf.
        UserSetState pending;
        loadSeconds += secondsOf(
            [&] { pending.Load(Unit_Initialize::SysConnStr, ProgramSettings::defaultDatabasePassword()); });
        if (pending.rowCount() != userCount + 1 || pending.SystemNumbers.size() != systemCount)
            throw std::runtime_error("the users were not loaded");
        // Declared outside the lambda for the same reason: the rows are freed after the stopwatch
        // has stopped.
        std::vector<db::ResultSet> bare;
        bareSeconds += secondsOf([&] { bare = users.selectBare(); });
        size_t rows = 0;
        for (const db::ResultSet &result : bare)
            rows += result.rows.size();
        // 50 x 5 Operat rows plus 50 + 1 users make 301. A baseline that read fewer rows would
        // look too fast and distort the ratio.
        if (rows != size_t(userCount * systemCount + userCount + 1))
            throw std::runtime_error("the bare selects missed rows");
    }
    // Both sides are summed over the rounds before dividing, so this is the ratio of the totals,
    // not the mean of the rounds' ratios.
    state.counters["ratio"] = loadSeconds / bareSeconds;
    state.counters["baseline_ms"] = bareSeconds * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LoadUsersAndRights)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WriteOneUsersChangedRights(benchmark::State &state)
{
    UsersScene &users = scene();
    UserSetState pending;
    // Loaded once, before the loop; the same pending state is changed and written again in every
    // round.
    pending.Load(Unit_Initialize::SysConnStr, ProgramSettings::defaultDatabasePassword());
    // An index into the pending rows, not a User_ID. The id is taken from the same row, so the
    // dialog and the bare updates hit the same five Operat rows.
    const int row = 7;
    const qint32 id = pending.UserIDs[row];
    // Well above the marks 1 to 50 that the scene stored, so the first round already brings a
    // different OperatTable.
    int mark = 900;
    double writeSeconds = 0, bareSeconds = 0;
    for (auto _ : state) {
        // Each round uses up two marks, one here and one in the bare update: 901 and 902, then 903
        // and 904. Neither side therefore writes the OperatTable string that the other has just
        // stored.
        ++mark;
        // The new entries are put in place before the stopwatch starts. Systems[k] is taken to
        // stand for numbers[k], so the pending state has to list the systems in the scene's order.
        for (int k = 0; k < systemCount; ++k)
            pending.Users[row].Systems[size_t(k)] = rightsOf(users.numbers[k], mark);
        writeSeconds += secondsOf([&] { pending.Write(Unit_Initialize::SysConnStr); });
        bareSeconds += secondsOf([&] { users.updateBare(id, ++mark); });
    }
    state.counters["ratio"] = writeSeconds / bareSeconds;
    state.counters["baseline_ms"] = bareSeconds * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WriteOneUsersChangedRights)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
