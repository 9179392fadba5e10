// The field kinds by their enumerator names, for the names and printouts of
// test cases: a failing line says "Memo", not "4-byte object <10-00 00-00>".
#pragma once

#include "platform/db/FieldKind.h"

#include <array>
#include <cstddef>

namespace casenames {

inline const char *kindName(db::FieldKind kind)
{
    static constexpr std::array names{
        "Unknown", "String",   "FixedChar", "WideString", "SmallInt", "Integer", "Word",
        "LargeInt", "AutoInc", "Boolean",   "Float",      "Currency", "BCD",     "Date",
        "Time",    "DateTime", "Memo",      "Blob",       "Graphic",  "Bytes",   "Guid",
    };
    static_assert(names.size() == std::size_t(db::FieldKind::Guid) + 1, "a kind without a name");
    return names.at(std::size_t(kind));
}

} // namespace casenames
