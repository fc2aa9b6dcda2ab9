#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeySequence>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

class QTableView;
class QMenu;
class QMenuBar;
class QAction;

#include "data/Database.h"
#include "support/Fakes.h"

namespace zelvora::test {

// The passwords the test installation is made with.
inline constexpr const char* kAdminPassword = "segredo";
inline constexpr const char* kDeletionPassword = "Apagar1";

// A fresh program folder installed in a temporary directory, with a fixed clock (15/03/2026
// 10:30), scripted dialogs, captured printers and a recording desktop. Windows loaded during a
// test are unloaded after it.
// The program's own busy timeout while it lives (the tests otherwise run with a short one), as a
// station meets another station's writes; the timeout before comes back when it goes.
class ProgramBusyTimeout {
  public:
    ProgramBusyTimeout() : before_(Database::busyTimeoutMs()) {
        Database::setBusyTimeoutMs(Database::kProgramBusyTimeoutMs);
    }
    ~ProgramBusyTimeout() { Database::setBusyTimeoutMs(before_); }
    ProgramBusyTimeout(const ProgramBusyTimeout&) = delete;
    ProgramBusyTimeout& operator=(const ProgramBusyTimeout&) = delete;

  private:
    int before_;
};

class ZelvoraTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    QString folder() const { return dir_.path(); }
    QString file(const QString& name) const;

    // Loads a window through the registry and shows it (offscreen), failing the test when it is not
    // built.
    QWidget* open(const QString& name);
    // Shows every registered window in turn (offscreen), runs check on it and closes it; the
    // window's name is in the failures' trace.
    void forEveryWindow(const std::function<void(QWidget*)>& check);
    // Drives the next modal window: fn runs while it is shown, instead of blocking.
    void onModal(std::function<void(QDialog*)> fn);

    // Straight reads and writes of a data file of the program folder (`file` as the program names
    // it, "CADA.mdb"), to set rows up and to check what the program stored. exec gives the number
    // of rows the statement changed; scalar the first column of the first row (null when none).
    static int exec(const QString& file, const QString& sql, const Params& params = {});
    static QVariant scalar(const QString& file, const QString& sql, const Params& params = {});
    static std::vector<Row> select(const QString& file, const QString& sql,
                                   const Params& params = {});
    // The number of rows in `from`: a table, optionally with its condition ("CLI WHERE CD = ?").
    static int count(const QString& file, const QString& from, const Params& params = {});

    FixedClock clock;
    ScriptedDialogs dialogs;
    CapturedRawPort port;
    CapturedRawPort printerPort;  // the default printer's raw port
    RecordingPagePrinter printer;
    RecordingReports reports;
    ScriptedPrinterChooser printerChooser;
    RecordingDesktop desktop;

  private:
    QTemporaryDir dir_;
};

// The named child control of a window; fails the test when it is missing.
template <typename T>
T* control(QWidget* window, const QString& name) {
    T* widget = window->findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << "control " << name.toStdString() << " not found";
    return widget;
}

// Shows a window and makes it the active one, so that focus and key events reach it.
void activate(QWidget* window);
// Gives a control the focus the way a click or Tab would, processing the resulting events.
void focus(QWidget* widget, Qt::FocusReason reason = Qt::TabFocusReason);
// Types text into a control and processes events.
void typeInto(QWidget* widget, const QString& text);
// Presses a key on a control and processes events (the posted Tab of Enter included). Delete,
// Backspace, Enter, Tab and Esc carry the text an X display sends with them (Delete is "\x7f").
void press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Presses a key that carries the given text.
void pressWithText(QWidget* widget, Qt::Key key, const QString& text,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Clicks a control with the mouse, as the operator does: the press gives it the focus (the box
// left runs its leave work first), the release clicks; pending events are processed.
void mouseClick(QWidget* control);
// Processes pending events (posted keys, deferred deletions).
void settle();

// Opens a menu of a window's menu bar with a click on its title and takes `entry` from it, as
// the operator does: the menu closes, the focus goes back where it was, then the entry runs.
// Without an entry the menu is closed with Esc, which leaves the menu bar holding the focus,
// and a second Esc gives the focus back.
void chooseFromMenu(QMenu* menu, QAction* entry = nullptr);
// Opens a menu with a click on its title and closes it with Esc: the menu bar holds the window's
// focus (as after Alt) for the control that had it, until Esc on the bar gives the focus back or
// the focus moves on. Gives the menu bar.
QMenuBar* holdMenuBar(QMenu* menu);
// A right click on a box opens its context menu, and the entry of the standard key `key` is taken
// from it (QKeySequence::Paste: "Colar").
void chooseFromContextMenu(QWidget* box, QKeySequence::StandardKey key);

// The heading of a grid's column as the header draws it: the characters of its text that fall
// inside the section's label box, trimmed ("úmero" when "Número" is clipped on both sides).
QString shownHeading(const QTableView* grid, int column);

}  // namespace zelvora::test
