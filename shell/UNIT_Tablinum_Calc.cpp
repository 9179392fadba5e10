// Real-time calculation: the selected table's formulas evaluated on the
// grid's current row, and the one routine that writes a formula's result
// (a text) into a field by the field's type.
//
// Promises:
// - The calculation never works on a list that is still loading: it loads
//   the table's formulas itself when the loader has not handed them over.
// - Formulas run in list order and each result is in the row before the
//   next formula is evaluated. A formula that does not compile or does not
//   evaluate writes nothing; errors the language raises end the
//   calculation.
// - A text that is no value of the field's type gives null (false for a
//   logical field); a number too wide for its column is refused with a box.
#include "shell/UNIT_Tablinum.h"

#include "TnGrid/DBGridPro.h"
#include "formula/CompiledFormula.h"
#include "formula/TDMF.h"
#include "formula/unit_QuerThrd.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberText.h"
#include "platform/ui/MessageBox.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QAction>

#include <cmath>

namespace {

// The largest magnitude of a currency value.
constexpr double currencyLimit = 922337203685477.5807;

} // namespace

bool TForm_Tablinum::IsDataTableShown() const
{
    const db::DataSet *shown = Main_DBGrid->DataSet();
    return !Unit_Initialize::CurTableName.isEmpty() && IsCurrentTableNode() && shown && shown == GridQuery.get() &&
           shown->isActive();
}

void TForm_Tablinum::CalcCurrentRow()
{
    if (!IsDataTableShown() || Main_DBGrid->DataSet()->isEmpty())
        return;
    QuerThrd::EnsureCurrentList();
    db::DataSet &row = *Main_DBGrid->DataSet();
    // A copy: writing a result may run handlers that reload the list.
    const Unit_DM::TablesExpression list = Unit_Initialize::ExpressionList;
    std::vector<formulas::CompiledFormula> compiled;
    compiled.reserve(list.size());
    for (const Unit_DM::TablesExpressionList &formula : list)
        compiled.emplace_back(&row, formula);

    const db::Field *key = row.findField(QStringLiteral("RowID"));
    Unit_Initialize::CurRowID = key ? static_cast<qint32>(key->asInteger()) : 0;
    for (const formulas::CompiledFormula &formula : compiled) {
        if (formula.hasSubFieldTarget())
            continue; // field-table targets belong to the field-table editor
        if (const std::optional<QString> result = formula.result(row, nullptr))
            SetFieldFromText(row, Unit_Initialize::CurTableName, *result, TDMF::StripBraces(formula.target()));
    }
}

int TForm_Tablinum::IntegerDigits(const QString &tableName, const QString &fieldName)
{
    return Unit_Initialize::IM->GetColumnPrecision(tableName, fieldName) -
           Unit_Initialize::IM->GetColumnNumericScale(tableName, fieldName) - 1;
}

void TForm_Tablinum::SetFieldFromText(db::DataSet &dataSet, const QString &tableName, const QString &text,
                                      const QString &fieldName)
{
    SetFieldFromText(dataSet, text, fieldName, [&] { return IntegerDigits(tableName, fieldName); });
}

void TForm_Tablinum::SetFieldFromText(db::DataSet &dataSet, const QString &text, const QString &fieldName,
                                      const std::function<int()> &integerDigits)
{
    db::Field &field = dataSet.fieldByName(fieldName);
    if (dataSet.state() == db::DataSetState::Browse)
        dataSet.edit();
    switch (field.kind()) {
    case db::FieldKind::String:
    case db::FieldKind::FixedChar:
    case db::FieldKind::WideString:
    case db::FieldKind::Memo: field.setValue(text); break;
    case db::FieldKind::Integer: {
        bool whole = false;
        const int number = text.toInt(&whole);
        whole ? field.setAsInteger(number) : field.clear();
        break;
    }
    case db::FieldKind::Boolean: field.setAsBoolean(formulas::booleanOf(text).value_or(false)); break;
    case db::FieldKind::Float:
    case db::FieldKind::Currency:
    case db::FieldKind::BCD: {
        const std::optional<double> number = text::parseNumber(text);
        if (!number || std::fabs(*number) > currencyLimit) {
            field.clear();
            break;
        }
        const QString integerPart = QString::number(static_cast<qint64>(std::nearbyint(*number)));
        if (integerPart.size() <= integerDigits()) {
            field.setAsFloat(*number);
            break;
        }
        const QString start = QStringLiteral("“") + fieldName + QStringLiteral("”字段放不下计算结果") + text;
        ui::showInformation(Current_Calc->isChecked()
                                ? start + QStringLiteral("，将用空值代替或者取消“启用数据表实时计算”功能！")
                                : start + QStringLiteral("，将用空值代替！"));
        field.clear();
        break;
    }
    case db::FieldKind::Date: {
        const QDate date = text::parseDate(text);
        date.isValid() ? field.setAsDate(date) : field.clear();
        break;
    }
    case db::FieldKind::DateTime: {
        const QDateTime moment = text::parseDateTime(text);
        moment.isValid() ? field.setAsDateTime(moment) : field.clear();
        break;
    }
    default: break;
    }
}
