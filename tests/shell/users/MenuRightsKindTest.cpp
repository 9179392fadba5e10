// The commands that work with or without an open system are governed by
// the user's right on them (catalogue kind 3), so that what the rights
// editor shows unchecked is really denied; an administrator, holding every
// right, sees them all enabled as before, and the working preferences stay
// usable whatever the rights.
#include "tests/shell/MainWindowFixture.h"

#include "platform/db/Connection.h"
#include "store/MenuCatalogue.h"
#include "store/PasswordDigest.h"
#include "store/RightsStrings.h"
#include "store/Unit_Initialize.h"
#include "tests/support/CaseNames.h"

#include <QAction>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace {

const QString systemName = QStringLiteral("工资");

// Finds the position in the rights string that governs a menu item, by its exact name. An unknown
// name throws, so a mistyped case fails loudly instead of clearing some other position.
int promiseOf(const QString &menuName)
{
    const auto &rows = menuCatalogue();
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&](const MenuCatalogueRow &candidate) { return candidate.MenuName == menuName; });
    if (row == rows.end())
        throw std::logic_error("no catalogue row");
    return row->Promise;
}

// A window logged in as the administrator, or as an ordinary user with the
// given rights; with a system open when asked.
class RightsWindow {
public:
    // The order matters: the user row must exist before the login, and the rights are applied
    // last, from the global OperatorRights and after the optional system has been opened. That way
    // the items are judged in their final state.
    RightsWindow(bool administrator, const QString &rights, bool systemOpen) : main({}, false)
    {
        // The rights argument is not used for an administrator, who logs in with the fixture's own
        // account; the catalogue test below therefore passes an empty string.
        if (administrator) {
            if (!main.logIn({{MainWindowFixture::administrator, MainWindowFixture::defaultPassword}}))
                throw std::runtime_error("no login");
        } else {
            // Type "1" makes an ordinary user. The rights under test go into OperatItem, and the
            // password is stored as its digest while the login below gives the plain text.
            db::Connection(Unit_Initialize::SysConnStr)
                .execute(QStringLiteral("insert into SysUser (User_Name, User_Type, User_Pass, OperatItem) "
                                        "values (?, ?, ?, ?)"),
                         {QStringLiteral("张三"), QStringLiteral("1"), passwordDigest(QStringLiteral("pw")), rights});
            if (!main.logIn({{QStringLiteral("张三"), QStringLiteral("pw")}}))
                throw std::runtime_error("no login");
        }
        // An open system is imitated by setting the current name and building a tree with one
        // table and one collect table. Without this step the window stays as the login left it.
        if (systemOpen) {
            Unit_Initialize::CurSystemName = systemName;
            main.buildSystemTree(systemName, QStringLiteral("职工"), QStringLiteral("工资汇总"));
        }
        main.window().ApplyMenuRights(Unit_Initialize::OperatorRights);
    }
    // Searches the window's whole object tree by object name and gives null when there is no such
    // action, which the parameterised test checks before use.
    QAction *item(const QString &name) { return main.window().findChild<QAction *>(name); }

    MainWindowFixture main;
};

// One line of the table below: who logs in, whether a system is open, which item is looked at and
// what is expected of it.
struct KindCase {
    const char *name;
    bool administrator;
    bool systemOpen;
    const char *item;
    bool rightHeld; // false: the user's string has '0' at the item's position only
    bool enabled;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// KindCase. It makes a failure print the case name instead of raw bytes.
void PrintTo(const KindCase &c, std::ostream *out) { *out << c.name; }

class HeldRightKind : public ::testing::TestWithParam<KindCase> {};

} // namespace

TEST_P(HeldRightKind, EnablesTheItemExactlyWhenTheRightIsHeld)
{
    const KindCase &c = GetParam();
    QString rights = RightsStrings::AllMenuRights();
    // Starting from full rights and clearing a single position ties a disabled item to its own
    // right, not to some other missing one. For "Open", for example, just the position that
    // promiseOf("Open") returns becomes '0'.
    if (!c.rightHeld)
        RightsStrings::SetRight(rights, RightsStrings::MenuLength, promiseOf(QLatin1String(c.item)), false);
    RightsWindow window(c.administrator, rights, c.systemOpen);
    QAction *item = window.item(QLatin1String(c.item));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->isEnabled(), c.enabled);
    // The enabled state and the window's own answer are checked separately, so that the two cannot
    // drift apart.
    EXPECT_EQ(window.main.window().commandAllowed(item), c.enabled);
}

// The denied cases come with and without an open system, and the held ones show that the same
// items are enabled again once the right is there. The two calculation switches expect true
// although their right is cleared: they are the working preferences that rights do not govern.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeldRightKind,
    ::testing::Values(KindCase{"denied delete system without a system", false, false, "Delete_System", false, false},
                      KindCase{"denied delete system with a system", false, true, "Delete_System", false, false},
                      KindCase{"denied new system", false, false, "CreateSystem", false, false},
                      KindCase{"denied open", false, true, "Open", false, false},
                      KindCase{"denied users", false, false, "User_Setup", false, false},
                      KindCase{"denied password", false, true, "User_SetPassword", false, false},
                      KindCase{"denied parameters", false, false, "SysParm_Setup", false, false},
                      KindCase{"denied log", false, true, "System_Log", false, false},
                      KindCase{"held delete system without a system", false, false, "Delete_System", true, true},
                      KindCase{"held password with a system", false, true, "User_SetPassword", true, true},
                      KindCase{"denied table calculation switch", false, false, "Current_Calc", false, true},
                      KindCase{"denied field table calculation switch", false, true, "CurrentMemoTable_Calc", false,
                               true},
                      KindCase{"administrator delete system", true, false, "Delete_System", true, true},
                      KindCase{"administrator open with a system", true, true, "Open", true, true}),
    casenames::CaseName{});

// Walks the catalogue itself instead of a fixed list, so a row newly given kind 3 is covered
// without touching the test. Each pass of the outer loop logs in afresh, because opening a system
// changes the window.
TEST(HeldRightKindCatalogue, AdministratorHasEveryItemOfTheKindEnabledWithAndWithoutASystem)
{
    for (const bool systemOpen : {false, true}) {
        RightsWindow window(true, {}, systemOpen);
        for (const MenuCatalogueRow &row : menuCatalogue()) {
            if (row.Tabletype == 3) {
                EXPECT_TRUE(window.main.window().commandAllowed(window.item(row.MenuName)))
                    << row.MenuName.toStdString() << (systemOpen ? " with a system" : " without a system");
            }
        }
    }
}
