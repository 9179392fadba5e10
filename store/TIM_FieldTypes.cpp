// Reserved metadata-table names and the names of the field type codes.
#include "store/TIM.h"

#include "platform/text/AsciiCase.h"

#include <array>
#include <utility>

namespace {

// The codes of the designer's field types; 0 is also the answer for a name
// that is none of them.
const std::array<std::pair<int, const char16_t *>, 7> fieldTypes = {{
    {0, u"字符型"},
    {1, u"日期型"},
    {4, u"图片型"},
    {5, u"整数型"},
    {6, u"逻辑型"},
    {7, u"备注型"},
    {8, u"实数型"},
}};

} // namespace

bool TIM::IsUserTableName(const QString &name) const
{
    const QString lower = text::asciiLower(name);
    return lower != QLatin1String("relatingtable") && lower != QLatin1String("operat")
        && lower != QLatin1String("relatingupdate") && lower != QLatin1String("updatetables");
}

QString TIM::FieldTypeName(int typeCode) const
{
    for (const auto &[code, name] : fieldTypes) {
        if (code == typeCode)
            return QString::fromUtf16(name);
    }
    return {};
}

int TIM::FieldTypeCode(const QString &typeName) const
{
    for (const auto &[code, name] : fieldTypes) {
        if (typeName == QString::fromUtf16(name))
            return code;
    }
    return 0;
}
