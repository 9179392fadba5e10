// The range and match checks of an entered value; see EntryChecks.h.
#include "shell/tables/EntryChecks.h"

#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/FieldValue.h"
#include "platform/db/SqlName.h"
#include "platform/text/NumberText.h"
#include "platform/ui/MessageBox.h"
#include "store/Unit_Initialize.h"

namespace EntryChecks {

namespace {

void refuse(const QString &text)
{
    ui::showMessage(text, QStringLiteral("提示信息"), ui::Icon::Error, ui::Button::Ok);
}

} // namespace

std::optional<db::Value> FirstMatch(const QString &table, const QString &column, const QString &key,
                                    const db::Value &value)
{
    // An unfilled rule stops here, before its empty names could be quoted into a statement.
    if (table.isEmpty() || column.isEmpty() || key.isEmpty())
        return std::nullopt;
    const db::ResultSet found =
        db::Connection(Unit_Initialize::DbfConnStr)
            .query(QStringLiteral("select %1 from %2 where %3 = ?")
                       .arg(db::quotedName(column), db::quotedName(table), db::quotedName(key)),
                   {value});
    if (found.rows.empty())
        return std::nullopt;
    // With duplicate keys the first row returned wins, and the query sets no order. A row whose
    // column is null still counts as a match: the optional then holds a null value, unlike nullopt
    // for an unknown key.
    return found.rows.front().at(0);
}

bool RangeAdmits(double minValue, double maxValue, double value)
{
    // Both bounds are inclusive: 1 to 10 admits 10 and refuses 10.5. A minimum above the maximum
    // admits nothing.
    if (minValue == maxValue || (value <= maxValue && value >= minValue))
        return true;
    refuse(QStringLiteral("您限定输入范围为") + text::numberText(minValue) + u'~' + text::numberText(maxValue) +
           QStringLiteral("，请检查！"));
    return false;
}

void ApplyMatch(db::Field &stored, db::Field &display, const MatchNames &rule, bool typing, const QString &newText,
                const QString &oldText)
{
    const auto shownFor = [&](const QString &key) -> std::optional<QString> {
        const std::optional<db::Value> found = FirstMatch(rule.table, rule.shown, rule.key, key);
        return found ? std::optional<QString>(db::valueText(*found)) : std::nullopt;
    };
    const QString storedKey = stored.asString();
    const std::optional<QString> current = shownFor(storedKey);
    // With replaceF 1, key "01" and shown value "East", a display of "01East" is settled. A
    // repeated call therefore does not take the text written below for a newly typed key. Any
    // other replaceF is never settled.
    const bool settled = current && ((rule.replaceF == 0 && display.asString() == *current) ||
                                     (rule.replaceF == 1 && display.asString() == storedKey + *current));
    if (!typing || settled)
        return;

    const std::optional<QString> typed = shownFor(newText);
    if (!typed) {
        refuse(QStringLiteral("没有相应的匹配数据，请检查！"));
        // Only the display is put back; the stored key has not been touched yet.
        display.setAsString(oldText);
        return;
    }
    // The key is stored before the display changes, so if that write leads to another call, the
    // settled test already compares against the new key.
    stored.setAsString(newText);
    if (rule.replaceF == 0)
        display.setAsString(*typed);
    else if (rule.replaceF == 1)
        display.setAsString(newText + *typed);
}

} // namespace EntryChecks
