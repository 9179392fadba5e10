// The main window's creation, layout, caption, status bar, login and
// closing. Menus and tool bar: UNIT_Tablinum_Menus.cpp; the log and the
// command shape: UNIT_Tablinum_Log.cpp; rights: UNIT_Tablinum_Rights.cpp.
#include "shell/UNIT_Tablinum.h"

#include "TnGrid/DBGridPro.h"
#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "shell/system/Unit_Login.h"
#include "store/ProgramSettings.h"
#include "store/TIM.h"
#include "store/Unit_DM.h"
#include "store/Unit_Initialize.h"

#include <QTreeWidget>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QMetaObject>
#include <QStatusBar>
#include <QToolBar>
#include <QVersionNumber>

// Builds the main window, admits the operator and decides whether the window may close. The
// constructor runs FormCreate, which makes the data objects first and the widgets, menus and
// commands after them. The first showing queues FormShow, which runs the login loop and then
// either sets admitted or closes the window; closeEvent asks about unsaved rows only once admitted
// is set. Child positions are computed by hand in ArrangeLayout, run after login and on each
// resize of the client area. The global pointers refer to objects this window owns, so the
// destructor withdraws them.
TForm_Tablinum *Form_Tablinum = nullptr;

namespace {

// The tool bar's height while it is shown; Format_Command hides it by
// taking exactly this much away again.
constexpr int coolBarHeight = 30;
constexpr int treePanelWidth = 215;
constexpr int captionBarHeight = 20;

} // namespace

TForm_Tablinum::TForm_Tablinum(const QString &folder, QWidget *parent)
    : QMainWindow(parent), programFolder(QDir::cleanPath(folder))
{
    setObjectName(QStringLiteral("Form_Tablinum"));
    FormCreate();
    // Set only after FormCreate has returned, so code that runs during creation cannot yet reach
    // this window through the global.
    Form_Tablinum = this;
}

TForm_Tablinum::~TForm_Tablinum()
{
    // Each global is cleared only if it still points to this window's object, so a newer window's
    // pointers survive. The body runs before the members are destroyed, so the globals are already
    // null when im and dm are freed.
    if (Form_Tablinum == this)
        Form_Tablinum = nullptr;
    if (Unit_Initialize::IM == im.get())
        Unit_Initialize::IM = nullptr;
    if (Unit_DM::DM == dm.get())
        Unit_DM::DM = nullptr;
}

QString TForm_Tablinum::executableFolder() { return QCoreApplication::applicationDirPath(); }

void TForm_Tablinum::FormCreate()
{
    setWindowTitle(QStringLiteral("Tablinum V") + GetFileVersionText());
    // Each manager is published in its global as soon as it exists, so IM is already set while TDM
    // is constructed.
    im = std::make_unique<TIM>();
    Unit_Initialize::IM = im.get();
    dm = std::make_unique<TDM>();
    Unit_DM::DM = dm.get();

    Unit_Initialize::OperationMode = 0;
    GridQuery = std::make_unique<TADOXQuery>();
    GridQuery->SetFileMode(AdOxQueryFoxpro);
    FormulaQuery = std::make_unique<db::Query>();
    Main_ADOQuery = std::make_unique<db::Query>();
    ADOQuery = std::make_unique<db::Query>();
    ADOQuery1 = std::make_unique<db::Query>();
    ADOQuery2 = std::make_unique<db::Query>();
    ADOQuery3 = std::make_unique<db::Query>();
    Relating_ADOQuery = std::make_unique<db::Query>();
    Relating_ADOTable = std::make_unique<db::Table>();
    Master_ADOTable = std::make_unique<db::Table>();
    Detail_ADOTable = std::make_unique<db::Table>();
    Source_ADOTable = std::make_unique<db::Table>();
    ADOTable1 = std::make_unique<db::Table>();
    ADOTable2 = std::make_unique<db::Table>();
    Main_DataSource = std::make_unique<db::DataSource>();
    // The data source receives a plain pointer to the table, so the table has to be created first.
    Relating_DataSource = std::make_unique<db::DataSource>(Relating_ADOTable.get());
    DataSource2 = std::make_unique<db::DataSource>();
    createReportEngine();

    Unit_Initialize::AppPath = programFolder;
    // Needs im from above; the database is System.mdb in the System folder below the program
    // folder, and its password comes from the program settings.
    Unit_Initialize::SysConnStr = im->BuildJetConnectionString(
        programFolder + QStringLiteral("/System"), QStringLiteral("System.mdb"),
        ProgramSettings(programFolder).databasePassword());
    // These are program-wide, so they could still hold what an earlier window in the same process
    // left there.
    Unit_Initialize::CopiedRows.clear();
    Unit_Initialize::OperatorName.clear();

    // createLayout sets widget pointers such as Common_ToolBar and Directory_TreeView, and gives
    // the grid Main_DataSource. It must therefore follow the data objects and precede any code
    // that uses those widgets.
    createLayout();
    createMenus();
    createToolBar();
    connectCommands();
}

void TForm_Tablinum::createLayout()
{
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    setCentralWidget(client);
    // The client area is watched rather than the window, because its size is what remains after
    // the menu bar and status bar have taken their share.
    client->installEventFilter(this);

    Common_CoolBar = new QWidget(client);
    Common_CoolBar->setObjectName(QStringLiteral("Common_CoolBar"));
    // The width is left at 0 for ArrangeLayout to set; the height matters now, since ArrangeLayout
    // reads it back and keeps it.
    Common_CoolBar->setGeometry(0, 0, 0, coolBarHeight);
    Common_ToolBar = new QToolBar(Common_CoolBar);
    Common_ToolBar->setObjectName(QStringLiteral("Common_ToolBar"));
    Common_ToolBar->setMovable(false);
    Common_ToolBar->setIconSize(QSize(16, 16));

    Directory_Background_Panel = new QWidget(client);
    Directory_Background_Panel->setObjectName(QStringLiteral("Directory_Background_Panel"));
    Directory_Panel = new QLabel(QStringLiteral("操作目录"), Directory_Background_Panel);
    Directory_Panel->setObjectName(QStringLiteral("Directory_Panel"));
    Directory_Panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Directory_Panel->setAlignment(Qt::AlignCenter);
    Directory_TreeView = new QTreeWidget(Directory_Background_Panel);
    Directory_TreeView->setObjectName(QStringLiteral("Directory_TreeView"));
    Directory_TreeView->setHeaderHidden(true);
    Directory_TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Directory_TreeView->setIndentation(19);
    QFont treeFont(QStringLiteral("宋体"));
    treeFont.setPixelSize(12);
    treeFont.setBold(true);
    Directory_TreeView->setFont(treeFont);
    QPalette treePalette = Directory_TreeView->palette();
    treePalette.setColor(QPalette::Text, Qt::blue);
    Directory_TreeView->setPalette(treePalette);

    Main_Panel = new QWidget(client);
    Main_Panel->setObjectName(QStringLiteral("Main_Panel"));
    Main_DBGrid = new TDBGridPro(Main_Panel);
    Main_DBGrid->setObjectName(QStringLiteral("Main_DBGrid"));
    Main_DBGrid->SetColor(QColor(Qt::cyan));
    Main_DBGrid->SetFrozenColor(QColor(Qt::yellow));
    Main_DBGrid->SetFooterColor(QColor(Qt::yellow));
    Main_DBGrid->SetLineColor(QColor(Qt::black));
    Main_DBGrid->SetFixedCols(1);
    Main_DBGrid->SetReadOnly(true);
    Main_DBGrid->SetDataSource(Main_DataSource.get());

    Tablinum_StatusBar = new QStatusBar(this);
    Tablinum_StatusBar->setObjectName(QStringLiteral("Tablinum_StatusBar"));
    Tablinum_StatusBar->setSizeGripEnabled(false);
    const int widths[4] = {180, 180, 180, 50};
    const QString starts[4] = {QStringLiteral("当前文件类型"), QStringLiteral("文件名"),
                               QStringLiteral("数据表属性："), QString()};
    // The order is fixed: ShowStatus addresses the panels by these indexes.
    for (int i = 0; i < 4; ++i) {
        StatusPanels[i] = new QLabel(starts[i], Tablinum_StatusBar);
        StatusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        StatusPanels[i]->setFixedWidth(widths[i]);
        StatusPanels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        Tablinum_StatusBar->addWidget(StatusPanels[i]);
    }
    setStatusBar(Tablinum_StatusBar);
}

void TForm_Tablinum::ArrangeLayout()
{
    const QWidget *client = centralWidget();
    // isHidden is true only for a bar that was itself hidden. isVisible would also be false while
    // the whole window is not yet shown, and the panels would then be placed as if there were no
    // bar.
    const int top = Common_CoolBar->isHidden() ? 0 : Common_CoolBar->height();
    Common_CoolBar->setGeometry(0, 0, client->width(), Common_CoolBar->height());
    Common_ToolBar->setGeometry(0, 0, client->width(), Common_CoolBar->height());

    // For a client of 1000 by 600 with the 30 pixel bar shown, top is 30 and panelHeight 570. The
    // tree gets 570 - 20 - 20 = 530, the main panel 785 by 550 and the grid 775 by 540. The qMax
    // calls keep sizes from going negative in a very small window.
    const int panelHeight = qMax(0, client->height() - top);
    Directory_Background_Panel->setGeometry(0, top, treePanelWidth, panelHeight);
    Directory_Panel->setGeometry(2, 3, treePanelWidth - 5, captionBarHeight);
    Directory_TreeView->setGeometry(2, 3 + captionBarHeight, treePanelWidth - 5,
                                    qMax(0, panelHeight - captionBarHeight - 20));

    Main_Panel->setGeometry(treePanelWidth, top, qMax(0, client->width() - treePanelWidth),
                            qMax(0, panelHeight - 20));
    Main_DBGrid->setGeometry(5, 5, qMax(0, Main_Panel->width() - 10), qMax(0, Main_Panel->height() - 10));
}

bool TForm_Tablinum::eventFilter(QObject *watched, QEvent *event)
{
    // The client already has its new size when this event arrives. The event is passed on
    // afterwards, so the client still handles it as usual.
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        ArrangeLayout();
    return QMainWindow::eventFilter(watched, event);
}

// The argument is ignored; the text comes from the built-in version. The second and third numbers
// are joined without a dot, so 5.1.23 gives "5.123", and a version with fewer than three numbers
// gives "0.000".
QString TForm_Tablinum::GetFileVersionText(const QString &)
{
    const QVersionNumber version = QVersionNumber::fromString(QStringLiteral(TABLINUM_VERSION));
    if (version.segmentCount() < 3)
        return QStringLiteral("0.000");
    return QStringLiteral("%1.%2%3").arg(version.majorVersion()).arg(version.minorVersion()).arg(version.microVersion());
}

QString TForm_Tablinum::GetFileVersionString(const QString &) { return QStringLiteral(TABLINUM_VERSION); }

void TForm_Tablinum::SetSystemCaption(const QString &systemName)
{
    // The caption is rebuilt from the start each time, so opening another system replaces the name
    // instead of appending a second one.
    setWindowTitle(QStringLiteral("Tablinum V") + GetFileVersionText() + QStringLiteral("---[") + systemName +
                   QLatin1Char(']'));
}

void TForm_Tablinum::ShowStatus(const QString &kind, const QString &fileName, const QString &attribute)
{
    // Each text is replaced whole, label included, so the starting texts from createLayout
    // disappear with the first call.
    StatusPanels[0]->setText(QStringLiteral("当前文件类型：") + kind);
    StatusPanels[1]->setText(QStringLiteral("文件名：") + fileName);
    StatusPanels[2]->setText(QStringLiteral("文件属性：") + attribute);
    StatusPanels[3]->setText(QStringLiteral("就绪"));
}

void TForm_Tablinum::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The login waits for the message loop, so that the window is on the
    // screen behind the dialog and closing it ends the loop.
    if (!loginStarted) {
        // A window can be shown again, for example after being minimised; setting the flag before
        // queuing keeps the login to one start.
        loginStarted = true;
        QMetaObject::invokeMethod(this, &TForm_Tablinum::FormShow, Qt::QueuedConnection);
    }
}

void TForm_Tablinum::FormShow()
{
    // Covers a direct call made before the window is shown, so that a later showEvent does not
    // queue a second login.
    loginStarted = true;
    // Once the operator is admitted, a further call must not ask for the login again.
    if (admitted)
        return;
    bool passed = false;
    // A login that cannot even be tried (no manager database) ends the
    // program after its error box rather than leave an unchecked window.
    ui::runCommand([&] { passed = runLoginLoop(); });
    if (!passed) {
        // admitted is still false here, so closeEvent accepts at once without trying to save.
        close();
        return;
    }
    // From here on closing goes through canClose. The rights are applied after the login because
    // OperatorRights describes the operator who has just passed.
    admitted = true;
    ArrangeLayout();
    ApplyMenuRights(Unit_Initialize::OperatorRights);
}

bool TForm_Tablinum::runLoginLoop()
{
    // The dialog is renewed once, before the loop, so all attempts use the same instance.
    renewDialog(Form_Login);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        // Cancelling ends the login at once, whatever the attempt number, and without a message.
        if (ui::execModal(*Form_Login) != QDialog::Accepted)
            return false;
        QString message;
        if (Form_Login->CheckLogin(message))
            return true;
        // The first two failures show the reason CheckLogin gave and ask again; the third shows
        // the termination notice in its place and gives up.
        if (attempt == 3) {
            ui::showMessage(QStringLiteral("您已经失败3次，程序将终止"), QStringLiteral("警告信息"), ui::Icon::Warning,
                            ui::Button::Ok);
            return false;
        }
        ui::showMessage(message, QStringLiteral("警告信息"), ui::Icon::Warning, ui::Button::Ok);
    }
    // The third attempt returns inside the loop, so this line only gives the function a result on
    // every path.
    return false;
}

// Every way of closing saves the shown table as Quit does, or asks; a save
// that could not write keeps the window open with the unsaved rows.
bool TForm_Tablinum::canClose() { return Unit_Initialize::CurSystemName.isEmpty() || SaveTableClick(); }

void TForm_Tablinum::closeEvent(QCloseEvent *event)
{
    // Before a login nothing is open that could need saving. A check that
    // fails keeps the window, and with it the unsaved rows.
    bool closing = !admitted;
    // closing starts as false for an admitted operator and changes only when canClose returns a
    // result, so a check that breaks off counts as a refusal.
    if (admitted)
        ui::runCommand([&] { closing = canClose(); });
    // After an ignored event QWidget::close() returns false and the window stays, so a caller must
    // not assume that close() succeeded.
    if (closing)
        event->accept();
    else
        event->ignore();
}
