// The Access signature test; see AccessFile.h.
#include "platform/db/access/AccessFile.h"

#include "platform/db/FileLookup.h"

#include <QFile>

namespace db::access {

// Compares 16 bytes, the closing zero included, so a longer text that merely begins with the same
// 15 characters does not pass. A file that cannot be opened answers false.
bool hasAccessSignature(const QString &path)
{
    QFile file(existingFileIgnoringCase(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(20);
    if (head.size() < 20)
        return false;
    const QByteArray signature = head.mid(4, 16);
    return signature == QByteArray("Standard Jet DB", 16) || signature == QByteArray("Standard ACE DB", 16);
}

} // namespace db::access
