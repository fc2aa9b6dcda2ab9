#pragma once

#include "checkout/OneOffReceipt.h"
#include "checkout/ReceiptPrefill.h"
#include "shell/common/WindowRegistry.h"

class QLineEdit;
class QPushButton;

namespace zelvora {

// The one-off receipt "RECICOM" ("Recibo Avulso"): a payment receipt made out to a name, a
// document and an address, opened modal from the checkout dialog with the stay's vehicle, plate,
// length of stay and amount. Every box can be changed; "IMPRIMIR" prints it (as often as asked)
// and records nothing.
class OneOffReceiptWindow : public FormWindow, public ReceiptPrefillTarget {
    Q_OBJECT
  public:
    static constexpr const char* kName = kOneOffReceiptWindow;

    explicit OneOffReceiptWindow(QWidget* parent = nullptr);
    void load() override;
    void prefill(const ReceiptPrefill& prefill) override;

    // "IMPRIMIR": the receipt on the system printer with the gate desk's print fields as they
    // are now.
    void print();
    OneOffReceiptFields fields() const;

  private:
    void build();

    QLineEdit* payerBox_;
    QLineEdit* documentBox_;
    QLineEdit* addressBox_;
    QLineEdit* vehicleBox_;
    QLineEdit* plateBox_;
    QLineEdit* stayBox_;
    QLineEdit* amountBox_;
    QPushButton* printButton_;
    QPushButton* backButton_;
};

}  // namespace zelvora
