// The designer window's parts: menus, tool bars, rulers, band panels, the
// scroll box with the sheet, the status bar, and the command states.
#include "designer/LReportDesign.h"

#include "designer/LReportRuler.h"
#include "platform/ui/CommandDispatcher.h"
#include "report/RCFont.h"

#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

// Builds the designer window by hand: the constructor makes the report sheet control, then the
// menus, the tool bars and the ruler and panel area, stacked in one vertical layout, and last lets
// the command groups connect themselves. The order matters, since createMenus makes both the
// actions the tool bars show again and the layout the later steps add to. A command made without a
// handler starts disabled and comes alive through bindCommand. The scroll box drives both rulers
// and the band panels, which lie outside it. The pointer below turns null by itself once the
// window it refers to is destroyed.
QPointer<TForm_LReportDesign> Form_LReportDesign;

namespace {

// A plain child widget lets its parent's background show through, so the Window colour has no
// effect until autoFillBackground is on. The panel belongs to the parent passed in.
QWidget *colouredPanel(QWidget *parent, const QColor &colour)
{
    auto *panel = new QWidget(parent);
    panel->setAutoFillBackground(true);
    QPalette colours = panel->palette();
    colours.setColor(QPalette::Window, colour);
    panel->setPalette(colours);
    return panel;
}

// The captions of the side panels by band kind.
QString panelCaption(unsigned char kind)
{
    // The page footer has no case of its own: it takes the default, and so would a kind number
    // outside the list.
    switch (kind) {
    case report::PageHeaderBand: return QStringLiteral("页眉");
    case report::ReportHeaderBand: return QStringLiteral("报表头");
    case report::PageLayoutHeaderBand: return QStringLiteral("页面头");
    case report::TotalHeaderBand: return QStringLiteral("总计头");
    case report::GroupHeaderBand: return QStringLiteral("分组头");
    case report::MasterDataBand: return QStringLiteral("主项区");
    case report::DetailBand: return QStringLiteral("细节区");
    case report::GroupTailBand: return QStringLiteral("分组尾");
    case report::TotalTailBand: return QStringLiteral("总计尾");
    case report::PageLayoutTailBand: return QStringLiteral("页面尾");
    case report::ReportTailBand: return QStringLiteral("报表尾");
    default: return QStringLiteral("页脚");
    }
}

} // namespace

// Opens the file-local caption table to the window's other sources, so the object tree names a
// band with the same words as its side panel.
QString TForm_LReportDesign::bandCaption(unsigned char kind) { return panelCaption(kind); }

// Runs the building steps in the order they depend on one another. The sheet comes first because
// createRulersAndPanels moves it into the scroll box and InitBandFlags asks it for its rows and
// bands.
TForm_LReportDesign::TForm_LReportDesign(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_LReportDesign"));
    setWindowTitle(QStringLiteral("报表设计器"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    RCReportControl1 = new TRCReportControl(this);
    RCReportControl1->setObjectName(QStringLiteral("RCReportControl1"));
    createMenus();
    createToolBars();
    createRulersAndPanels();
    UndoCursor = -1;
    InitBandFlags();
    // The page size is brought up to date before resetScrollRanges, which measures the sheet to
    // size the holder around it.
    RCReportControl1->UpdatePageSize();
    resetScrollRanges();
    // The connecting steps come last because bindCommand dereferences the action it gets, so the
    // menus and tool bars must have been made by then.
    connectRowCommands();
    connectUndoCommands();
    connectEditCommands();
    connectContentsCommands();
}

// Qt's parent chain deletes the widgets and actions made here; the raw pointers in the class own
// nothing.
TForm_LReportDesign::~TForm_LReportDesign() = default;

// Makes a menu item owned by its menu. A null handler leaves it disabled, shortcut included, until
// one of the connecting steps hands it to bindCommand; an item with a handler is bound at once.
// Without a shortcut argument the empty key sequence sets none.
QAction *TForm_LReportDesign::addCommand(QMenu *menu, const QString &caption, const QString &name,
                                         void (TForm_LReportDesign::*handler)(), const QKeySequence &shortcut)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    if (handler)
        bindCommand(action, handler);
    else
        action->setEnabled(false);
    return action;
}

// Joins the action to a member function through ui::guarded and enables it. With the window as
// context object the connection ends when the window goes. Bind an action once: a second call adds
// a second connection, and one click would then run both.
void TForm_LReportDesign::bindCommand(QAction *action, void (TForm_LReportDesign::*handler)())
{
    connect(action, &QAction::triggered, this, ui::guarded([this, handler] { (this->*handler)(); }));
    action->setEnabled(true);
}

// Makes an action that stands on a tool bar alone and belongs to that bar. The hint serves as both
// text and tool tip. Like a menu item without a handler it starts disabled and waits for
// bindCommand.
QAction *TForm_LReportDesign::toolButton(QToolBar *bar, const QString &hint, const QString &name, bool checkable)
{
    auto *action = new QAction(hint, bar);
    action->setObjectName(name);
    action->setToolTip(hint);
    action->setCheckable(checkable);
    action->setEnabled(false);
    bar->addAction(action);
    return action;
}

// Creates the menu actions in the order they appear, keeps them in members for the tool bars and
// the connecting steps, and ends by giving the window its layout. It must therefore run before the
// other two building steps.
void TForm_LReportDesign::createMenus()
{
    auto *bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu *file = bar->addMenu(QStringLiteral("文件(&F)"));
    New1 = addCommand(file, QStringLiteral("新建(&N)"), QStringLiteral("New1"), &TForm_LReportDesign::NewClick,
                      QKeySequence(Qt::CTRL | Qt::Key_N));
    Open1 = addCommand(file, QStringLiteral("打开(&O)"), QStringLiteral("Open1"), &TForm_LReportDesign::OpenClick,
                       QKeySequence(Qt::CTRL | Qt::Key_O));
    Close1 = addCommand(file, QStringLiteral("关闭(&C)"), QStringLiteral("Close1"), &TForm_LReportDesign::CloseClick);
    Save1 = addCommand(file, QStringLiteral("保存(&S)"), QStringLiteral("Save1"), &TForm_LReportDesign::SaveClick,
                       QKeySequence(Qt::CTRL | Qt::Key_S));
    SaveAs1 = addCommand(file, QStringLiteral("另存为"), QStringLiteral("SaveAs1"), &TForm_LReportDesign::SaveAsClick);
    file->addSeparator();
    PageSetup1 = addCommand(file, QStringLiteral("页面设置"), QStringLiteral("PageSetup1"),
                            &TForm_LReportDesign::PageSetupClick);
    Preview1 = addCommand(file, QStringLiteral("打印预览"), QStringLiteral("Preview1"),
                          &TForm_LReportDesign::PreviewClick, QKeySequence(Qt::CTRL | Qt::Key_P));
    Print1 = addCommand(file, QStringLiteral("打印(&P)"), QStringLiteral("Print1"), &TForm_LReportDesign::PrintClick);
    file->addSeparator();
    // Besides its binding, this item's state follows the sheet: ReportBandChange disables it when
    // there are no rows and enables it when there are.
    ReportArea1 = addCommand(file, QStringLiteral("报表区域设置"), QStringLiteral("ReportArea1"), nullptr);
    file->addSeparator();
    Exit1 = addCommand(file, QStringLiteral("退出(&X)"), QStringLiteral("Exit1"), &TForm_LReportDesign::ExitClick);

    // Undo and redo live on the window, not in the menu, so that their
    // shortcuts work whenever they are enabled; they wait for the undo walk.
    Undo1 = new QAction(QStringLiteral("撤销"), this);
    Undo1->setObjectName(QStringLiteral("Undo1"));
    Undo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    Redo1 = new QAction(QStringLiteral("重做"), this);
    Redo1->setObjectName(QStringLiteral("Redo1"));
    Redo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    // An action made directly, without addCommand, starts enabled, so both are switched off by
    // hand.
    Undo1->setEnabled(false);
    Redo1->setEnabled(false);
    // Having the window as parent is not enough for a shortcut: Qt listens for it through the
    // widgets an action has been added to.
    addAction(Undo1);
    addAction(Redo1);

    QMenu *edit = bar->addMenu(QStringLiteral("编辑(&E)"));
    Cut1 = addCommand(edit, QStringLiteral("剪切"), QStringLiteral("Cut1"), nullptr, QKeySequence(Qt::CTRL | Qt::Key_X));
    Copy1 = addCommand(edit, QStringLiteral("复制"), QStringLiteral("Copy1"), nullptr, QKeySequence(Qt::CTRL | Qt::Key_C));
    Paste1 =
        addCommand(edit, QStringLiteral("粘贴"), QStringLiteral("Paste1"), nullptr, QKeySequence(Qt::CTRL | Qt::Key_V));
    Delete1 = addCommand(edit, QStringLiteral("删除"), QStringLiteral("Delete1"), nullptr,
                         QKeySequence(Qt::CTRL | Qt::Key_Delete));
    CreateColumn1 = addCommand(edit, QStringLiteral("根据数据字段生成列"), QStringLiteral("CreateColumn1"),
                               &TForm_LReportDesign::CreateColumnClick);
    // The object name differs from the member here: a lookup by name has to ask for N5, which
    // matches the handler N5Click.
    Group1 = addCommand(edit, QStringLiteral("分组集合"), QStringLiteral("N5"), nullptr);

    QMenu *insert = bar->addMenu(QStringLiteral("插入"));
    InsertVariable1 = addCommand(insert, QStringLiteral("插入系统变量"), QStringLiteral("InsertVariable1"), nullptr);
    InsertFunction1 = addCommand(insert, QStringLiteral("插入统计函数"), QStringLiteral("InsertFunction1"), nullptr);
    InsertField1 = addCommand(insert, QStringLiteral("插入数据字段"), QStringLiteral("InsertField1"), nullptr);
    InsertExpr1 = addCommand(insert, QStringLiteral("插入表达式"), QStringLiteral("InsertExpr1"), nullptr);
    InsertBmp1 = addCommand(insert, QStringLiteral("插入图像"), QStringLiteral("InsertBmp1"), nullptr);

    QMenu *table = bar->addMenu(QStringLiteral("表格"));
    InsertRow1 = addCommand(table, QStringLiteral("插入行"), QStringLiteral("InsertRow1"), nullptr);
    AddRow1 = addCommand(table, QStringLiteral("添加行"), QStringLiteral("AddRow1"), nullptr);
    DeleteRow1 = addCommand(table, QStringLiteral("删除行"), QStringLiteral("DeleteRow1"), nullptr);
    InsertCell1 = addCommand(table, QStringLiteral("插入单元格"), QStringLiteral("InsertCell1"), nullptr);
    AddCell1 = addCommand(table, QStringLiteral("添加单元格"), QStringLiteral("AddCell1"), nullptr);
    DeleteCell1 = addCommand(table, QStringLiteral("删除单元格"), QStringLiteral("DeleteCell1"), nullptr);
    // The three column items also carry other object names than their members, N7, N11 and N13, in
    // step with N7Click, N11Click and N13Click.
    InsertColumn1 = addCommand(table, QStringLiteral("插入列"), QStringLiteral("N7"), nullptr);
    AddColumn1 = addCommand(table, QStringLiteral("添加列"), QStringLiteral("N11"), nullptr);
    DeleteColumn1 = addCommand(table, QStringLiteral("删除列"), QStringLiteral("N13"), nullptr);
    RowHeight1 = addCommand(table, QStringLiteral("行高"), QStringLiteral("RowHeight1"), nullptr);
    ColumnWidth1 = addCommand(table, QStringLiteral("列宽"), QStringLiteral("ColumnWidth1"), nullptr);
    SetupFrame1 = addCommand(table, QStringLiteral("边框"), QStringLiteral("SetupFrame1"), nullptr);

    QMenu *format = bar->addMenu(QStringLiteral("格式"));
    Connect1 = addCommand(format, QStringLiteral("合并单元格"), QStringLiteral("Connect1"), nullptr);
    VSplit1 = addCommand(format, QStringLiteral("拆分单元格"), QStringLiteral("VSplit1"), nullptr);
    HSplit1 = addCommand(format, QStringLiteral("拆分纵向单元格"), QStringLiteral("HSplit1"), nullptr);
    QMenu *tools = bar->addMenu(QStringLiteral("工具"));
    ObjectManager1 = addCommand(tools, QStringLiteral("对象管理器"), QStringLiteral("ObjectManager1"),
                                &TForm_LReportDesign::ObjectManagerClick);
    // Help carries no command.
    QMenu *help = bar->addMenu(QStringLiteral("帮助(&H)"));
    help->addAction(QStringLiteral("帮助主题"))->setShortcut(QKeySequence(Qt::Key_F1));
    help->addAction(QStringLiteral("关于(&A)"));

    // The window's one top-level layout, which the later steps reach through layout(). They append
    // in call order: tool bars, horizontal ruler, middle row, status bar. The menu bar is set
    // apart from these items and stays above them.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(bar);
}

// Lays out two rows of tool bars and fills them partly with the menu's own actions and partly with
// buttons made here. Needs createMenus to have run, for the actions and for the layout it appends
// to.
void TForm_LReportDesign::createToolBars()
{
    auto *coolBar = new QWidget(this);
    coolBar->setObjectName(QStringLiteral("Common_CoolBar"));
    // Two bands, as a cool bar wraps its bars: the file, border and
    // expression bars above, the format bar below.
    auto *bands = new QVBoxLayout(coolBar);
    bands->setContentsMargins(0, 0, 0, 0);
    bands->setSpacing(0);
    auto *upper = new QHBoxLayout;
    auto *lower = new QHBoxLayout;
    bands->addLayout(upper);
    bands->addLayout(lower);
    // Bars line up from left to right in the order of these calls, so the expression bar, made
    // last, still lands in the upper row behind the common bar.
    const auto toolBar = [&](const QString &name, QHBoxLayout *band) {
        auto *bar = new QToolBar(coolBar);
        bar->setObjectName(name);
        band->addWidget(bar);
        return bar;
    };
    Common_ToolBar = toolBar(QStringLiteral("Common_ToolBar"), upper);
    // These are the same action objects as in the menu, so enabling or disabling a command changes
    // its menu item and its button together.
    for (QAction *action : {New1, Open1, Save1, Preview1, Print1})
        Common_ToolBar->addAction(action);
    Common_ToolBar->addSeparator();
    NoFrame_ToolButton = toolButton(Common_ToolBar, QStringLiteral("无框线"), QStringLiteral("ToolButton9"));
    OuterFrame_ToolButton = toolButton(Common_ToolBar, QStringLiteral("外部框线"), QStringLiteral("ToolButton11"));
    LeftFrame_ToolButton = toolButton(Common_ToolBar, QStringLiteral("左框线"), QStringLiteral("LeftFrame_ToolButton"));
    RightFrame_ToolButton =
        toolButton(Common_ToolBar, QStringLiteral("右框线"), QStringLiteral("RightFrame_ToolButton"));
    UpFrame_ToolButton = toolButton(Common_ToolBar, QStringLiteral("上框线"), QStringLiteral("UpFrame_ToolButton"));
    DownFrame_ToolButton = toolButton(Common_ToolBar, QStringLiteral("下框线"), QStringLiteral("DownFrame_ToolButton"));
    Common_ToolBar->addSeparator();
    // The array counts from 0 and the object names from 1: index 0 is SBLeft1_ToolButton and index
    // 2 is SBLeft3_ToolButton, the numbers the click handlers use.
    for (int i = 0; i < 3; ++i)
        SBLeft_ToolButtons[size_t(i)] = toolButton(Common_ToolBar, QStringLiteral("左斜线"),
                                                   QStringLiteral("SBLeft%1_ToolButton").arg(i + 1));
    for (int i = 0; i < 3; ++i)
        SBRight_ToolButtons[size_t(i)] = toolButton(Common_ToolBar, QStringLiteral("右斜线"),
                                                    QStringLiteral("SBRight%1_ToolButton").arg(i + 1));
    Common_ToolBar->addSeparator();
    Common_ToolBar->addAction(Exit1);
    Format_ToolBar = toolBar(QStringLiteral("Format_ToolBar"), lower);
    Font_ComboBox = new QComboBox(Format_ToolBar);
    Font_ComboBox->setObjectName(QStringLiteral("Font_ComboBox"));
    // Cells name Windows faces, which no font here bears; the box offers
    // them first, so a cell's face is found in it and kept by a style press.
    Font_ComboBox->addItems(report::reportFaces());
    // addItems drops no duplicates, so a family in both lists appears twice; findText returns the
    // first match, which is the entry from reportFaces.
    Font_ComboBox->addItems(QFontDatabase::families());
    // A fallback for when 宋体 is missing: the second entry if there is one, otherwise the first.
    // With a single face that is index 0.
    Font_ComboBox->setCurrentIndex(Font_ComboBox->count() > 1 ? 1 : 0);
    if (const int song = Font_ComboBox->findText(QStringLiteral("宋体"), Qt::MatchExactly); song >= 0)
        Font_ComboBox->setCurrentIndex(song);
    Format_ToolBar->addWidget(Font_ComboBox);
    FontSize_ComboBox = new QComboBox(Format_ToolBar);
    FontSize_ComboBox->setObjectName(QStringLiteral("FontSize_ComboBox"));
    // Being editable, the box also takes sizes that the list lacks.
    FontSize_ComboBox->setEditable(true);
    FontSize_ComboBox->addItems({QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"),
                                 QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"),
                                 QStringLiteral("20"), QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("26"),
                                 QStringLiteral("28"), QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("72")});
    // Index 1 is the entry "9", so changing the front of the list would change the starting size.
    FontSize_ComboBox->setCurrentIndex(1);
    Format_ToolBar->addWidget(FontSize_ComboBox);
    // The styles and alignments are checkable so that a pressed button can show the state of the
    // current cell; the border and diagonal buttons act once and stay unchecked.
    Bold_ToolButton = toolButton(Format_ToolBar, QStringLiteral("粗体"), QStringLiteral("Bold_ToolButton"), true);
    Italic_ToolButton = toolButton(Format_ToolBar, QStringLiteral("斜体"), QStringLiteral("Italic_ToolButton"), true);
    Underline_ToolButton =
        toolButton(Format_ToolBar, QStringLiteral("下划线"), QStringLiteral("Underline_ToolButton"), true);
    Format_ToolBar->addSeparator();
    // The row and cell commands of the 表格 menu, with the hints of their
    // buttons.
    const auto shared = [this](QAction *action, const QString &hint) {
        // The tip is set on the shared action, but the caption stays: InsertRow1 still reads 插入行
        // in the menu while its tip says 插入一行.
        action->setToolTip(hint);
        Format_ToolBar->addAction(action);
    };
    shared(InsertRow1, QStringLiteral("插入一行"));
    shared(AddRow1, QStringLiteral("添加一行"));
    shared(DeleteRow1, QStringLiteral("删除一行"));
    shared(InsertCell1, QStringLiteral("插入单元格"));
    shared(AddCell1, QStringLiteral("添加单元格"));
    shared(DeleteCell1, QStringLiteral("删除单元格"));
    Format_ToolBar->addSeparator();
    Left_ToolButton = toolButton(Format_ToolBar, QStringLiteral("左对齐"), QStringLiteral("Left_ToolButton"), true);
    Center_ToolButton =
        toolButton(Format_ToolBar, QStringLiteral("水平居中对齐"), QStringLiteral("Center_ToolButton"), true);
    Right_ToolButton = toolButton(Format_ToolBar, QStringLiteral("右对齐"), QStringLiteral("Right_ToolButton"), true);
    Up_ToolButton = toolButton(Format_ToolBar, QStringLiteral("顶部对齐"), QStringLiteral("Up_ToolButton"), true);
    Middle_ToolButton =
        toolButton(Format_ToolBar, QStringLiteral("垂直中间对齐"), QStringLiteral("Middle_ToolButton"), true);
    Down_ToolButton = toolButton(Format_ToolBar, QStringLiteral("底部对齐"), QStringLiteral("Down_ToolButton"), true);
    Format_ToolBar->addSeparator();
    shared(Connect1, QStringLiteral("合并单元格"));
    shared(VSplit1, QStringLiteral("纵向分割"));
    shared(HSplit1, QStringLiteral("横向分割"));
    Expression_ToolBar = toolBar(QStringLiteral("Expression_ToolBar"), upper);
    Expression_ToolBar->addWidget(new QLabel(QStringLiteral("表达式"), Expression_ToolBar));
    // No member holds this edit; code that needs it has to find it beneath Expression_ToolBar.
    Expression_ToolBar->addWidget(new QLineEdit(Expression_ToolBar));
    // The stretch at the end of both rows takes up the spare width and keeps the bars packed to
    // the left.
    upper->addStretch();
    lower->addStretch();
    layout()->addWidget(coolBar);
}

// Builds the horizontal ruler strip, then a middle row of vertical ruler, band panels and scroll
// box, then the status bar, and wires the scroll bars to whatever must move with the sheet.
void TForm_LReportDesign::createRulersAndPanels()
{
    const QColor teal(0, 128, 128);
    const QColor moneyGreen(0xC0, 0xDC, 0xC0);
    QFont bold = font();
    bold.setBold(true);

    HorizontalRuler = colouredPanel(this, teal);
    HorizontalRuler->setObjectName(QStringLiteral("HorizontalRuler"));
    HorizontalRuler->setFixedHeight(25);
    BitBtn1 = new QPushButton(HorizontalRuler);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setEnabled(false);
    // The disabled button fills the corner. Its width of 67 is the 25 of the vertical ruler plus
    // the 42 of Panel2, so the horizontal ruler starts where the sheet does; change the three
    // together.
    BitBtn1->setGeometry(0, 0, 67, 25);
    const auto styleRuler = [&](TLReprot_Ruler *ruler) {
        ruler->SetUnits(2);
        QPalette colours = ruler->palette();
        colours.setColor(QPalette::Window, moneyGreen);
        // palette() without an object is the window's palette, so both rulers draw in its button
        // text colour.
        colours.setColor(QPalette::WindowText, palette().color(QPalette::ButtonText));
        ruler->setPalette(colours);
        ruler->setFont(bold);
    };
    HorzRuler = new TLReprot_Ruler(HorizontalRuler);
    HorzRuler->setObjectName(QStringLiteral("HorzRuler"));
    styleRuler(HorzRuler);
    // QRect::right() is the last pixel inside, here 0 + 67 - 1 = 66, so the ruler starts at 68.
    // Its height is 25 - 6 = 19, read at once, which is why the strip's fixed height is set
    // beforehand.
    HorzRuler->setGeometry(BitBtn1->geometry().right() + 2, 2, 1990, HorizontalRuler->height() - 6);
    layout()->addWidget(HorizontalRuler);

    auto *middle = new QHBoxLayout;
    middle->setSpacing(0);
    VerticalRuler = colouredPanel(this, teal);
    VerticalRuler->setObjectName(QStringLiteral("VerticalRuler"));
    VerticalRuler->setFixedWidth(25);
    VertRuler = new TLReprot_Ruler(VerticalRuler);
    VertRuler->setObjectName(QStringLiteral("VertRuler"));
    styleRuler(VertRuler);
    VertRuler->SetVertical(true);
    // No layout manages the ruler inside its strip, so its geometry is given outright: 25 - 4 = 21
    // wide, with two pixels free on either side.
    VertRuler->setGeometry(2, 0, VerticalRuler->width() - 4, 1990);
    middle->addWidget(VerticalRuler);

    Panel2 = colouredPanel(this, palette().color(QPalette::ToolTipBase));
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedWidth(42);
    // One panel for each kind in bandOrder, stored under the kind's number; a slot whose kind is
    // not in that list stays null. The panels start hidden, and ReportBandCreate and
    // ReportBandChange decide when they show.
    for (const unsigned char kind : report::bandOrder) {
        auto *panel = new QFrame(Panel2);
        panel->setFrameShape(QFrame::Box);
        panel->setAutoFillBackground(true);
        QPalette colours = panel->palette();
        colours.setColor(QPalette::Window, Qt::white);
        panel->setPalette(colours);
        // Left edge and width are final, 1 + 40 + 1 filling the 42 of Panel2; ReportBandChange
        // later replaces the top and the height.
        panel->setGeometry(1, 0, 40, 20);
        auto *caption = new QLabel(panelCaption(kind), panel);
        caption->setWordWrap(true);
        caption->setGeometry(2, 2, 36, 16);
        panel->hide();
        BandPanels[kind] = panel;
    }
    middle->addWidget(Panel2);

    Report_ScrollBox = new QScrollArea(this);
    Report_ScrollBox->setObjectName(QStringLiteral("Report_ScrollBox"));
    Report_ScrollBox->setBackgroundRole(QPalette::Dark);
    Report_ScrollBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The sheet sits at the top left of a holder ten pixels larger, so the
    // scroll ranges reach a little past the page.
    auto *holder = new QWidget;
    // The sheet now belongs to the holder, and setWidget passes the holder to the scroll box. The
    // scroll box does not resize its widget by default, so resetScrollRanges has to give the
    // holder its size.
    RCReportControl1->setParent(holder);
    RCReportControl1->move(0, 0);
    Report_ScrollBox->setWidget(holder);
    connect(Report_ScrollBox->horizontalScrollBar(), &QScrollBar::valueChanged, HorzRuler, &TLReprot_Ruler::SetOffset);
    // The band panels stand outside the scroll box and do not scroll with it, so they are placed
    // anew for the new position. ReportBandChange also ends by refilling the object tree, so work
    // added there is repeated on every scroll step.
    connect(Report_ScrollBox->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int position) {
        VertRuler->SetOffset(position);
        ReportBandChange();
    });
    middle->addWidget(Report_ScrollBox, 1);
    // QLayout itself has no addLayout, hence the cast, which holds because createMenus installed a
    // QVBoxLayout. The stretch of 1 gives this row the window's spare height.
    static_cast<QVBoxLayout *>(layout())->addLayout(middle, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    for (const int width : {75, 230, 50}) {
        auto *part = new QLabel(StatusBar1);
        part->setFixedWidth(width);
        StatusBar1->addWidget(part);
    }
    // A QDialog has no place reserved for a status bar as a QMainWindow has, so it goes in as the
    // last item of the layout.
    layout()->addWidget(StatusBar1);
}

// Fits the holder to the sheet's present size, so it belongs after whatever changes that size: a
// sheet of 800 by 1100 gets a holder of 810 by 1110. The view returns to the left edge, while the
// vertical position stays as far as the new range allows.
void TForm_LReportDesign::resetScrollRanges()
{
    Report_ScrollBox->widget()->resize(RCReportControl1->width() + 10, RCReportControl1->height() + 10);
    Report_ScrollBox->horizontalScrollBar()->setValue(0);
}

// Keeps the sheet out of sight while the zoom changes, so no half-finished state is painted. It
// ends with show(), whatever the sheet's visibility was before. The holder is not fitted here;
// that is the part of resetScrollRanges.
void TForm_LReportDesign::setZoomHidden(int percent)
{
    RCReportControl1->hide();
    RCReportControl1->SetZoom(percent);
    RCReportControl1->show();
}

