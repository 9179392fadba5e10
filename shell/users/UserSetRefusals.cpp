// The users dialog's refusals; see UserSetRefusals.h.
#include "shell/users/UserSetRefusals.h"

#include "shell/users/UserSetState.h"
#include "store/Unit_Initialize.h"

namespace {

// Decides whether a button of the users dialog may act, from the selected row, the operator's own
// row and his type. RefusalOf returns the first reason that applies, or an empty refusal when
// there is none. The order of the tests therefore picks the message: an ordinary operator who
// tries to delete 管理员 is told that the administrator cannot be deleted, not that he lacks the
// rights.
const QString administrator = QStringLiteral("管理员");

UserSetRefusal notSuperUser(const QString &what)
{
    // Both arguments go in with one arg() call, so a “%2” inside the operator's name is not
    // replaced.
    return {QStringLiteral("“%1”%2").arg(Unit_Initialize::OperatorName, what), ui::Icon::Information};
}

} // namespace

UserSetRefusal RefusalOf(UserButton button, const UserSetState &state, int row)
{
    const bool super = state.operatorIsSuper();
    // Add may come with row -1, so no name is read for it.
    const bool isAdministrator = button != UserButton::Add && state.nameOf(row) == administrator;
    switch (button) {
    case UserButton::Add:
        if (!super)
            return notSuperUser(QStringLiteral("该用户不是管理员，不能增加用户！"));
        break;
    case UserButton::Delete:
        if (isAdministrator)
            return {QStringLiteral("不能删除管理员！"), ui::Icon::Warning};
        if (state.isOperator(row))
            return {QStringLiteral("不能删除用户自己！"), ui::Icon::Warning};
        if (!super)
            return notSuperUser(QStringLiteral("该用户不是管理员，不能删除用户！"));
        break;
    case UserButton::Rename:
        if (isAdministrator)
            return {QStringLiteral("管理员不能更名！"), ui::Icon::Information};
        if (!super)
            return notSuperUser(QStringLiteral("该用户不是管理员，不能更改用户名！"));
        break;
    case UserButton::Password:
        if (!super && !state.isOperator(row))
            return notSuperUser(QStringLiteral("该用户不是管理员，不能设置其他用户的密码！"));
        break;
    case UserButton::Rights:
        if (isAdministrator)
            return {QStringLiteral("管理员具有所有权限，无需设置！"), ui::Icon::Information};
        if (state.isOperator(row))
            return {QStringLiteral("用户不能给自己设置权限！"), ui::Icon::Warning};
        if (!super)
            return notSuperUser(QStringLiteral("用户不是管理员，不能设置权限！"));
        break;
    }
    return {};
}
