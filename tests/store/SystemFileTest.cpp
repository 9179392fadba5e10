// The system file: layout, names as written, and refusal of files that are
// not system files without touching the caller's lists.
#include "platform/ui/MessageRecorder.h"
#include "store/TIM.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives an empty array, just like an empty file. A comparison with
// expected content then fails without a separate check.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT needs a function that returns void and leaves just this helper, not the test that called
// it. The file is closed and written out when the function ends.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(SystemFile, EmptySystemTakesMagicVersionAndThreeCounts)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("工资.dbs"));
    TIM().WriteSystemFile(QStringLiteral("1.0.3.0"), path, {}, {}, {});
    // The layout is two magic bytes, the version's length as four bytes with the lowest first (07
    // 00 00 00 is 7), the seven characters, and three counts of four bytes: 13 + 12 = 25 bytes.
    // The size 13 is given because the text holds zero bytes. The literal is split so that the 1
    // of the version is not read as part of the escape before it.
    EXPECT_EQ(fileBytes(path), QByteArray("\x8f\x00\x07\x00\x00\x00" "1.0.3.0", 13) + QByteArray(12, '\0'));
}

// Names keep the case they were written in: every lookup by a list's name
// must find the row the name was made from.
TEST(SystemFile, NamesReadBackInOrderAsWritten)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("s.dbs"));
    TIM().WriteSystemFile(QStringLiteral("1.0.3.0"), path, {QStringLiteral("职工ABC"), QStringLiteral("Dept")},
                          {QStringLiteral("汇总")}, {QStringLiteral("Report1.rcf"), QStringLiteral("报表")});

    QString version;
    QStringList tables, collects, reports;
    // A second TIM object reads the file, so nothing can come from the memory of the one that
    // wrote it.
    ASSERT_TRUE(TIM().ReadSystemFile(path, version, tables, collects, reports));
    EXPECT_EQ(version, QStringLiteral("1.0.3.0"));
    EXPECT_EQ(tables, QStringList({QStringLiteral("职工ABC"), QStringLiteral("Dept")}));
    EXPECT_EQ(collects, QStringList({QStringLiteral("汇总")}));
    EXPECT_EQ(reports, QStringList({QStringLiteral("Report1.rcf"), QStringLiteral("报表")}));
}

TEST(SystemFile, CorruptFilesAreRefusedAndLeaveTheListsAlone)
{
    QTemporaryDir folder;
    const QString good = folder.filePath(QStringLiteral("good.dbs"));
    TIM().WriteSystemFile(QStringLiteral("1.0.3.0"), good, {QStringLiteral("a")}, {}, {});
    // The damaged variants below are cut from this file. Its version ends at byte 13, the three
    // counts end at byte 25, and the single name follows with its length first.
    const QByteArray valid = fileBytes(good);

    struct Case {
        const char *name;
        QByteArray bytes;
    };
    QByteArray hugeCount = valid;
    // Byte 13 starts the first count. The new bytes make it 2147483647, far more names than the
    // file could hold.
    hugeCount.replace(13, 4, QByteArray("\xff\xff\xff\x7f", 4));
    QByteArray lyingLength = valid;
    // Byte 25 starts the length of the name "a". With the lowest byte first, 00 00 00 10 is
    // 268435456, while a single byte follows.
    lyingLength.replace(25, 4, QByteArray("\x00\x00\x00\x10", 4));
    for (const Case &c : {Case{"other magic", QByteArray("\x8e\x00", 2) + valid.mid(2)},
                          Case{"empty file", QByteArray()}, Case{"cut after the counts", valid.left(25)},
                          Case{"count beyond the file", hugeCount}, Case{"name length beyond the file", lyingLength}}) {
        const QString path = folder.filePath(QStringLiteral("bad.dbs"));
        writeBytes(path, c.bytes);
        // The recorder has to exist before the read so that it receives the message. A new one for
        // each case keeps the count at one.
        ui::MessageRecorder recorder;
        QString version = QStringLiteral("kept");
        // The old values stand for what a caller already holds. A reader that cleared or filled
        // the lists before it had checked the whole file would change them.
        QStringList tables{QStringLiteral("old")}, collects, reports;
        EXPECT_FALSE(TIM().ReadSystemFile(path, version, tables, collects, reports)) << c.name;
        EXPECT_EQ(version, QStringLiteral("kept")) << c.name;
        EXPECT_EQ(tables, QStringList({QStringLiteral("old")})) << c.name;
        // The count is asserted first because the next lines take element 0.
        ASSERT_EQ(recorder.messages().size(), 1) << c.name;
        EXPECT_EQ(recorder.messages()[0].text, QStringLiteral("错误的系统文件！"));
        EXPECT_EQ(recorder.messages()[0].caption, QStringLiteral("错误"));
    }
}

// A file that is not there is reported by an exception, not by false with a message as for a
// damaged one, so callers have to handle both ways.
TEST(SystemFile, MissingFileRaises)
{
    QString version;
    QStringList tables, collects, reports;
    EXPECT_ANY_THROW(TIM().ReadSystemFile(QStringLiteral("/nonexistent/x.dbs"), version, tables, collects, reports));
}
