#pragma once

#include <functional>

#include "payables/BillRecord.h"
#include "shell/common/WindowRegistry.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace zelvora {

// The bill search "Busca - Contas": open bills to pay by due-date range, by supplier, by document
// number, or every bill, with their count and total; a bill opens in the bill dialog.
class BillSearchWindow : public FormWindow {
    Q_OBJECT
  public:
    static constexpr const char* kName = "BUSCON";

    explicit BillSearchWindow(QWidget* parent = nullptr);
    void load() override;

    // The four searches.
    void searchByDate();
    void searchBySupplier();
    void searchAll();
    void searchByDocument();
    // Opens the bill dialog on a control number and waits until it closes.
    void openBill(const QString& code);
    // Rebuilds the list with the open bills of the date range after the bill dialog changed,
    // deleted or settled a bill. emptyCodeFirst empties the control-number box before the fill.
    void billListRefresh(bool emptyCodeFirst = false);

  private:
    void build();
    void leaveStartDate();
    void leaveEndDate();
    void leaveCodeBox();
    void openFromList(int row);
    // Empties the list and the total; the count too when counting.
    void startList(bool counting);
    void fill(const std::function<void(const std::function<bool(const BillRecord&)>&)>& walk,
              bool counting);
    void setTotal(const QString& text);
    void emptyCodeBox();
    QString operation() const;

    QLineEdit* startDateBox_ = nullptr;
    QLineEdit* endDateBox_ = nullptr;
    QLineEdit* codeBox_ = nullptr;
    QLineEdit* documentNumberBox_ = nullptr;
    QComboBox* supplierCombo_ = nullptr;
    QComboBox* operationCombo_ = nullptr;
    QTableWidget* billGrid_ = nullptr;
    QLabel* countLabel_ = nullptr;
    QLabel* totalLabel_ = nullptr;
    // The control-number box was typed in since the bill it names was last opened.
    bool codeTyped_ = false;
};

}  // namespace zelvora
