// The value a new row's empty column gets when its column refuses nulls:
// the same for data-table rows and field-table rows.
#pragma once

namespace db {
class Field;
}

namespace RowDefaults {

// An empty text for text and memo fields, 0 for numbers, false for logical
// fields, today's date for dates and date-times. False, and the field left
// as it is, for every other kind (binary and picture fields among them).
bool ApplyNotNullDefault(db::Field &field);

} // namespace RowDefaults
