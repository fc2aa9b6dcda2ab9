#pragma once

#include "shell/common/WindowRegistry.h"

class QComboBox;
class QLineEdit;

namespace zelvora {

// The bill entry window "Contas": new bills to pay, each under the next control number.
class BillEntryWindow : public FormWindow {
    Q_OBJECT
  public:
    static constexpr const char* kName = "Contas";

    explicit BillEntryWindow(QWidget* parent = nullptr);
    void load() override;

    void save();
    // Empties the screen for the next bill.
    void limpa();
    // Shows the bill search window.
    void showSearch();

  private:
    void build();

    QString operation_ = "Pagar";
    QLineEdit* issueDateBox_ = nullptr;
    QLineEdit* dueDateBox_ = nullptr;
    QComboBox* descriptionCombo_ = nullptr;
    QLineEdit* documentNumberBox_ = nullptr;
    QComboBox* documentTypeCombo_ = nullptr;
    QLineEdit* valueBox_ = nullptr;
    QComboBox* supplierCombo_ = nullptr;
};

}  // namespace zelvora
