// The summary recalculation dialog; see Unit_SumCalc.h.
#include "shell/formulas/Unit_SumCalc.h"

#include "formula/CollectSql.h"
#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/MessageBox.h"
#include "shell/FormLook.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Reruns stored summary statements picked from a check list. LoadCollectList reads the current
// table's rows into collects and adds one list item for each in the same order, so item i and
// collects[i] are the same summary. BitBtn1Click relies on that pairing to find the statement
// behind a tick. Loading and running both read the global CurTableNumber, which must therefore
// stay the same while the dialog is open.
TForm_SumCalc *Form_SumCalc = nullptr;

TForm_SumCalc::TForm_SumCalc(QWidget *parent)
    : OpeningDialog(parent), Sum_CheckListBox(new QListWidget(this)),
      BitBtn1(new QPushButton(QStringLiteral("汇总"), this)), BitBtn2(new QPushButton(QStringLiteral("返回"), this))
{
    setObjectName(QStringLiteral("Form_SumCalc"));
    setWindowTitle(QStringLiteral("数据汇总"));
    setAttribute(Qt::WA_DeleteOnClose);
    FormLook::setFormFont(*this, 12);
    FormLook::keepOnlyCloseBox(*this);
    Sum_CheckListBox->setObjectName(QStringLiteral("Sum_CheckListBox"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    auto *form = new QVBoxLayout(this);
    form->addWidget(new QLabel(QStringLiteral("汇总表"), this));
    form->addWidget(Sum_CheckListBox);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    form->addLayout(buttons);
    resize(300, 320);
    FormLook::centreOnDesktop(*this);
}

void TForm_SumCalc::FormActivate() { LoadCollectList(); }

void TForm_SumCalc::LoadCollectList()
{
    using namespace Unit_Initialize;
    // Loading again rebuilds the list, so ticks made before are lost.
    Sum_CheckListBox->clear();
    collects = collect::CollectRowsOf(DataConnStr, CurSystemNumber, CurTableNumber);
    for (const collect::CollectRow &row : collects) {
        auto *item = new QListWidgetItem(row.name, Sum_CheckListBox);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // An item shows no check box until it has a check state, so Unchecked is set explicitly.
        item->setCheckState(Qt::Unchecked);
    }
}

bool TForm_SumCalc::CheckSelection()
{
    // Stops at the first tick; an empty list falls through to the warning as well.
    for (int i = 0; i < Sum_CheckListBox->count(); ++i)
        if (Sum_CheckListBox->item(i)->checkState() == Qt::Checked)
            return true;
    ui::showMessage(noSelection, QStringLiteral("警告信息"), ui::Icon::Error, ui::Button::Ok);
    return false;
}

void TForm_SumCalc::BitBtn1Click()
{
    using namespace Unit_Initialize;
    if (!CheckSelection())
        return;
    for (int i = 0; i < Sum_CheckListBox->count(); ++i) {
        if (Sum_CheckListBox->item(i)->checkState() != Qt::Checked)
            continue;
        // With items 0 and 2 of three ticked, this takes collects[0] and then collects[2].
        // Changing or sorting one list without the other would run the wrong statement.
        const collect::CollectRow &row = collects.at(size_t(i));
        // The stored statement holds field numbers, so it is turned into names before it runs. An
        // exception here skips the remaining items, the message and accept().
        collect::RunIntoSummaryTable(DbfConnStr, IM->FieldNumbersToNamesWithMatches(row.expression, CurTableNumber),
                                     row.name);
    }
    ui::showMessage(finished, QStringLiteral("提示信息"), ui::Icon::Information, ui::Button::Ok);
    accept();
}
