// libFuzzer entry of the table reader (built only with clang; see
// CMakeLists.txt): the input is a table file, optionally followed by a memo
// file. Byte 0 says which memo file follows (0 none, 1 .fpt, 2 .dbt), bytes
// 1 and 2 give the table file's length (little-endian). Opening and reading
// every value must either work or throw db::Error; anything else (a crash,
// a read out of bounds under the sanitizer, another exception) is a finding.
#include "tests/dbf/DbfTestSupport.h"

#include "platform/db/Error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

void writeFile(const QString &path, const char *data, qsizetype size)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(data, size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    if (size < 3)
        return 0;
    const int memoKind = data[0] % 3;
    const size_t tableSize = qMin<size_t>(size - 3, size_t(data[1] | data[2] << 8));
    const char *bytes = reinterpret_cast<const char *>(data) + 3;
    const QString table = folder.filePath(QStringLiteral("f.dbf"));
    QFile::remove(folder.filePath(QStringLiteral("f.fpt")));
    QFile::remove(folder.filePath(QStringLiteral("f.dbt")));
    writeFile(table, bytes, qsizetype(tableSize));
    if (memoKind != 0)
        writeFile(folder.filePath(memoKind == 1 ? QStringLiteral("f.fpt") : QStringLiteral("f.dbt")),
                  bytes + tableSize, qsizetype(size - 3 - tableSize));
    try {
        dbftest::readAll(table);
    } catch (const db::Error &) {
    }
    return 0;
}
