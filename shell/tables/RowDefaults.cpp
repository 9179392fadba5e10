// The defaults of a new row's columns that refuse nulls; see RowDefaults.h.
#include "shell/tables/RowDefaults.h"

#include "platform/db/Field.h"
#include "platform/db/FieldValue.h"

#include <QDate>

namespace RowDefaults {

bool ApplyNotNullDefault(db::Field &field)
{
    switch (db::categoryOf(field.kind())) {
    case db::FieldCategory::Text:
    case db::FieldCategory::Memo: field.setValue(QString()); return true;
    case db::FieldCategory::Numeric: field.setAsInteger(0); return true;
    case db::FieldCategory::Logical: field.setAsBoolean(false); return true;
    case db::FieldCategory::Date:
    case db::FieldCategory::DateTime: field.setAsDate(QDate::currentDate()); return true;
    default: return false;
    }
}

} // namespace RowDefaults
