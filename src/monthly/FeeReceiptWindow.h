#pragma once

#include <QList>

#include "monthly/FeeReceiptPrintout.h"
#include "monthly/MonthlyCustomer.h"
#include "shell/common/WindowRegistry.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace zelvora {

// The monthly-fee receipt "RECIBO": one installment of a monthly customer paid, posted to the
// cash book, the fee ledger and the ticket table, and printed.
class FeeReceiptWindow : public FormWindow {
    Q_OBJECT
  public:
    static constexpr const char* kName = "RECIBO";

    explicit FeeReceiptWindow(QWidget* parent = nullptr);
    void load() override;

    // The commands of the menu and of the picture buttons.
    void save();
    void clearScreen();
    // Loads the customer of the name box: plates, fee, due day and open installments.
    void loadCustomer();
    // Takes an installment of the list as the one being paid.
    void chooseInstallment(int row);

  private:
    void build();
    void showInstallments(const QList<FeeInstallmentRecord>& open);
    // No installment chosen any more: the next save asks for one.
    void dropChosenInstallment();
    void print();
    FeeReceiptFields fields() const;

    QComboBox* a1_ = nullptr;
    QLineEdit* a12_ = nullptr;
    QComboBox* a2_ = nullptr;
    QComboBox* a3_ = nullptr;
    QLineEdit* a4_ = nullptr;
    QLineEdit* a7_ = nullptr;
    QLineEdit* a8_ = nullptr;
    QLineEdit* a9_ = nullptr;
    QLineEdit* a10_ = nullptr;
    QLineEdit* a11_ = nullptr;
    QLineEdit* a5_ = nullptr;
    QComboBox* a6_ = nullptr;
    QLineEdit* nnn_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QLineEdit* nv_ = nullptr;
    QTableWidget* grid3_ = nullptr;
    QLineEdit* nrcd_ = nullptr;
    QLineEdit* tpp_ = nullptr;
    QLineEdit* n1_ = nullptr;
    QLineEdit* n2_ = nullptr;
    QLineEdit* n3_ = nullptr;
    QLineEdit* n4_ = nullptr;
    QLineEdit* x5_ = nullptr;
    QLabel* label2_ = nullptr;
    QLineEdit* text1_ = nullptr;
    // The installments the list shows, row by row, as read.
    QList<FeeInstallmentRecord> listed_;
    // The installment nrcd names, as the list showed it, and the customer it was chosen for.
    FeeInstallmentRecord chosen_;
    QString chosenFor_;
};

}  // namespace zelvora
