// The scene of the opening tests; see OpenSystemScene.h.
#include "tests/shell/OpenSystemScene.h"

#include "shell/UNIT_Tablinum.h"
#include "store/PasswordDigest.h"
#include "store/TIM.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <stdexcept>

namespace {

// Builds the program folder that the opening tests start from and turns the results into plain
// strings that can be compared whole. The constructor makes the two tables and sets the
// parameters; the other members add users, rights rows or history copies, which a test does before
// it opens the system. Data.mdb and the table files of a history copy are created empty, so they
// serve by their presence and not by their content. Failing file operations throw, which ends the
// test instead of letting it go on with half a scene.
void touch(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot make a file of the history copy");
}

// Writes a node before its children, two spaces per level, so a node at depth 2 with image 3 gives
// four spaces, its text and " [3]".
void addLines(const QTreeWidgetItem *node, int depth, QStringList &lines)
{
    const int image = TForm_Tablinum::NodeImage(node);
    lines << QString(depth * 2, u' ') + node->text(0) + (image >= 0 ? QStringLiteral(" [%1]").arg(image) : QString());
    for (int index = 0; index < node->childCount(); ++index)
        addLines(node->child(index), depth + 1, lines);
}

} // namespace

OpenSystemScene::OpenSystemScene()
{
    staffTable =
        salary.createTable(QStringLiteral("职工"), {{QStringLiteral("姓名"), 0, 8}, {QStringLiteral("年龄"), 5}});
    // The returned table numbers are kept for tests that need to address a table by number.
    deptTable = salary.createTable(QStringLiteral("dept"), {{QStringLiteral("名称"), 0, 10}});
    setParameters(false, qint64(30));
}

QString OpenSystemScene::historyFolder() const
{
    // The last folder must match the name given to the salary fixture.
    return QDir(programFolder()).filePath(QStringLiteral("History/工资"));
}

void OpenSystemScene::setParameters(bool displayFirstTable, const db::Value &historyDays) const
{
    // There is no where clause, so this relies on SystemPara holding its single row already.
    manager().execute(QStringLiteral("update SystemPara set DisplayFirstTable = ?, HistoryDays = ?"),
                      {displayFirstTable, historyDays});
}

void OpenSystemScene::addOrdinaryUser(const QString &name, const QString &password) const
{
    manager().execute(QStringLiteral("insert into SysUser (User_Name, User_Type, User_Pass, OperatItem) "
                                     "values (?, ?, ?, ?)"),
                      {name, QStringLiteral("1"), passwordDigest(password), QString(255, u'1')});
}

void OpenSystemScene::addOperatRow(const db::Connection &metadata, const QString &userName,
                                   const db::Connection &manager, int systemNumber)
{
    // The ID comes from the manager database but is written to the metadata store, so the user
    // must have been added to SysUser first.
    const db::ResultSet user =
        manager.query(QStringLiteral("select User_ID from SysUser where User_Name = ?"), {userName});
    // The four rights strings all differ, so reading one column in place of another gives a
    // different result.
    metadata.execute(QStringLiteral("insert into Operat (User_id, SystemNumber, OperatTable, OperatField, "
                                    "OperatCollect, OperatReport, OperatHTable, OperatHCollect, OperatHReport) "
                                    "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {user.rows.at(0).at(0), qint64(systemNumber), QStringLiteral("101"), QStringLiteral("0110"),
                      QStringLiteral("1"), QStringLiteral("01"), true, false, true});
}

void OpenSystemScene::makeHistoryCopy(const QString &name, bool withDataMdb, const QStringList &tables,
                                      const QStringList &collects, const QStringList &tableFiles) const
{
    const QString copy = QDir(historyFolder()).filePath(name);
    // mkpath also creates the missing parent folders and succeeds when the folder exists, so
    // several copies can share one history folder.
    if (!QDir().mkpath(copy))
        throw std::runtime_error("cannot make the history copy");
    if (withDataMdb)
        touch(QDir(copy).filePath(QStringLiteral("Data.mdb")));
    // With both lists empty the copy gets no system file at all, which differs from one that lists
    // nothing.
    if (!tables.isEmpty() || !collects.isEmpty())
        TIM().WriteSystemFile(QStringLiteral("1.0.3.0"), QDir(copy).filePath(QStringLiteral("工资.dbs")), tables,
                              collects, {});
    // Independent of the listed tables, so a copy can list a table without its file or hold a file
    // it does not list.
    for (const QString &table : tableFiles)
        touch(QDir(copy).filePath(table + QStringLiteral(".dbf")));
}

QStringList OpenSystemScene::logRows() const
{
    QStringList rows;
    for (const auto &row : manager().query(QStringLiteral("select SystemName, OperatModule from SysLog")).rows)
        rows << row.at(0).toString() + u'|' + row.at(1).toString();
    return rows;
}

QStringList treeLines(const QTreeWidget &tree)
{
    QStringList lines;
    for (int index = 0; index < tree.topLevelItemCount(); ++index)
        addLines(tree.topLevelItem(index), 0, lines);
    return lines;
}

QStringList fileDigests(const QString &folder)
{
    QStringList digests;
    const QDir directory(folder);
    // Subfolders are not entered. Qt sorts the entries by name by default, so two calls on an
    // unchanged folder give equal lists.
    for (const QString &name : directory.entryList(QDir::Files)) {
        QFile file(directory.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read a file of the folder");
        // Only name and content count: a file rewritten with the same bytes compares equal, while
        // an added or removed one changes the list.
        const QByteArray digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
        digests << name + u' ' + QString::fromLatin1(digest.toHex());
    }
    return digests;
}

quint32 physicalRecords(const QString &dbfFile)
{
    QFile file(dbfFile);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("no table file");
    const QByteArray header = file.read(8);
    // The record count is in bytes 4 to 7, low byte first: 03 00 00 00 gives 3. Deleting only
    // flags a record, so the count stays until the table is packed.
    return qFromLittleEndian<quint32>(header.constData() + 4);
}
