#pragma once

#include <vector>

#include "checkout/CarWashAtCheckout.h"
#include "checkout/CheckoutCharge.h"
#include "checkout/CheckoutHandover.h"
#include "checkout/ExitReceipt.h"
#include "shell/common/WindowRegistry.h"

class QLabel;
class QLineEdit;
class QComboBox;
class QPushButton;
class QAction;

namespace zelvora {

// The checkout dialog "FEFE" ("Fechamento"): closes one stay at the exit. The gate desk fills it
// with the stay (CheckoutHandover) and shows it modal; the operator chooses the customer type,
// types the amount paid, may replace the price (F12), picks the payment form and confirms.
// It is accepted when the stay has been closed and rejected when left without confirming.
class CheckoutDialog : public FormWindow {
    Q_OBJECT
  public:
    static constexpr const char* kName = "FEFE";

    explicit CheckoutDialog(QWidget* parent = nullptr);
    void load() override;

    // Fills the dialog with the stay handed over by the gate desk and looks up the plate's open
    // car-wash order of the day.
    // False, announcing nothing, when the plate's car-wash orders cannot be read: the checkout
    // must not go on without them.
    bool fill(const CheckoutHandover& handover);

    // The confirmation (F1, "F1 - CONFIRMA", Enter in the observation box).
    void confirm();
    // The exit receipt on the configured channel.
    ExitReceipt::Result printReceipt();

    QString carWashValue() const { return carWash_; }
    // The price of the stay as it stands (the type's, or the one typed with F12).
    Money price() const { return price_; }
    // What the operator collects now: the stay's price (unless paid at the entry) and the
    // car-wash orders shown.
    CheckoutCharge charge() const;
    const CheckoutHandover& handover() const { return handover_; }
    ExitReceiptData receiptData() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void build();
    void applyNormalPrice();
    void applyTypePrice();
    // Prices the stay by a customer type and shows the price.
    void priceByType(const QString& type);
    void setPrice(const Money& price, const QString& shown = QString());
    // Shows the amount due, the paid box's proposal when it holds one, and, once a change has
    // been worked out, the change from it.
    void showDue();
    // Reads the plate's car-wash orders of the day; false when they cannot be read.
    bool readCarWashOrders();
    void enterPaid();
    void leavePaid();
    // The change always belongs to the paid amount the box shows (nothing paid: no change).
    void showChange(const std::optional<Money>& paid);
    void manualPrice();
    void openReceipt();
    void printOnSystemPrinter();

    CheckoutHandover handover_;
    QString carWash_ = "0";
    std::vector<CarWashAtCheckout::Order> carWashOrders_;
    // The price of the stay and the type it was set for: a type typed but not yet left is
    // priced when the stay is confirmed.
    Money price_;
    QString pricedType_;
    // Where the paid box's amount comes from: the hand-over (empty, or the fee of a stay paid at
    // its entry), the dialog's proposal of the amount due (entering the box, or a stay paid at its
    // entry that owes something now), or the operator's typing. Until the operator types, the
    // box follows the amount due.
    enum class PaidSource { Handover, Proposal, Typed };
    PaidSource paidSource_ = PaidSource::Handover;
    bool applyingFocus_ = false;

    QLabel* entryDate_;
    QLabel* exitDate_;
    QLabel* days_;
    QLabel* plate_;
    QLabel* model_;
    QLabel* colour_;
    QLabel* entryTime_;
    QLabel* exitTime_;
    QLabel* stay_;
    QComboBox* typeCombo_;
    QLabel* priceTable_;
    QLabel* priceShown_;
    QLineEdit* paidBox_;
    QLabel* change_;
    QLabel* due_;
    QComboBox* paymentCombo_;
    QLineEdit* observationBox_;
    QPushButton* confirmButton_;
    QPushButton* receiptButton_;
    QPushButton* backButton_;
    QAction* laser_;
};

}  // namespace zelvora
