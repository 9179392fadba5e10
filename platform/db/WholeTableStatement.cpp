// Recognising the whole-table statement; see WholeTableStatement.h.
#include "platform/db/WholeTableStatement.h"

#include "platform/db/Error.h"

#include <QRegularExpression>

namespace db {

// Matches the statement against one pattern whose three captures stand for the three ways to write
// a name, and returns the capture that took part, without its quotes. A statement that does not
// match ends in the shared refusal.
QString wholeTableName(const QString &sql, TableNameForms forms)
{
    // One name form per capture: `name`, [name], bare.
    static const QRegularExpression anyForm(
        QStringLiteral(R"(^\s*select\s+\*\s+from\s+(?:`([^`]+)`|\[([^\]]+)\]|([^\s`\[\];]+))\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = anyForm.match(sql);
    // With Backticks the loop stops after capture 1, so a bracketed or bare name is refused
    // although the pattern matched it.
    const int lastForm = forms == TableNameForms::Backticks ? 1 : 3;
    for (int form = 1; match.hasMatch() && form <= lastForm; ++form)
        if (match.hasCaptured(form))
            return match.captured(form);
    refuseStatement();
}

void refuseStatement() { throw Error(QStringLiteral("这种数据源只能整表读取，不能执行此语句。")); }

void refuseWrite(const QString &kind)
{
    throw Error(QStringLiteral("%1文件只能读取，不能修改。").arg(kind));
}

} // namespace db
