// The registry of table states. It holds them weakly: a state lives as long
// as some Table, Cursor or writer of its file does, and a new one starts at
// generation 0, which no living Table can remember.
#include "platform/dbf/TableLock.h"

#include <QFileInfo>
#include <QHash>

#include <mutex>

namespace dbf {

std::shared_ptr<TableState> tableState(const QString &tablePath)
{
    static std::mutex registryMutex;
    static QHash<QString, std::weak_ptr<TableState>> registry;

    const QFileInfo info(tablePath);
    QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        folder = info.absolutePath();
    const QString key = folder + u'/' + info.fileName();

    const std::lock_guard guard(registryMutex);
    std::shared_ptr<TableState> state = registry.value(key).lock();
    if (!state) {
        registry.removeIf([](const auto &entry) { return entry.value().expired(); });
        state = std::make_shared<TableState>();
        registry.insert(key, state);
    }
    return state;
}

} // namespace dbf
