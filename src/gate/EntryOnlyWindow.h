#pragma once

#include <QDate>
#include <QString>

#include "gate/CheckedPlate.h"
#include "gate/GatePrintContext.h"
#include "shell/common/WindowRegistry.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;

namespace zelvora {

// "Entrada de Veículos" (entra): the gate screen that only records vehicles coming in. Plate,
// model and colour, "Grava Entrada", the entry ticket, and the yard report. It opens without a
// permission check, also with nobody logged in; the company's print fields, the entry fee and
// the model list are copied when it opens.
class EntryOnlyWindow : public FormWindow {
    Q_OBJECT
  public:
    static constexpr const char* kName = "entra";

    explicit EntryOnlyWindow(QWidget* parent = nullptr);
    ~EntryOnlyWindow() override;

    void load() override;

    // limpa: empties plate, model, colour, the entry time and the ticket number.
    void limpa();
    // IMPRIME: the entry ticket of the ticket in N on the screen's channel, then limpa and the
    // focus back in the plate box; after a failed ticket the entry stays on the screen.
    void imprime();
    // The clock tick: today's date.
    void tick();

    // What the screen holds.
    QString ticketNumber() const { return number_; }  // N
    QString entryTime() const { return entryTime_; }  // A2
    QDate today() const { return today_; }            // D
    // The company's print fields as copied at the opening, with N and the operator of now.
    GatePrintContext printContext() const;

  public slots:
    void onRecordEntry();  // Command5 "Grava Entrada"
    void onPrintPage();    // menu sdfsd "Imprimir em laser"
    void onYardReport();   // menu sdsd "Relatório veículos no pátio"
    void onCarWash();      // F7
    void onModels();       // Command3: the vehicle-model register, modal

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build();
    void loadModels();
    void onPlateLeft();

    QLineEdit* plateBox_;
    QComboBox* modelCombo_;
    QComboBox* colourCombo_;
    QPushButton* recordButton_;
    QTimer* dayTimer_;
    CheckedPlate checkedPlate_;  // the plate the plate box was checked for

    GatePrintContext company_;  // n1..N9, X5, Label2, D5: copied at the opening
    QString entryTime_;         // A2
    QDate today_;               // D
    QString number_;            // N
    QString numberPlate_;       // the plate N was written for
};

}  // namespace zelvora
