#pragma once

#include <QList>
#include <functional>
#include <optional>

#include "monthly/MonthlyCustomer.h"
#include "shell/common/WindowRegistry.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QTextEdit;

namespace zelvora {

// The register of the monthly customers "CADASTRO": the customer record, its plates, its fee
// schedule, the customer list with its searches and the customer printouts.
class MonthlyRegisterWindow : public FormWindow {
    Q_OBJECT
  public:
    static constexpr const char* kName = "CADASTRO";

    explicit MonthlyRegisterWindow(QWidget* parent = nullptr);
    void load() override;

    // The commands of the menu and of the picture buttons.
    void save();
    void clearScreen();
    void remove();
    // Loads the customer of the name shown in the name box.
    void loadByName();
    // "< Adiciona" of the schedule tab.
    void buildSchedule();
    // "Manutenção": empties the monthly customers' entry counts of the gate.
    void clearEntryCounts();

  private:
    void build();
    void buildRecordTab(class FormBuilder& form, QWidget* page);
    void buildSearchTab(class FormBuilder& form, QWidget* page);
    void buildScheduleTab(class FormBuilder& form, QWidget* page);
    void fillNameLists();
    void fillCustomerList(const std::function<bool(const MonthlyCustomerRecord&)>& passes);
    void display(const MonthlyCustomerRecord& record);
    MonthlyCustomerRecord fromScreen() const;
    void showPlates(const QList<CustomerPlateRecord>& plates);
    QList<CustomerPlateRecord> platesOnScreen() const;
    void addPlate();
    void takePlateBack(int row);
    void showInstallments(const QList<FeeInstallmentRecord>& installments);
    QList<FeeInstallmentRecord> installmentsOnScreen() const;
    void removeInstallment(int row);

    // The name whose rows the grids show (the name of the last load that read them).
    QString loadedName_;
    QTabWidget* tabs_ = nullptr;
    // Record tab.
    QComboBox* a1_ = nullptr;
    QLineEdit* a12_ = nullptr;
    QComboBox* x1_ = nullptr;
    QLineEdit* a3_ = nullptr;
    QLineEdit* a4_ = nullptr;
    QLineEdit* a5_ = nullptr;
    QLineEdit* a6_ = nullptr;
    QLineEdit* a2_ = nullptr;
    QLineEdit* a8_ = nullptr;
    QLineEdit* a9_ = nullptr;
    QLineEdit* a17_ = nullptr;
    QLineEdit* a10_ = nullptr;
    QLineEdit* a15_ = nullptr;
    QComboBox* a16_ = nullptr;
    QLineEdit* a11_ = nullptr;
    QTextEdit* a13_ = nullptr;
    QTableWidget* grid1_ = nullptr;
    QLineEdit* n1_ = nullptr;
    // Search tab.
    QComboBox* combo1_ = nullptr;
    QLineEdit* pp_ = nullptr;
    QTableWidget* grid2_ = nullptr;
    QLabel* t1_ = nullptr;
    QLabel* tt_ = nullptr;
    // Schedule tab.
    QLineEdit* mm1_ = nullptr;
    QLineEdit* mm2_ = nullptr;
    QLineEdit* mm3_ = nullptr;
    QTableWidget* grid3_ = nullptr;
};

}  // namespace zelvora
