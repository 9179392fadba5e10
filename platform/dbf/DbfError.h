// The errors this folder raises about damaged files, worded once so that every
// check reports the file by name and the reason in the same form.
#pragma once

#include "platform/db/Error.h"

#include <QString>

namespace dbf {

inline db::Error damagedTable(const QString &path, const QString &reason)
{
    return db::Error(QStringLiteral("表文件“%1”已损坏：%2").arg(path, reason));
}

inline db::Error damagedMemo(const QString &path, const QString &reason)
{
    return db::Error(QStringLiteral("备注文件“%1”已损坏：%2").arg(path, reason));
}

} // namespace dbf
