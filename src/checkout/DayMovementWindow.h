#pragma once

#include <functional>
#include <vector>

#include "checkout/AgreementMovement.h"
#include "shell/common/WindowRegistry.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QTabWidget;

namespace zelvora {

struct DayList;

// "Movimento do dia" (FECHAMENTO): the ticket rows of one day with their counts and total, the
// day printout, the purge of every ticket row, and the movement of one agreement over a period
// with its coupon and A4 reports.
class DayMovementWindow : public FormWindow {
    Q_OBJECT
  public:
    static constexpr const char* kName = "FECHAMENTO";

    explicit DayMovementWindow(QWidget* parent = nullptr);
    void load() override;

    // The commands of the buttons and menus.
    void showDay();           // Command1 "< Ver"
    void printDay();          // Command5, "Imprimir"
    void purge();             // Command11, "Exclui  "
    void showAgreement();     // Command2 "< Ver"
    void printCoupon();       // Command3 "Imprimir em cupom"
    void printStaysReport();  // Command4 "Imprimir em A4"
    void printDaysReport();   // Command6 "Imprimir em A4"

  private:
    void build();
    void fillDayGrid(const DayList& list);
    void checkDate(QLineEdit* box);
    // The period of the agreement tab, its boxes checked: false, after the message, when it is
    // longer than the list takes.
    bool periodAccepted();
    // The A4 report of the agreement and period in the boxes: linesOf makes the work table's
    // lines of the period, layout the report of those lines.
    using MovementReportLines = std::vector<MovementReportLineRecord>;
    using AgreementLines =
        std::function<MovementReportLines(const AgreementReportHeader&, const AgreementPeriod&)>;
    void showAgreementReport(const AgreementLines& linesOf,
                             Report (*layout)(const MovementReportLines&));

    QTabWidget* tabs_ = nullptr;
    QLineEdit* dayBox_ = nullptr;
    QComboBox* operatorCombo_ = nullptr;
    QTableWidget* dayGrid_ = nullptr;
    QLabel* dayTotal_ = nullptr;
    QLabel* companyName_ = nullptr;
    QLabel* counts_[4] = {};
    QLineEdit* firstDayBox_ = nullptr;
    QLineEdit* lastDayBox_ = nullptr;
    QComboBox* agreementCombo_ = nullptr;
    QTableWidget* agreementGrid_ = nullptr;
    QLabel* agreementTotal_ = nullptr;
    QTableWidget* perDayGrid_ = nullptr;
    QLineEdit* nextDayBox_ = nullptr;
    QLineEdit* perDayTotalBox_ = nullptr;
    // The agreement list is current while its boxes hold what "< Ver" listed.
    QString listedAgreement_;
    QString listedFirst_;
    QString listedLast_;
    bool agreementListed_ = false;
};

}  // namespace zelvora
