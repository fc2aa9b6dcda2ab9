/*
 * Seeds the cash book with rows, in bulk by SQL or singly through CashBook::append, and drives the
 * cash screen by widget name for the tests built on it. openScreen() sets the shared window
 * pointer, and the helpers look their widget up in that window at each call, so a window has to be
 * open before a box, label, grid or menu is used. What they return are the texts shown, while
 * rows() asks the database itself.
 */
#pragma once

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "data/Database.h"
#include "data/DbError.h"
#include "ledger/CashBook.h"
#include "shell/common/WindowRegistry.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {

// `entries` entries over the year 2025, one in three a debit of 1,00, in place of what the book
// held.
inline void replaceBookWith(int entries) {
    Database db = Database::open(CashBook::kFile);
    db.execute("DELETE FROM Cada");
    // The recursion yields 1 before it tests the bound, so entries has to be at least 1. With 9
    // entries, numbers 3, 6 and 9 are debits and the balance is 6,00 - 3,00 = 3,00. Dates wrap
    // after 365 days: entry 365 falls on 01/01/2025 and entry 366 on 02/01/2025.
    db.execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO Cada (codigo, A1, A2, A3, A4, A5, A6, PLANO, NOME) "
        "SELECT printf('%07d', i), date('2025-01-01', '+' || (i % 365) || ' days'), "
        "CASE WHEN i % 3 = 0 THEN 'Débito' ELSE 'Crédito' END, '', 'DINHEIRO', '1,00', "
        "'linha', '', '' FROM n",
        {entries});
}

// Another station's gate entry fee of 5,00 dated day: its number, empty when it failed.
inline QString gatePostsFee(const QDate& day) {
    CashEntryRecord fee;
    fee.date = day;
    fee.operation = CashBook::kCredit;
    fee.amount = Money::fromReais(5);
    fee.history = QString("ABC1234  -  GOL  -  PRETO");
    try {
        return CashBook::append(fee);
    } catch (const DbError&) {
        // An exception leaving a std::thread's function ends the program, so a caller on its own
        // thread gets an empty number to count instead.
        return QString();
    }
}

// A cash row as a writer would append it.
inline QString post(const QDate& date, const QString& operation, const QString& amount,
                    const QString& history = "teste", std::optional<QString> plan = QString("")) {
    CashEntryRecord e;
    e.date = date;
    e.operation = operation;
    e.document = QString("");
    e.form = QString("DINHEIRO");
    // The result is dereferenced unchecked, so amount has to be a text that Money::parse accepts,
    // such as 1.000,00.
    e.amount = *Money::parse(amount);
    e.history = history;
    e.plan = plan;
    e.companyName = QString("");
    return CashBook::append(e);
}

// The cash screen, opened on the fixed day 15/03/2026.
class CashScreenTest : public ZelvoraTest {
  public:
    void openScreen() {
        window = open("CAIXA");
        ASSERT_NE(window, nullptr);
    }
    template <typename T = QLineEdit>
    T* box(const char* name) {
        return control<T>(window, name);
    }
    QString label(const char* name) { return box<QLabel>(name)->text(); }
    QStringList totals() { return {label("A7"), label("A8"), label("A9")}; }
    QTableWidget* grid() { return box<QTableWidget>("Grid1"); }
    QStringList column(int col) {
        QStringList cells;
        // A cell without an item gives an empty text, so the list is as long as the grid has rows.
        for (int r = 0; r < grid()->rowCount(); ++r)
            cells << (grid()->item(r, col) ? grid()->item(r, col)->text() : QString());
        return cells;
    }
    QStringList lineAt(int row) {
        QStringList cells;
        for (int c = 0; c < grid()->columnCount(); ++c)
            cells << (grid()->item(row, c) ? grid()->item(row, c)->text() : QString());
        return cells;
    }
    void menu(const char* objectName) {
        auto* action = window->findChild<QAction*>(objectName);
        ASSERT_NE(action, nullptr) << objectName;
        action->trigger();
        settle();
    }
    void click(const char* button) { mouseClick(box<QPushButton>(button)); }
    // Types a date into the date box and leaves it for the operation box.
    void leaveDateWith(const QString& text) {
        focus(box("A1"));
        box("A1")->setText(text);
        // setText() alone does not leave the box; this change of focus is what makes the screen
        // take the date.
        focus(box<QComboBox>("A2"));
    }
    void fill(const QString& operation, const QString& amount, const QString& history) {
        focus(box<QComboBox>("A2"));
        box<QComboBox>("A2")->setCurrentText(operation);
        box("A3")->setText("D1");
        box<QComboBox>("A4")->setEditText("PIX");
        box("A5")->setText(amount);
        box<QComboBox>("A6")->setEditText(history);
        box<QComboBox>("Combo1")->setEditText("VENDAS");
    }
    int rows() {
        return Database::open(CashBook::kFile).scalar("SELECT count(*) FROM Cada").toInt();
    }
    QWidget* focused() { return QApplication::focusWidget(); }

    // A derived fixture may point this at another window; box(), menu() and click() then act
    // there.
    QWidget* window = nullptr;
};

}  // namespace zelvora::test
