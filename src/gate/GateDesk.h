#pragma once

#include <QString>
#include <optional>

#include "catalogues/VehicleModels.h"
#include "gate/CheckedPlate.h"
#include "gate/ExitLookup.h"
#include "gate/GateDeskActions.h"
#include "gate/GateDeskState.h"
#include "gate/GatePrintContext.h"
#include "gate/TicketRecord.h"
#include "gate/TicketStore.h"
#include "core/Money.h"
#include "shell/common/WindowRegistry.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;

namespace zelvora {

// The gate desk "ACESSO": entry on the left, exit on the right, the car-park list in the middle,
// the command buttons and the space counters at the bottom. Every control and working field
// carries its name as objectName; fieldText()/setFieldText() read and write them by name.
class GateDesk : public FormWindow, public ModelListFollower {
    Q_OBJECT
  public:
    static constexpr const char* kName = "ACESSO";
    static constexpr const char* kMonthlyMarker = "Mensalista";

    explicit GateDesk(QWidget* parent = nullptr);

    // The work of the commands that lives outside the desk, set once at start-up.
    static void wire(const GateDeskActions& actions);
    static const GateDeskActions& wiring();
    ~GateDesk() override;

    // The load: caption, company and print fields, daily rate, model list, car-park list.
    void load() override;

    // limpa: empties the entry and exit fields and lists the vehicles in the car park.
    void limpa();
    // "Mensalistas", "Ver todos", "Ver fechados".
    void listMonthly();
    void listAll();
    void listClosed();

    // The ticket load of the exit (leaving nr): loads the ticket numbered in nr, takes the exit
    // time and prices the stay.
    void lookupTicket();
    // The exit plate search (leaving A3): every listed row of the plate is looked up in turn.
    void exitPlateSearch();
    // What the last lookup loaded.
    LoadedStay loadedStay() const { return loadedStay_; }
    // True when the exit fields describe an open stay whose number is the one in nr.
    bool holdsOpenStay() const;

    // The clock tick: H the current time, dd and D today.
    void tick();

    GatePrintContext printContext() const;
    // The entry side and the exit side as the commands read them.
    DeskEntry entryState() const;
    DeskExit exitState() const;
    // The print context of a system-printer print: the session's font size set to "9" first when
    // empty (it stays).
    GatePrintContext systemPrinterContext();
    // That print's font size in points.
    int printFontSize();

    // Fields by name (line edits, labels, combos' text, and the company print fields and font
    // size by their screen names); "" for an unknown name.
    QString fieldText(const QString& name) const;
    void setFieldText(const QString& name, const QString& text);

    // The entry side's boxes as the commands write them.
    void setEntryPlate(const QString& plate);    // A1
    void setEntryModel(const QString& model);    // A10
    void setEntryColour(const QString& colour);  // A9
    void setEntryTime(const QString& time);      // A2
    void setDeskDate(const QDate& date);         // D
    void clearEntryVehicle();                    // A9, A1 and A10 emptied
    // The exit side emptied once its stay is closed: nr, A3, A2 and A4.
    void clearExit();
    // Moves the focus to the entry plate A1, or to the exit's ticket number nr.
    void focusEntryPlate();
    void focusTicketNumber();
    // The entry side's plate, model and colour boxes, for the panel the plate check adds.
    QLineEdit* entryPlateBox() const { return entryPlateBox_; }
    QComboBox* entryModelBox() const { return modelCombo_; }
    QComboBox* entryColourBox() const { return colourCombo_; }

    // State the commands share, held by the desk (none of it is a box of the window).
    // The plate the entry plate box was checked for: leaving the box again while it holds that
    // plate neither announces the customer again nor reopens a panel closed meanwhile.
    CheckedPlate& checkedPlate() { return checkedPlate_; }
    // The last plate check found a monthly customer's plate.
    bool monthlyPlateShown() const { return monthlyPlateShown_; }
    void setMonthlyPlateShown(bool shown) { monthlyPlateShown_ = shown; }
    // The "Total" cell of the list row double-clicked last (the exit reprint's amount).
    QString listedTotal() const { return listedTotal_; }
    // The exit hand-over of the stay on the desk is under way: the exit plate search waits.
    bool exitUnderWay() const { return exitUnderWay_; }
    void setExitUnderWay(bool underWay) { exitUnderWay_ = underWay; }

    QString ticketNumber() const;  // N
    void setTicketNumber(const QString& number);
    // Locks (or unlocks) the entry plate A1 and the model A10.
    void setEntryLocked(bool locked);
    bool entryLocked() const;

    // The model list of A10 (kept current by the vehicle-model register).
    void reloadModels();
    void modelAppended(const QString& name) override;
    void modelsRefilled(const QStringList& names) override;

    QTableWidget* grid() const { return stayGrid_; }
    QFrame* monthlyPanel() const { return monthlyPanel_; }

  public slots:
    void onRecordEntry();     // F6, Command5
    void onRecordExit();      // F2, Command6
    void onNew();             // F3, Command1
    void onCarWash();         // F7, Command4
    void onWaitingTicket();   // Command9
    void onSearches();        // Command10
    void onModels();          // Command3: the vehicle-model register, modal
    void onModelsModeless();  // Image1
    void onReprintEntry();    // menu "Reimpressão Entrada"
    void onReprintExit();     // menu "Reimpressão Saida"
    void onYardReport();      // menu "Relatório veículos no pátio"
    void onEntryPlateLeft();  // A1 left
    void onExitPlateLeft();   // A3 left
    void onGridDoubleClick(int row);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build();
    // Handles the desk's function keys; true when the key was one of them.
    bool handleFunctionKey(int key);
    void loadCompanyFields();
    // The printer channel: into the session, and shown in Label2.
    void showPrinterChannel(const QString& channel);
    void fillList(const std::vector<TicketRecord>& rows, bool carParkCells);
    void appendRows(const std::vector<TicketRecord>& rows, bool carParkCells);
    // "Ver todos" and "Ver fechados" list every ticket, a page at a time as the list scrolls,
    // so the first rows show at once whatever the length of the history.
    void startPagedList(TicketStore::Listing listing);
    void fetchMoreRows();
    void recount(int inUse);
    void priceStay();

    QLineEdit* entryPlateBox_;
    QComboBox* modelCombo_;
    QComboBox* colourCombo_;
    QLineEdit* ticketBox_;
    QLineEdit* exitPlateBox_;
    QLineEdit* entryTimeBox_;
    QLineEdit* exitTimeBox_;
    QPushButton* recordEntryButton_;
    QPushButton* recordExitButton_;
    QTableWidget* stayGrid_;
    QFrame* monthlyPanel_;
    QLabel* spacesLabel_;
    QLabel* inUseLabel_;
    QLabel* freeLabel_;
    QLabel* ticketNumber_;
    QLabel* printerChannel_;
    QComboBox* customerTypeCombo_;
    QTimer* dayTimer_;

    std::optional<TicketStore::Listing> paged_;
    qint64 pagedBelow_ = 0;
    bool pagedMore_ = false;

    LoadedStay loadedStay_ = LoadedStay::None;
    std::optional<TicketRecord> loadedTicket_;
    std::optional<ExitStay> exitStay_;
    CheckedPlate checkedPlate_;
    bool monthlyPlateShown_ = false;
    QString listedTotal_;
    bool exitUnderWay_ = false;
    // Copied from the company record and the daily-rate file at the load: an open desk goes on
    // with them until it is loaded again. The print fields hold no ticket number, operator, font
    // size, channel or entry fee: those are read when printing (font size and channel from the
    // session).
    GatePrintContext company_;
    QString entryFee_;
    std::optional<Money> dailyRate_;
};

}  // namespace zelvora
