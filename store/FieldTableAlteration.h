// Saving the changed design of an existing field table: sub-fields added,
// dropped, renamed, retyped, resized and reordered in one step.
//
// The design is the final state of the designer's list: the record of each
// list row, in list order. A stored sub-field that no listed record names
// by its OldName is dropped, whatever happened to it on the way (renamed,
// then deleted); a listed record without an OldName is new. So chains and
// swaps of names (A to B, B to A) come out right, and a sub-field added
// and deleted before the save leaves nothing behind.
//
// What stays true afterwards:
// - The file has FieldRowID, MRowID and one column per listed sub-field;
//   kept columns stay where they were in the file, new ones follow in list
//   order. Each row keeps its values wherever the new column can hold them
//   (dbf::rewrite): a value another kind cannot take becomes empty, and a
//   number too wide for its narrowed column refuses the save.
// - One MemoTableField row per listed sub-field with MFieldOrder its list
//   position; a renamed one takes the new name as its name and title, a
//   new width sets MFieldwidth and MDisplayWidth, new decimals MFieldDigital
//   (other titles and display widths stay as the user set them). A new
//   sub-field gets its MemoTableInput row; a dropped one loses its
//   MemoTableField, MemoTableInput and MemoTableSort rows, and the
//   enumerations of other sub-fields that drew on it are switched off.
// - All or nothing: the rows are written in a transaction of the metadata
//   store that commits only after the file was rewritten in one
//   replacement; any refusal (db::Error) leaves the field table as it was.
#pragma once

#include "store/FieldTableRows.h"
#include "store/Unit_DM.h"

#include <vector>

namespace fieldtables {

// Returns whether a sub-field got a new name (the formulas then show the
// old one until they are read again).
bool AlterFieldTable(const FieldTableOwner &owner, const std::vector<Unit_DM::Field_NameList> &listed);

} // namespace fieldtables
