// Display formats of report cells: the catalogue the format dialog offers,
// and the writing of a cell's value text by its format (numbers by pattern,
// bracketed negatives, blank when zero, capital amounts, percent).
//
// Number formats use the pattern language of text::formatNumber, in which
// "#" is an optional digit: "#,###" shows 5 as 5 and 1234.5 as 1,235,
// "#,###.##" shows 5 as 5.00. The currency sign may be "￥" or "$". A value
// text that is not a number under a number format is an error that ends the
// output in progress; an empty value text (a Null field) stays empty.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace report {

struct FormatCategory {
    QString name; // 数字, 金额, 百分比, 日期, 日期时间, 时间, 页码, 总页数
    QStringList formats;
};

// The currency formats are built with `currency` ("￥" or "$").
std::vector<FormatCategory> formatCatalogue(const QString &currency = QStringLiteral("￥"));
bool isDateTimeFormat(const QString &format);

QString capitalAmountFormat(); // "大写金额：$$"

// The text a value text shows under a format; formats that are no number
// format leave it as it is.
QString formattedValue(const QString &valueText, const QString &format);

// The capital amount (大写金额) of an amount; empty for amounts that have
// none (1E16 and above).
QString MoneyToChinese(double amount);

} // namespace report
