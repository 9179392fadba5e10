// The main window's view of the row keys: drawing keys and position numbers,
// the open system's registry built at every opening, and the keys of the
// shown table's rows that reached its file since (RowKeys.h holds the work).
#include "shell/UNIT_Tablinum.h"

#include "store/RowKeys.h"
#include "store/Unit_Initialize.h"

qint32 TForm_Tablinum::RandomRowID() { return RowKeys::RandomRowID(); }

int TForm_Tablinum::RandomBelow(int n) { return RowKeys::RandomBelow(n); }

void TForm_Tablinum::BuildRowIDRegistry() { RowKeys::BuildRowIDRegistry(); }

void TForm_Tablinum::RegisterTableRowIDs()
{
    const QString tableName = GetCurrentTableName();
    if (!tableName.isEmpty())
        RowKeys::RegisterTableRowIDs(tableName, Unit_Initialize::CurTableNumber);
}
