// Field attributes and the value access that reads and writes through the
// owning data set's current record.
#include "platform/db/Field.h"

#include "platform/db/DataSet.h"
#include "platform/db/FieldValue.h"

namespace db {

// Gives a field its display defaults and turns reads and writes into calls on the owning data set,
// addressed by the field's position. The field keeps no value of its own: the typed readers fetch
// the current value each time and convert it through FieldValue. The read-only and required flags
// start from the definition but are separate copies, so a later redefine leaves them as they are.
Field::Field(DataSet &owner, int index, const FieldDef &def)
    : owner(&owner), position(index), def(def), readOnly(def.readOnly),
      required(!def.nullable && def.kind != FieldKind::AutoInc)
{
}

// A width of 0 or less counts as not set. The numeric widths fit the longest value with its sign,
// such as -32768 in 6 characters; a BCD of precision 10 gets 12, for the sign and the decimal
// point.
int Field::displayWidth() const
{
    if (width > 0)
        return width;
    switch (def.kind) {
    case FieldKind::String: case FieldKind::FixedChar: case FieldKind::WideString:
        return def.size > 0 ? def.size : 20;
    case FieldKind::SmallInt: return 6;
    case FieldKind::Word: return 5;
    case FieldKind::Integer: case FieldKind::AutoInc: return 11;
    case FieldKind::LargeInt: return 20;
    case FieldKind::Boolean: return 5;
    case FieldKind::Float: case FieldKind::Currency: return 15;
    case FieldKind::BCD: return def.precision > 0 ? def.precision + 2 : 15;
    case FieldKind::Date: return 10;
    case FieldKind::Time: return 8;
    case FieldKind::DateTime: return 19;
    case FieldKind::Guid: return 38;
    default: return 10;
    }
}

Qt::Alignment Field::alignment() const
{
    if (alignSet)
        return align;
    return categoryOf(def.kind) == FieldCategory::Numeric ? Qt::AlignRight : Qt::AlignLeft;
}

Value Field::value() const { return owner->currentValue(position); }

void Field::setValue(const Value &value) { owner->writeField(*this, value); }

Value Field::oldValue() const { return owner->storedValue(position); }

// The db:: qualifier is needed because this member hides the free function of the same name.
bool Field::isNull() const { return db::isNull(value()); }

QString Field::asString() const { return valueText(value()); }

qint64 Field::asInteger() const { return valueAsInteger(value(), def.name); }

double Field::asFloat() const { return valueAsFloat(value(), def.name); }

bool Field::asBoolean() const { return valueAsBoolean(value(), def.name); }

QDate Field::asDate() const { return valueAsDate(value(), def.name); }

QDateTime Field::asDateTime() const { return valueAsDateTime(value(), def.name); }

QString Field::textOf(const Value &value) const
{
    return onGetText ? onGetText(*this, value) : valueText(value);
}

// The text is parsed before setValue is called, so a refused text throws before the data set is
// touched.
void Field::setAsString(const QString &text) { setValue(parseFieldText(def.kind, text, def.name)); }

} // namespace db
