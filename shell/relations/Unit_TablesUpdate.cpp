// The cascade-rule list; see Unit_TablesUpdate.h.
#include "shell/relations/Unit_TablesUpdate.h"

#include "shell/FormLook.h"
#include "shell/relations/RelationRules.h"
#include "shell/relations/RelationStore.h"
#include "shell/relations/Unit_TablesUpdateSetup.h"

#include "TnGrid/DBGridPro.h"
#include "platform/db/Error.h"
#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/ModalDialog.h"
#include "store/RowKeys.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QPushButton>

// Lists the cascade rules of the current master table in a grid over an in-memory data set.
// FormActivate builds the data set and turns stored numbers into names and texts; Add and Modify
// hand the form to a second dialog, and Delete drops the current row. Confirming walks the rows,
// turns the texts back into numbers and replaces the stored rules together. FormActivate has to
// run before the buttons are used, since it creates the data set they work on.
TForm_TablesUpdate *Form_TablesUpdate = nullptr;

namespace {

// Positions in columnNames(), and in the cells FormActivate builds for a rule. All three must
// change together, and UpdateText must stay the first of the wide columns.
enum Column { Master, MasterField, Detail, DetailField, UpdateType, UpdateText, DeleteText };

// The texts of two rules, each of its own kind, need the widest column.
constexpr int nameWidth = 12;
constexpr int resultWidth = 40;

// Picks one text of a kind through a pointer to member. A result number that matches no kind
// arrives as null and shows as an empty cell.
QString textOf(const RelationRules::CascadeKind *kind, QString RelationRules::CascadeKind::*text)
{
    return kind ? kind->*text : QString();
}

} // namespace

// The titles double as the field names of the data set, so this one list serves both for creating
// the fields and for finding them again.
const QStringList &TForm_TablesUpdate::columnNames()
{
    static const QStringList names{QStringLiteral("主表"),         QStringLiteral("主表字段"),
                                   QStringLiteral("从表"),         QStringLiteral("从表字段"),
                                   QStringLiteral("数据更新类型"), QStringLiteral("主表更新数据从表更新结果"),
                                   QStringLiteral("主表删除数据从表更新结果")};
    return names;
}

TForm_TablesUpdate::TForm_TablesUpdate(QWidget *parent)
    : OpeningDialog(parent), DBGridPro1(new TDBGridPro(this)), Add_Button(new QPushButton(QStringLiteral("增加"), this)),
      Modify_Button(new QPushButton(QStringLiteral("修改"), this)),
      Delete_Button(new QPushButton(QStringLiteral("删除"), this)),
      Button5(new QPushButton(QStringLiteral("确定"), this)), Button2(new QPushButton(QStringLiteral("取消"), this))
{
    Form_TablesUpdate = this;
    setObjectName(QStringLiteral("Form_TablesUpdate"));
    setWindowTitle(QStringLiteral("设置关联更新"));
    FormLook::keepOnlyCloseBox(*this);
    FormLook::setFormFont(*this, 12);
    setFixedSize(760, 400);
    FormLook::centreOnDesktop(*this);

    DBGridPro1->setObjectName(QStringLiteral("DBGridPro1"));
    DBGridPro1->setGeometry(8, 8, 744, 336);
    DBGridPro1->SetOptions(DBGridTn::dgEditing | DBGridTn::dgTitles | DBGridTn::dgIndicator
                           | DBGridTn::dgColumnResize | DBGridTn::dgColLines | DBGridTn::dgRowLines | DBGridTn::dgTabs
                           | DBGridTn::dgAlwaysShowSelection | DBGridTn::dgConfirmDelete | DBGridTn::dgCancelOnExit);
    DBGridPro1->SetOptionExs(DBGridTn::dghEnterAsTab);
    DBGridPro1->SetFixedCols(1);
    // Typing into the grid is off from the start, and DBGridPro1Exit turns it off again whenever
    // the grid is left.
    DBGridPro1->SetReadOnly(true);
    // The source has no data set yet; FormActivate attaches one.
    DBGridPro1->SetDataSource(&DataSource1);
    DBGridPro1->OnExit = [this](QObject *) { DBGridPro1Exit(); };

    int x = 312;
    for (QPushButton *button : {Add_Button, Modify_Button, Delete_Button, Button5, Button2}) {
        button->setGeometry(x, 356, 80, 28);
        x += 88;
    }
    Add_Button->setObjectName(QStringLiteral("Add_Button"));
    Modify_Button->setObjectName(QStringLiteral("Modify_Button"));
    Delete_Button->setObjectName(QStringLiteral("Delete_Button"));
    Button5->setObjectName(QStringLiteral("Button5"));
    Button2->setObjectName(QStringLiteral("Button2"));
    connect(Add_Button, &QPushButton::clicked, this, ui::guarded([this] { Add_ButtonClick(); }));
    connect(Modify_Button, &QPushButton::clicked, this, ui::guarded([this] { Modify_ButtonClick(); }));
    connect(Delete_Button, &QPushButton::clicked, this, ui::guarded([this] { Delete_ButtonClick(); }));
    connect(Button5, &QPushButton::clicked, this, ui::guarded([this] { Button5Click(); }));
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

TForm_TablesUpdate::~TForm_TablesUpdate()
{
    // A form created later may have taken over the pointer, and then it is left alone.
    if (Form_TablesUpdate == this)
        Form_TablesUpdate = nullptr;
}

void TForm_TablesUpdate::FormActivate()
{
    using namespace Unit_Initialize;
    std::vector<db::FieldDef> definitions;
    for (const QString &name : columnNames()) {
        db::FieldDef definition;
        definition.name = name;
        definition.kind = db::FieldKind::String;
        // The size before the push is the index of the column being defined: 0 to 4 get the name
        // width, 5 and 6 the result width.
        definition.size = definitions.size() < UpdateText ? nameWidth : resultWidth;
        definitions.push_back(definition);
    }
    // Assigning ClientDataSet1 releases the data set of an earlier activation, so the grid's
    // source lets go of it first.
    DataSource1.setDataSet(nullptr);
    ClientDataSet1 = RowKeys::CreateClientDataSet(definitions);
    DataSource1.setDataSet(ClientDataSet1.get());
    // Without this, a second activation would add the seven columns again.
    DBGridPro1->Columns().Clear();
    for (const QString &name : columnNames()) {
        TColumnTn &column = DBGridPro1->Columns().Add();
        column.SetFieldName(name);
        column.Title().SetAlignment(Qt::AlignCenter);
    }

    const TIM im;
    const QStringList &names = columnNames();
    for (const RelationStore::CascadeRule &rule :
         RelationStore::ReadCascadeRules(DataConnStr, CurSystemNumber, CurTableNumber)) {
        // The update result decides both the type shown and the update text. The delete text is
        // looked up from its own number, so a rule may combine two kinds and still shows the type
        // of its update result.
        const RelationRules::CascadeKind *update = RelationRules::kindOfUpdateResult(rule.updateResult);
        const QStringList cells{CurTableName,
                                im.GetFieldName(DataConnStr, CurSystemNumber, CurTableNumber, rule.masterField),
                                im.GetTableName(DataConnStr, CurSystemNumber, rule.detailTable),
                                im.GetFieldName(DataConnStr, CurSystemNumber, rule.detailTable, rule.detailField),
                                textOf(update, &RelationRules::CascadeKind::typeShown),
                                textOf(update, &RelationRules::CascadeKind::updateText),
                                textOf(RelationRules::kindOfDeleteResult(rule.deleteResult),
                                       &RelationRules::CascadeKind::deleteText)};
        ClientDataSet1->append();
        for (int column = 0; column < names.size(); ++column)
            ClientDataSet1->fieldByName(names[column]).setAsString(cells[column]);
        ClientDataSet1->post();
    }
    // Appending leaves the cursor on the last rule. Modify and Delete act on the current row, so
    // it is put back to the top.
    ClientDataSet1->first();
}

void TForm_TablesUpdate::Add_ButtonClick()
{
    // Set before runRuleDialog, which passes this form to the setup dialog: 0 for adding, 1 for
    // modifying.
    EditMode = 0;
    runRuleDialog(QStringLiteral("添加关联更新"));
}

void TForm_TablesUpdate::Modify_ButtonClick()
{
    // An empty list has no current row to modify.
    if (ClientDataSet1->isEmpty())
        return;
    EditMode = 1;
    runRuleDialog(QStringLiteral("修改关联更新"));
}

void TForm_TablesUpdate::Delete_ButtonClick()
{
    // Removes the row from memory; the stored rule stays until Button5Click replaces the rules.
    if (!ClientDataSet1->isEmpty())
        ClientDataSet1->deleteRecord();
}

void TForm_TablesUpdate::Button5Click()
{
    using namespace Unit_Initialize;
    const TIM im;
    const QStringList &names = columnNames();
    std::vector<RelationStore::CascadeRule> rules;
    // The loop moves the grid's own cursor, so when a row throws, the cursor is left on that row.
    for (ClientDataSet1->first(); !ClientDataSet1->eof(); ClientDataSet1->next()) {
        const auto cell = [&](Column column) { return ClientDataSet1->fieldByName(names[column]).asString(); };
        const RelationRules::CascadeKind *update = RelationRules::kindOfUpdateText(cell(UpdateText));
        const RelationRules::CascadeKind *remove = RelationRules::kindOfDeleteText(cell(DeleteText));
        // Both texts must be recognised, but they may belong to different kinds. The type cell
        // serves just to name the rule in the message. Throwing here leaves before the replace
        // call, so the stored rules are untouched.
        if (!update || !remove)
            throw db::Error(QStringLiteral("关联更新“%1”的执行结果无法识别，请检查！").arg(cell(UpdateType)));
        const int master = im.GetTableNumber(DataConnStr, cell(Master), CurSystemNumber);
        const int detail = im.GetTableNumber(DataConnStr, cell(Detail), CurSystemNumber);
        rules.push_back({im.GetFieldNumber(DataConnStr, CurSystemNumber, master, cell(MasterField)), detail,
                         im.GetFieldNumber(DataConnStr, CurSystemNumber, detail, cell(DetailField)),
                         update->updateResult, remove->deleteResult});
    }
    // Grid order becomes stored order, and ApplyRelations works with the first rule. With no rows,
    // the master's rules are removed. If this throws, the form is not accepted and stays open.
    RelationStore::ReplaceCascadeRules(DataConnStr, CurSystemNumber, CurTableNumber, rules);
    accept();
}

void TForm_TablesUpdate::Button2Click() { reject(); }

void TForm_TablesUpdate::DBGridPro1Exit() { DBGridPro1->SetReadOnly(true); }

void TForm_TablesUpdate::runRuleDialog(const QString &caption)
{
    // The setup dialog lives on the stack for the length of the modal call. It gets a reference to
    // this form, and no result is copied back here.
    TForm_TablesUpdateSetup setup(*this);
    setup.setWindowTitle(caption);
    ui::execModal(setup);
}
