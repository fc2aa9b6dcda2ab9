#pragma once

#include <QDate>

#include "carwash/OrderSlips.h"
#include "carwash/ServiceOrderRecord.h"
#include "carwash/WashOrderPrefill.h"
#include "data/RecordRead.h"
#include "shell/common/WindowRegistry.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace zelvora {

class FormBuilder;

// "Ordem de Serviço" (servico): the car-wash order on its first tab (save, new, delete, the entry
// and exit slips) and the order search with its report on the second.
class ServiceOrderWindow : public FormWindow, public WashOrderPrefillTarget {
    Q_OBJECT
  public:
    explicit ServiceOrderWindow(QWidget* parent = nullptr);
    void load() override;
    // The gate's hand-over: plate and model of a new order, the focus in the number box. An open
    // window starts a new order first, so the order on screen is never overwritten.
    void prefill(const WashOrderPrefill& prefill) override;

    void save();
    void newOrder();
    void deleteOrder();
    void printSlip(OrderSlips::Kind kind);
    void searchByDate();
    void searchByClient();
    void report();

    // The order as the screen shows it.
    ServiceOrderRecord shownOrder() const;

  private:
    void build();
    void buildOrderTab(FormBuilder& form, QWidget* page);
    void buildSearchTab(FormBuilder& form, QWidget* page);
    void wire();
    void fillLists();
    void showOrder(const ServiceOrderRecord& order);
    void resetOrder();
    void loadTypedNumber();
    // After another station changed or deleted the order shown: the order as it now is, or a
    // new order when it is gone.
    void showAsNow();
    void copyCatalogPrice();
    void loadFromList();
    void search(bool byClient);

    QTabWidget* tabs_ = nullptr;
    QLineEdit* numberBox_ = nullptr;
    QLineEdit* orderDateBox_ = nullptr;
    QComboBox* clientCombo_ = nullptr;
    QLineEdit* phoneBox_ = nullptr;
    QLineEdit* plateBox_ = nullptr;
    QComboBox* vehicleCombo_ = nullptr;
    QComboBox* executedByCombo_ = nullptr;
    QComboBox* serviceCombo_ = nullptr;
    QLineEdit* secondServiceBox_ = nullptr;
    QComboBox* statusCombo_ = nullptr;
    QLineEdit* valueBox_ = nullptr;
    QLineEdit* companyNameBox_ = nullptr;
    QLineEdit* companyPhoneBox_ = nullptr;
    QLineEdit* companyCnpjBox_ = nullptr;
    QLineEdit* slipExtraLineBox_ = nullptr;
    QLineEdit* postedCashRowBox_ = nullptr;
    QPushButton* printEntryButton_ = nullptr;
    QPushButton* printExitButton_ = nullptr;
    QRadioButton* usbOption_ = nullptr;
    QRadioButton* lpt1Option_ = nullptr;

    QLineEdit* fromDateBox_ = nullptr;
    QLineEdit* toDateBox_ = nullptr;
    QComboBox* searchClientCombo_ = nullptr;
    QPushButton* searchByDateButton_ = nullptr;
    QPushButton* searchByClientButton_ = nullptr;
    QPushButton* reportButton_ = nullptr;
    QTableWidget* orderGrid_ = nullptr;
    QLabel* orderCountLabel_ = nullptr;
    QLabel* totalLabel_ = nullptr;

    // The number of the stored order the screen shows (empty for a new order): only that order
    // is replaced by a save.
    QString loadedNumber_;
    // That order as the window read it (or last wrote it): its save, deletion and postings check
    // it.
    RecordRead read_;
    // The cash row the exit slip posted for the order shown before it was first stored: its save
    // stores the order as paid by that row.
    QString slipPaid_;
    // The period of the search that filled the list.
    QDate listedFrom_;
    QDate listedTo_;
};

}  // namespace zelvora
