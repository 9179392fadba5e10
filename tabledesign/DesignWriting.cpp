// Writing a design; see DesignWriting.h.
#include "tabledesign/DesignWriting.h"

#include "tabledesign/DesignChecks.h"
#include "tabledesign/TableAlteration.h"
#include "tabledesign/TableDesign.h"

namespace tabledesign {

// Both checkField and WriteDesign convert through here, so the widths and decimals that were
// checked are the ones written.
TableFieldDefinition fieldDefinition(const DesignedField &field)
{
    TableFieldDefinition definition(field.name, field.kind, field.width, field.decimals);
    definition.title = field.effectiveTitle();
    definition.displayWidth = field.displayWidth;
    return definition;
}

QString WriteDesign(const TableDesign &design)
{
    // Throws on a refusal, so neither branch below starts writing.
    CheckDesign(design);
    if (!design.isNewTable())
        return AlterDataTable(design);
    std::vector<TableFieldDefinition> fields;
    // The definitions keep the order of the design's fields.
    for (const DesignedField &field : design.fields())
        fields.push_back(fieldDefinition(field));
    const DesignTarget &target = design.target();
    CreateDataTable(target.dataConnection, target.dbfConnection, target.systemNumber, design.tableName(), fields);
    return design.tableName();
}

} // namespace tabledesign
