#pragma once

#include <QDate>

#include "carwash/OrderSlips.h"
#include "carwash/ServiceOrderRecord.h"
#include "carwash/WashOrderPrefill.h"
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
    void copyCatalogPrice();
    void loadFromList();
    void search(bool byClient);

    QTabWidget* tabs_ = nullptr;
    QLineEdit* r1_ = nullptr;
    QLineEdit* r2_ = nullptr;
    QComboBox* r3_ = nullptr;
    QLineEdit* r4_ = nullptr;
    QLineEdit* r5_ = nullptr;
    QComboBox* r6_ = nullptr;
    QComboBox* r7_ = nullptr;
    QComboBox* r8_ = nullptr;
    QLineEdit* r9_ = nullptr;
    QComboBox* r10_ = nullptr;
    QLineEdit* r11_ = nullptr;
    QLineEdit* n1_ = nullptr;
    QLineEdit* n2_ = nullptr;
    QLineEdit* n3_ = nullptr;
    QLineEdit* n4_ = nullptr;
    QLineEdit* nn_ = nullptr;
    QPushButton* command4_ = nullptr;
    QPushButton* command5_ = nullptr;
    QRadioButton* option1_ = nullptr;
    QRadioButton* option2_ = nullptr;

    QLineEdit* d1_ = nullptr;
    QLineEdit* d2_ = nullptr;
    QComboBox* combo1_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QPushButton* command3_ = nullptr;
    QTableWidget* grid2_ = nullptr;
    QLabel* nr1_ = nullptr;
    QLabel* tl_ = nullptr;

    // The number of the stored order the screen shows (empty for a new order): only that order
    // is replaced by a save.
    QString loadedNumber_;
    // The cash row the exit slip posted for the order shown before it was first stored: its save
    // stores the order as paid by that row.
    QString slipPaid_;
    // The period of the search that filled the list.
    QDate listedFrom_;
    QDate listedTo_;
};

}  // namespace zelvora
