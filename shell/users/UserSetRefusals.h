// Which buttons of the users dialog refuse, and with which message, for the
// selected row and the logged-in user (Unit_Initialize::OperatorName).
//
// Only a super user changes users: an ordinary operator may set nothing but
// his own password, and an operator whose name is in no row (renamed or
// deleted elsewhere) counts as an ordinary one. The administrator 管理员 is
// never deleted, renamed or given rights, and nobody deletes himself or
// sets his own rights. Messages name the operator between “ and ”.
#pragma once

#include "platform/ui/MessageBox.h"

#include <QString>

class UserSetState;

enum class UserButton { Add, Delete, Rename, Password, Rights };

struct UserSetRefusal {
    QString text; // empty when the button may act
    ui::Icon icon = ui::Icon::None;

    bool refused() const { return !text.isEmpty(); }
};

// `row` is the selected row; Add ignores it.
UserSetRefusal RefusalOf(UserButton button, const UserSetState &state, int row);
