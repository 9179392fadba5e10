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
#include <optional>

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
    const Unit_DM::TablesExpression formulas = Unit_Initialize::ExpressionList;
    std::vector<std::pair<CompiledFormula, CompiledFormula>> compiled;
    compiled.reserve(formulas.size());
    for (const Unit_DM::TablesExpressionList &formula : formulas)
        compiled.emplace_back(CompiledFormula(formula.EvalExpression), CompiledFormula(formula.EvalCondition));

    const db::Field *key = row.findField(QStringLiteral("RowID"));
    Unit_Initialize::CurRowID = key ? static_cast<qint32>(key->asInteger()) : 0;
    for (size_t k = 0; k < formulas.size(); ++k) {
        const Unit_DM::TablesExpressionList &formula = formulas[k];
        if (formula.TargetField.contains(u'@'))
            continue; // field-table targets belong to the field-table editor
        if (!formula.Condition.isEmpty() && !compiled[k].second.holds(nullptr, &row))
            continue;
        if (const std::optional<QString> result = compiled[k].first.evaluate(nullptr, &row))
            SetFieldFromText(row, Unit_Initialize::CurTableName, *result, TDMF::StripBraces(formula.TargetField));
    }
}

void TForm_Tablinum::SetFieldFromText(db::DataSet &dataSet, const QString &tableName, const QString &text,
                                      const QString &fieldName)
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
    case db::FieldKind::Boolean: field.setAsBoolean(CompiledFormula::booleanOf(text).value_or(false)); break;
    case db::FieldKind::Float:
    case db::FieldKind::Currency:
    case db::FieldKind::BCD: {
        const std::optional<double> number = text::parseNumber(text);
        if (!number || std::fabs(*number) > currencyLimit) {
            field.clear();
            break;
        }
        const QString integerPart = QString::number(static_cast<qint64>(std::nearbyint(*number)));
        const int digits = Unit_Initialize::IM->GetColumnPrecision(tableName, fieldName) -
                           Unit_Initialize::IM->GetColumnNumericScale(tableName, fieldName) - 1;
        if (integerPart.size() <= digits) {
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
