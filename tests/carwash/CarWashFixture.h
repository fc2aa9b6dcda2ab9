/*
 * Seeds the car-wash data files directly, without going through a window, then lets a test drive
 * the windows and read back what they stored. A test usually adds its orders or cash rows first,
 * opens the order window with openOrders(), fills and triggers controls found by object name, and
 * checks the files through order() and cashRows().
 */
#pragma once

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include "carwash/ServiceOrderWindow.h"
#include "data/Database.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {

// A program folder with a few monthly customers, models and catalogue services, and helpers that
// read and write the car-wash files.
class CarWashFixture : public ZelvoraTest {
  protected:
    void SetUp() override {
        ZelvoraTest::SetUp();
        for (const char* name : {"Maria Souza", "JOSE SILVA"})
            exec("CADA.mdb", "INSERT INTO CADA (A1) VALUES (?)", {name});
        for (const char* model : {"GOL", "ONIX"})
            exec("CADA.mdb", "INSERT INTO FUN (A1) VALUES (?)", {model});
    }

    // Values are stored as given, with no padding or conversion: the number in full, such as 0001,
    // and the amount as text with a decimal comma.
    void addOrder(const QString& number, const QString& date, const QString& client,
                  const QString& status = "ABERTA", const QString& value = "10,00",
                  const QString& plate = "ABC1234", const QString& model = "GOL") {
        // The bound values follow the column list, not the parameter list: plate and model go
        // before status and value.
        exec("servi.Mdb",
             "INSERT INTO servi (CODIGO, R2, R3, R4, R5, R6, R7, R8, R9, R10, R11) "
             "VALUES (?, ?, ?, '', ?, ?, '', 'LAVAGEM', '', ?, ?)",
             {number, date, client, plate, model, status, value});
    }
    void addCashRow(const QString& document, const QString& plan) {
        Database db = Database::open("Caixa.Mdb");
        // The next code is the row count plus one, padded to seven digits: two rows give 0000003.
        // This relies on codes that run from 1 without gaps.
        const int n = db.scalar("SELECT COUNT(*) FROM Cada").toInt() + 1;
        db.execute(
            "INSERT INTO Cada (codigo, A1, A2, A3, A5, PLANO) "
            "VALUES (?, '2026-03-15', 'Crédito', ?, '5,00', ?)",
            {QString::number(n).rightJustified(7, '0'), document, plan});
    }
    // Empty when no order has this number, so assert on it before reading a column.
    std::optional<Row> order(const QString& number) {
        Database db = Database::open("servi.Mdb");
        return db.first("SELECT * FROM servi WHERE CODIGO = ?", {number});
    }
    // Zero-padded codes sort as text in numeric order, 0000009 before 0000010.
    std::vector<Row> cashRows() {
        return select("Caixa.Mdb", "SELECT * FROM Cada ORDER BY codigo");
    }

    ServiceOrderWindow* openOrders() {
        auto* window = qobject_cast<ServiceOrderWindow*>(open("servico"));
        // ASSERT_NE needs a void function, so a failed open is recorded here and null is returned.
        EXPECT_NE(window, nullptr);
        return window;
    }
    // A failed assertion leaves only this helper, not the calling test. A combo box must be
    // editable, or setEditText changes nothing.
    static void setText(QWidget* window, const QString& name, const QString& text) {
        QWidget* box = window->findChild<QWidget*>(name);
        ASSERT_NE(box, nullptr) << name.toStdString();
        if (auto* edit = qobject_cast<QLineEdit*>(box))
            edit->setText(text);
        else if (auto* combo = qobject_cast<QComboBox*>(box))
            combo->setEditText(text);
    }
    // A missing box casts to null as an unsupported type does, so both end in the failure below.
    static QString text(QWidget* window, const QString& name) {
        QWidget* box = window->findChild<QWidget*>(name);
        if (auto* edit = qobject_cast<QLineEdit*>(box)) return edit->text();
        if (auto* combo = qobject_cast<QComboBox*>(box)) return combo->currentText();
        if (auto* label = qobject_cast<QLabel*>(box)) return label->text();
        ADD_FAILURE() << "no box " << name.toStdString();
        return {};
    }
    // Takes the object name of the action, not its caption.
    static void trigger(QWidget* window, const QString& menuItem) {
        auto* action = window->findChild<QAction*>(menuItem);
        ASSERT_NE(action, nullptr) << menuItem.toStdString();
        action->trigger();
        settle();
    }
    static QStringList gridRow(QTableWidget* grid, int row) {
        QStringList cells;
        // A cell never filled has no item; an empty string keeps the positions in step with the
        // columns.
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << (grid->item(row, c) ? grid->item(row, c)->text() : QString());
        return cells;
    }
};

}  // namespace zelvora::test
