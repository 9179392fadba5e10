// The collation GBK: FoxPro's "MACHINE" order, the GBK bytes compared
// unsigned, trailing blanks ignored (see FoxFunctions.h).
//
// Pure ASCII texts are compared as they are, since their GBK bytes are their
// UTF-8 bytes; anything else goes through text::compareGbk, so both ways
// agree and the order stays a total one.
#include "platform/db/Error.h"
#include "platform/dbf/FoxSqliteFunction.h"
#include "platform/text/Gbk.h"

#include <algorithm>
#include <cstring>

namespace dbf {

namespace {

int withoutTrailingBlanks(const char *bytes, int length)
{
    while (length > 0 && bytes[length - 1] == ' ')
        --length;
    return length;
}

bool isAscii(const char *bytes, int length)
{
    for (int i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return false;
    }
    return true;
}

int compareGbkBytes(void *, int leftLength, const void *leftData, int rightLength, const void *rightData)
{
    const auto *left = static_cast<const char *>(leftData);
    const auto *right = static_cast<const char *>(rightData);
    leftLength = withoutTrailingBlanks(left, leftLength);
    rightLength = withoutTrailingBlanks(right, rightLength);
    if (isAscii(left, leftLength) && isAscii(right, rightLength)) {
        const int common = std::min(leftLength, rightLength);
        const int order = common > 0 ? std::memcmp(left, right, size_t(common)) : 0;
        return order != 0 ? order : leftLength - rightLength;
    }
    return text::compareGbk(QString::fromUtf8(left, leftLength), QString::fromUtf8(right, rightLength));
}

} // namespace

void registerFoxCollation(sqlite3 *connection)
{
    if (sqlite3_create_collation_v2(connection, "GBK", SQLITE_UTF8, nullptr, compareGbkBytes, nullptr) != SQLITE_OK)
        throw db::Error(QStringLiteral("The collation GBK cannot be registered: %1")
                            .arg(QString::fromUtf8(sqlite3_errmsg(connection))));
}

} // namespace dbf
