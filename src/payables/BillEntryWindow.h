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
    QLineEdit* d2_ = nullptr;
    QLineEdit* d3_ = nullptr;
    QComboBox* d6_ = nullptr;
    QLineEdit* d4_ = nullptr;
    QComboBox* d7_ = nullptr;
    QLineEdit* d5_ = nullptr;
    QComboBox* d9_ = nullptr;
};

}  // namespace zelvora
