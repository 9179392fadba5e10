// The three kinds of cascade rule: the codes stored in RelatingUpdate, the
// texts the rule dialogs show for them, and what each does to a detail
// value when the master value changes or the master row goes.
//
// Promises: each kind has one update code (0 to 2) and one delete code
// (3 to 5), and every text names exactly one kind, so a rule read back
// through its texts gets the codes it was stored with. Unknown codes and
// texts are answered with "none", never with a guess.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace RelationRules {

struct CascadeKind {
    QString typeChoice; // the entry of the rule dialog's type list
    QString typeShown;  // what the rule list shows as the type
    int updateResult;   // RelatingUpdate.UpdateResult
    QString updateText; // "主表更新数据从表更新结果"
    int deleteResult;   // RelatingUpdate.DeleteResult
    QString deleteText; // "主表删除数据从表更新结果"
};

// The three kinds, in the order the type list offers them.
const std::vector<CascadeKind> &cascadeKinds();
// The entries of the rule dialog's type list.
QStringList typeChoices();

const CascadeKind *kindOfTypeChoice(const QString &typeChoice);
const CascadeKind *kindOfUpdateText(const QString &updateText);
const CascadeKind *kindOfDeleteText(const QString &deleteText);
const CascadeKind *kindOfUpdateResult(int updateResult);
const CascadeKind *kindOfDeleteResult(int deleteResult);

// The detail value after the master value went from oldMaster to newMaster.
std::optional<double> updatedDetail(int updateResult, double detail, double oldMaster, double newMaster);
// The detail value after a master row holding master was deleted.
std::optional<double> deletedDetail(int deleteResult, double detail, double master);

} // namespace RelationRules
