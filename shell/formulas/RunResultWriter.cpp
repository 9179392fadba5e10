// The run's result writer; see RunResultWriter.h.
#include "shell/formulas/RunResultWriter.h"

#include "shell/UNIT_Tablinum.h"

#include <QHash>
#include <memory>

namespace formulacommands {

// The cache is held by a shared pointer, so copies of the writer share it. The window is captured
// by reference and must outlive the writer. IntegerDigits is read only when SetFieldFromText asks
// for the digits of a column not yet in the cache.
recalculation::ResultWriter runResultWriter(TForm_Tablinum &window)
{
    auto digits = std::make_shared<QHash<std::pair<QString, QString>, int>>();
    return [&window, digits](db::DataSet &rows, const QString &tableName, const QString &text,
                             const QString &fieldName) {
        window.SetFieldFromText(rows, text, fieldName, [&] {
            const std::pair<QString, QString> column{tableName, fieldName};
            auto known = digits->constFind(column);
            if (known == digits->cend())
                known = digits->insert(column, TForm_Tablinum::IntegerDigits(tableName, fieldName));
            return *known;
        });
    };
}

} // namespace formulacommands
