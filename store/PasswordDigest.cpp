// MD5 through libmd over the GBK form; see PasswordDigest.h.
#include "store/PasswordDigest.h"

#include "platform/text/Gbk.h"

#include <QByteArray>

#include <md5.h>

// Encodes the password as GBK, runs the three libmd steps of init, update and final over those
// bytes, and turns the raw digest into hexadecimal text.
QString passwordDigest(const QString &password)
{
    const QByteArray bytes = text::toGbk(password);
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    uint8_t digest[MD5_DIGEST_LENGTH];
    MD5Final(digest, &context);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), MD5_DIGEST_LENGTH).toHex());
}
