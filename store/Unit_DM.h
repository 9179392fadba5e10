// The record types that the working state and several dialogs share, and
// the small data module TDM.
//
// The records are plain values: copying one copies its texts and arrays,
// and nothing in them refers to a store. Who fills which member is told
// with each type; an empty record is the state "nothing known yet".
#pragma once

#include "platform/db/Query.h"

#include <QString>
#include <QtGlobal>
#include <QStringList>
#include <vector>

namespace Unit_DM {

// One formula of a table, in display form and as the evaluator receives it.
struct TablesExpressionList {
    QString TargetField;    // a field name, or field name "@" field-table field name
    QString TableName;      // the table of the formula
    QString Expression;     // display form
    QString Condition;      // display form; empty when the formula has none
    QString EvalExpression; // the texts the evaluator is given
    QString EvalCondition;
    QString ExpressionID;   // ExpressionID of the stored row, as decimal text
};

// The formulas of the selected table; element k holds ExpressionID k.
using TablesExpression = std::vector<TablesExpressionList>;

// One sub-field of a field table being designed: "Old" is what is stored,
// "New" what the user made of it (OldName is empty for a sub-field added
// since the designer opened).
struct Field_NameList {
    QString OldName;
    QString NewName;
    quint8 OldType = 0; // field type codes (TIM::FieldTypeName)
    quint8 NewType = 0;
    QString OldTitle;
    QString NewTitle;
    QString OldIndexKind; // "PrimaryKey", "Index", "Unique" or empty
    QString NewIndexKind;
    qint32 OldWidth = 0;
    qint32 NewWidth = 0;
    qint32 OldDigits = 0;
    qint32 NewDigits = 0;
    quint8 Deleted = 0; // 1 once the user removed the sub-field
};

// The field list of the field table being designed.
struct FieldRowList {
    std::vector<Field_NameList> Fields;
    QString TableName; // the field table the list belongs to
};

// A user's rights in one system, mirroring one Operat row.
struct TSystemID {
    qint32 SystemNumber = 0;
    bool HasRight = false; // an Operat row is to exist
    QString OperatTable;
    QString OperatField;
    QString OperatCollect;
    QString OperatReport;
    bool OperatHTable = false;
    bool OperatHCollect = false;
    bool OperatHReport = false;
};

// A user and his rights entries, one per system in the users dialog's order.
struct TUser {
    QString UserName;
    std::vector<TSystemID> Systems;
};

// The header and lists of a system file in memory. The counts are kept in
// the order tables, reports, collect tables, which is not the file's order.
struct SystemFileInfo {
    qint16 Magic = 0;
    QString Version;
    qint32 TableCount = 0;
    qint32 ReportCount = 0;
    qint32 CollectCount = 0;
    QStringList Tables;
    QStringList Collects;
    QStringList Reports;
};

} // namespace Unit_DM

// The data module of the data-import and table-calculation dialogs: one
// query that those dialogs point at whatever store they work on.
class TDM {
public:
    db::Query TnADOQuery1;
};

namespace Unit_DM {

// The program-wide instance. The main window owns it: it makes the module at
// start-up, before any dialog runs, points DM at it and sets DM back to null
// when it goes away.
extern TDM *DM;

} // namespace Unit_DM
