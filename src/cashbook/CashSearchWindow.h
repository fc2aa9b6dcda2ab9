#pragma once

#include "cashbook/CashSearchModel.h"
#include "shell/common/Dialogs.h"
#include "shell/common/WindowRegistry.h"

class QComboBox;
class QLineEdit;
class QTableView;

namespace zelvora {

// The cash-entry search "Busca - Caixa": the cash book over a period, sorted by a column, with the
// period's debits, credits and total; entries are corrected in place; "Apaga tudo" empties the
// book, and the window then closes with QDialog::Accepted.
class CashSearchWindow : public FormWindow {
    Q_OBJECT
  public:
    static constexpr const char* kName = "BUSCAIXA";
    static constexpr const char* kFailed = kNotDoneMessage;
    static QDate firstDay() { return QDate(2000, 1, 1); }

    explicit CashSearchWindow(QWidget* parent = nullptr);
    void load() override;
    void done(int result) override;

    // The search on leaving the end date, the sort, "Apaga tudo".
    void search();
    void sort(int choice);
    void eraseAll();

    CashSearchModel* model() const { return model_; }

  private:
    void build();
    void resetDates();
    void showSums(const QDate& from, const QDate& to);
    void list(const CashSelection& selection);

    QLineEdit* fromDateBox_ = nullptr;
    QLineEdit* toDateBox_ = nullptr;
    QComboBox* sortCombo_ = nullptr;
    QTableView* grid_ = nullptr;
    QLineEdit* debitBox_ = nullptr;
    QLineEdit* creditBox_ = nullptr;
    QLineEdit* balanceBox_ = nullptr;
    CashSearchModel* model_ = nullptr;
};

}  // namespace zelvora
