#pragma once

#include <QList>
#include <functional>
#include <optional>

#include "data/RecordRead.h"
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
    // Loads the customer of the name shown in the name box; false when it could not be read (the
    // screen then stays with the customer loaded before).
    bool loadByName();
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

    // Shows the customer of the name as the files now hold it, after another station changed or
    // deleted it (a deleted customer leaves the window cleared).
    void showAsStored();

    // The name whose rows the grids show (the name of the last load that read them).
    QString loadedName_;
    // The customer's rows as the last load or save read them: what a save or deletion checks.
    RecordRead read_;
    // Whether that load found the customer's record.
    bool recordStored_ = false;
    QTabWidget* tabs_ = nullptr;
    // Record tab.
    QComboBox* nameCombo_ = nullptr;
    QLineEdit* documentBox_ = nullptr;
    QComboBox* statusCombo_ = nullptr;
    QLineEdit* addressBox_ = nullptr;
    QLineEdit* complementBox_ = nullptr;
    QLineEdit* cityBox_ = nullptr;
    QLineEdit* stateBox_ = nullptr;
    QLineEdit* contactBox_ = nullptr;
    QLineEdit* firstPhoneBox_ = nullptr;
    QLineEdit* secondPhoneBox_ = nullptr;
    QLineEdit* feeBox_ = nullptr;
    QLineEdit* dueDayBox_ = nullptr;
    QLineEdit* plateBox_ = nullptr;
    QComboBox* modelCombo_ = nullptr;
    QLineEdit* periodBox_ = nullptr;
    QTextEdit* notesEdit_ = nullptr;
    QTableWidget* plateGrid_ = nullptr;
    QLineEdit* companyNameBox_ = nullptr;
    // Search tab.
    QComboBox* searchNameCombo_ = nullptr;
    QLineEdit* searchPlateBox_ = nullptr;
    QTableWidget* customerGrid_ = nullptr;
    QLabel* customerCountLabel_ = nullptr;
    QLabel* feeTotalLabel_ = nullptr;
    // Schedule tab.
    QLineEdit* scheduleFeeBox_ = nullptr;
    QLineEdit* firstDueDateBox_ = nullptr;
    QLineEdit* installmentCountBox_ = nullptr;
    QTableWidget* scheduleGrid_ = nullptr;
};

}  // namespace zelvora
