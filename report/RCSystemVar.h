// The report variables: one program-wide collection of named variables
// whose names a cell's text holds ("#[页码]"), and the text each shows for
// a display format. Seven are built in and computed when asked: 日期, 时间,
// 日期时间, 页码, 总页数, 行号 and 记录号; others carry a stored value.
// Names compare without regard to ASCII letter case, formats exactly.
//
// What a variable shows depends on the output in progress, which the caller
// describes: the sheet being prepared or printed (whose master data set
// gives the record numbers), the page and the page count, the row's number
// within its group when the sheet groups its rows, and the clock.
#pragma once

#include "platform/db/Value.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

class TRCReportControl;

namespace report {

struct VariableContext {
    const TRCReportControl *sheet = nullptr;
    int page = 0;
    int pageCount = 0;
    int rowInGroup = 0;
    QDateTime now = QDateTime::currentDateTime();
};

} // namespace report

class TRcVarItem {
public:
    void Assign(const TRcVarItem &source);
    QString GetDisplayName() const;
    QString Name;
    db::Value Value;
};

class TRcVariants {
public:
    int Count() const { return int(items.size()); }
    // The item at the position, resolved by its name (the first item of
    // that name).
    TRcVarItem &GetItem(int index);
    TRcVarItem *FindItem(const QString &name);
    // "数据列表参数错误！" when there is none.
    TRcVarItem &ItemByName(const QString &name);
    void SetVariable(const QString &name, const db::Value &value);
    void Assign(const TRcVariants &source);
    // The variable's text for a format; nullopt for a name that is neither
    // built in nor in the collection.
    std::optional<QString> GetVariableText(const QString &name, const QString &format,
                                           const report::VariableContext &context);

private:
    std::vector<TRcVarItem> items;
};

// The program's collection, with the built-ins, made on first use.
TRcVariants &RcVariants();
