// The calculator window; see Unit_Calc.h.
#include "shell/system/Unit_Calc.h"

#include "shell/FormLook.h"

#include "platform/ui/CommandDispatcher.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

// Lays a window with a menu and a keypad over a CalcMachine, which does the arithmetic and holds
// the state. Key clicks and the copy, paste and grouping commands all pass through run, which
// hands the text of Edit1 to the machine, performs one step and shows the machine's display and
// memory mark again. The buttons are made from the machine's own caption list, so the order of
// that list decides where each key sits. An event filter on the display leaves the copy and paste
// shortcuts to the menu.
TForm_Calc *Form_Calc = nullptr;

namespace {

// The keypad must hold the whole grid. The last column starts at 8 + 6 * 36 = 224 and ends at 256;
// with 31 keys the last row is the fourth below the first, starting at 36 + 4 * 33 = 168 and
// ending at 196.
constexpr int keypadWidth = 266;
constexpr int keypadHeight = 201;
constexpr int margin = 8;
constexpr int keyWidth = 32;
constexpr int keyHeight = 28;
constexpr int keyPitchX = 36;
constexpr int keyPitchY = 33;
constexpr int firstRowTop = 36;
// Must match the number of entries in editingKeyWidths, because buildKeypad indexes that array
// with every index below this value. The first captions of the machine's list take those widths in
// order.
constexpr int keysInFirstRow = 3;
constexpr int keysPerRow = 7;
// The editing keys of the first row, from the left; "Backspace" needs room.
constexpr int editingKeyWidths[] = {87, 59, 59};
constexpr int editingKeyGap = 4;

// Digits, the point, the sign and the functions are blue; operators,
// memory and editing keys red.
bool isBlueKey(CalcKey key)
{
    switch (key) {
    case CalcKey::Add: case CalcKey::Subtract: case CalcKey::Multiply: case CalcKey::Divide:
    case CalcKey::Equals: case CalcKey::Backspace: case CalcKey::ClearEntry: case CalcKey::Clear:
    case CalcKey::MemoryClear: case CalcKey::MemoryRecall: case CalcKey::MemoryStore: case CalcKey::MemoryAdd:
        return false;
    // A key added to CalcKey turns blue unless it is listed above.
    default:
        return true;
    }
}

} // namespace

TForm_Calc::TForm_Calc(QWidget *parent)
    : QDialog(parent), Edit1(new QLineEdit(this)), Panel1(new QLabel(this)), MainMenu1(new QMenuBar(this)),
      Copy_Item(new QAction(QStringLiteral("复制(&C)"), this)), Paste_Item(new QAction(QStringLiteral("粘贴(&P)"), this)),
      Exit_Item(new QAction(QStringLiteral("退出(&E)"), this)),
      DigitGrouping_Item(new QAction(QStringLiteral("数字分组(&I)"), this))
{
    setObjectName(QStringLiteral("Form_Calc"));
    setWindowTitle(QStringLiteral("计算器"));
    FormLook::keepOnlyCloseBox(*this);
    FormLook::setFormFont(*this, 14);

    auto *keypad = new QWidget(this);
    keypad->setFixedSize(keypadWidth, keypadHeight);
    // Edit1 and Panel1 were created as children of the dialog. They move into the keypad so that
    // their coordinates count from its corner, like those of the keys, and the menu bar's height
    // does not matter.
    Edit1->setParent(keypad);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(margin, 6, 249, 24);
    Edit1->setText(machine.Display);
    Edit1->installEventFilter(this);
    Panel1->setParent(keypad);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setGeometry(margin, firstRowTop, keyWidth, keyHeight);
    buildKeypad(*keypad);
    buildMenu();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(keypad);
    // The dialog takes its size from the fixed keypad plus the menu bar, and the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm_Calc::buildKeypad(QWidget &keypad)
{
    QFont keyFont = font();
    keyFont.setBold(true);
    int index = 0;
    // Leaves the first key position to Panel1, so the editing keys start at 8 + 36 = 44, then at
    // 44 + 87 + 4 = 135 and at 198.
    int editingKeyLeft = margin + keyPitchX;
    for (const auto &[caption, key] : CalcMachine::keyCaptions()) {
        auto *button = new QPushButton(caption, &keypad);
        // KeyButton finds the key by this name, so both must build it in the same way.
        button->setObjectName(QStringLiteral("Key_") + caption);
        button->setFlat(true);
        // Enter in the display must not press a key.
        button->setAutoDefault(false);
        button->setFont(keyFont);
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, isBlueKey(key) ? Qt::blue : Qt::red);
        button->setPalette(palette);
        if (index < keysInFirstRow) {
            // The editing keys share the first row with the memory indicator.
            button->setGeometry(editingKeyLeft, firstRowTop, editingKeyWidths[index], keyHeight);
            editingKeyLeft += editingKeyWidths[index] + editingKeyGap;
        } else {
            // The keys after the first row fill rows of seven. Index 12 gives 9 / 7 = 1 and 9 % 7
            // = 2, so row 2 and column 2, which is left 8 + 72 = 80 and top 36 + 66 = 102.
            const int row = 1 + (index - keysInFirstRow) / keysPerRow;
            const int column = (index - keysInFirstRow) % keysPerRow;
            button->setGeometry(margin + column * keyPitchX, firstRowTop + row * keyPitchY, keyWidth, keyHeight);
        }
        // The init capture copies the key into the lambda, so a later click does not depend on the
        // loop's binding.
        connect(button, &QPushButton::clicked, this, ui::guarded([this, key = key] { Press(key); }));
        ++index;
    }
}

void TForm_Calc::buildMenu()
{
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    QMenu *edit = MainMenu1->addMenu(QStringLiteral("编辑(&E)"));
    edit->setObjectName(QStringLiteral("Edit_Menu"));
    Copy_Item->setObjectName(QStringLiteral("Copy_Item"));
    Copy_Item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    Paste_Item->setObjectName(QStringLiteral("Paste_Item"));
    Paste_Item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    Exit_Item->setObjectName(QStringLiteral("Exit_Item"));
    edit->addActions({Copy_Item, Paste_Item, Exit_Item});
    QMenu *view = MainMenu1->addMenu(QStringLiteral("查看(&V)"));
    view->setObjectName(QStringLiteral("View_Menu"));
    DigitGrouping_Item->setObjectName(QStringLiteral("DigitGrouping_Item"));
    view->addAction(DigitGrouping_Item);

    connect(Copy_Item, &QAction::triggered, this, ui::guarded([this] { CopyClick(); }));
    connect(Paste_Item, &QAction::triggered, this, ui::guarded([this] { PasteClick(); }));
    // Closes the dialog without a machine step, so there is nothing to guard.
    connect(Exit_Item, &QAction::triggered, this, &QDialog::reject);
    connect(DigitGrouping_Item, &QAction::triggered, this, ui::guarded([this] { DigitGroupingClick(); }));
}

// The template can stay in this source file because the member functions below are what
// instantiate it. A new command that works on the display should go through here too, or text
// typed by the user would not reach the machine.
template <typename Step>
void TForm_Calc::run(Step step)
{
    machine.Display = Edit1->text();
    step();
    // When the step throws, this line and the next are skipped, so the display and the memory mark
    // keep what they showed before.
    Edit1->setText(machine.Display);
    Panel1->setText(machine.MemoryMarked ? QStringLiteral("M") : QString());
}

void TForm_Calc::Press(CalcKey key)
{
    run([&] { machine.press(key); });
}

void TForm_Calc::CopyClick()
{
    run([&] { machine.copy(); });
}

void TForm_Calc::PasteClick()
{
    run([&] { machine.paste(); });
}

void TForm_Calc::DigitGroupingClick()
{
    run([&] { machine.groupDigits(); });
}

QPushButton *TForm_Calc::KeyButton(const QString &caption) const
{
    // The buttons are children of the keypad, not of the dialog itself; findChild searches the
    // whole tree below the dialog and so still reaches them.
    return findChild<QPushButton *>(QStringLiteral("Key_") + caption);
}

bool TForm_Calc::eventFilter(QObject *watched, QEvent *event)
{
    // The display would take Ctrl+C and Ctrl+V for the system clipboard;
    // the menu's own commands have them instead.
    if (watched == Edit1 && event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste)) {
            // An accepted override would send the key to the edit as an ordinary key press. Left
            // unaccepted, and kept from the edit by returning true, Ctrl+C goes on to shortcut
            // handling and triggers Copy_Item.
            event->ignore();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
