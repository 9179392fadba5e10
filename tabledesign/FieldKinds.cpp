// The designer's field kinds; see FieldKinds.h.
#include "tabledesign/FieldKinds.h"

#include "platform/db/Error.h"
#include "store/TIM.h"

namespace tabledesign {
namespace {

struct KindColumn {
    int kind;
    char type;
};

// A character column without the binary flag is text, a memo column
// without it a memo; with it both hold bytes, which no kind offers.
constexpr KindColumn kindColumns[] = {{0, 'C'}, {1, 'D'}, {4, 'G'}, {5, 'I'}, {6, 'L'}, {7, 'M'}, {8, 'N'}};

} // namespace

const std::vector<int> &fieldKinds()
{
    static const std::vector<int> kinds{0, 1, 4, 5, 6, 7, 8};
    return kinds;
}

QString kindName(int kind) { return kind == otherKind ? QString() : TIM().FieldTypeName(kind); }

bool kindHasWidth(int kind) { return kind == 0 || kind == 8; }
bool kindHasDecimals(int kind) { return kind == 8; }
int defaultWidth(int kind) { return kindHasWidth(kind) ? 10 : 0; }
int defaultDecimals(int kind) { return kindHasDecimals(kind) ? 2 : 0; }

int kindOfColumn(const dbf::Column &column)
{
    if (column.binary && column.type != 'G')
        return otherKind;
    for (const KindColumn &entry : kindColumns) {
        if (entry.type == column.type)
            return entry.kind;
    }
    return otherKind;
}

dbf::Column columnOfKind(const QString &name, int kind, int width, int decimals)
{
    for (const KindColumn &entry : kindColumns) {
        if (entry.kind != kind)
            continue;
        dbf::Column column;
        column.name = name;
        column.type = entry.type;
        column.nullable = true;
        column.width = kindHasWidth(kind) ? width : 0;
        column.decimals = kindHasDecimals(kind) ? decimals : 0;
        return column;
    }
    throw db::Error(QStringLiteral("字段“%1”没有选择字段类型。").arg(name));
}

} // namespace tabledesign
