#pragma once

#include <QDate>
#include <optional>

#include "payables/BillRecord.h"
#include "core/Money.h"
#include "shell/common/WindowRegistry.h"

class QComboBox;
class QLineEdit;

namespace zelvora {

// The bill dialog "Contas" ("Baixa"): one bill, settled, changed or deleted here. The bill search
// opens it modal on a control number.
class BillDialog : public FormWindow {
    Q_OBJECT
  public:
    static constexpr const char* kName = "bxx";

    explicit BillDialog(QWidget* parent = nullptr);
    void load() override;

    // Loads the bill with this control number; a number no bill has leaves the dialog empty.
    void openBill(const QString& code);

    void settle();
    void change();
    void remove();

  private:
    void build();
    void leavePaidAmount();
    // The operation and description are required; the amounts must read as amounts.
    bool validate();
    BillRecord fromScreen() const;
    // Rebuilds the search window's list and closes the dialog.
    void finish(bool emptyCodeFirst);

    QComboBox* d1_ = nullptr;
    QLineEdit* d2_ = nullptr;
    QLineEdit* d4_ = nullptr;
    QLineEdit* d3_ = nullptr;
    QLineEdit* pg_ = nullptr;
    QComboBox* d7_ = nullptr;
    QLineEdit* d5_ = nullptr;
    QComboBox* d6_ = nullptr;
    QLineEdit* vp_ = nullptr;
    QLineEdit* dvp_ = nullptr;
    QLineEdit* d9_ = nullptr;
    QComboBox* d8_ = nullptr;
    QLineEdit* g1_ = nullptr;
    QLineEdit* g2_ = nullptr;
    QLineEdit* g3_ = nullptr;
    QLineEdit* nn_ = nullptr;
};

}  // namespace zelvora
