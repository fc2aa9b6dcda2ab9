#pragma once

#include "shell/common/WindowRegistry.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace zelvora {

// The price-table screen "conve": the general per-minute table, the named special tables and the
// daily rate, filled by ranges of minutes, listed and deleted.
class PriceTableWindow : public FormWindow {
    Q_OBJECT
  public:
    explicit PriceTableWindow(QWidget* parent = nullptr);
    void load() override;

  private:
    void build();
    void wire();

    void fillNormal();
    void fillSpecial();
    void deleteNormalMinute();
    void deleteSpecialRow();
    void deleteNormalTable();
    void deleteSpecialTable();
    void listSpecial(const QString& name);
    void listNormal();
    void saveDailyRate();
    // Checks the price box on leaving: empty becomes "0,00", an amount is shown formatted, any
    // other text is refused with a message and the focus goes back to the box.
    void checkPriceBox(QLineEdit* box);

    QTabWidget* tabs_ = nullptr;
    QLineEdit* hourBox_ = nullptr;
    QLineEdit* firstMinuteBox_ = nullptr;
    QLineEdit* lastMinuteBox_ = nullptr;
    QLineEdit* valueBox_ = nullptr;
    QLineEdit* dailyRateBox_ = nullptr;
    QPushButton* fillNormalButton_ = nullptr;
    QPushButton* clearNormalButton_ = nullptr;
    QTableWidget* normalGrid_ = nullptr;
    QComboBox* tableNameCombo_ = nullptr;
    QLineEdit* namedHourBox_ = nullptr;
    QLineEdit* namedFirstMinuteBox_ = nullptr;
    QLineEdit* namedLastMinuteBox_ = nullptr;
    QLineEdit* namedValueBox_ = nullptr;
    QPushButton* fillNamedButton_ = nullptr;
    QPushButton* clearNamedButton_ = nullptr;
    QTableWidget* namedGrid_ = nullptr;
    QTableWidget* tableNameGrid_ = nullptr;
    QString shownTable_;
};

}  // namespace zelvora
