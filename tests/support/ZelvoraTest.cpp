/*
 * Gives each test its own copy of an installed program folder and drives the program's windows
 * with simulated mouse and key events. SetUp points process-wide hooks (clock, dialogs, printers,
 * desktop) at the fixture's fakes, and TearDown takes them out again before those members die. The
 * input helpers send their events to a widget and then call settle(), so a test sees the state
 * after the posted work has run. The menu helpers build on the same steps and report a menu that
 * did not open as a test failure.
 */
#include "support/ZelvoraTest.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QStyleOptionHeader>
#include <QTableView>

#include "app/Installation.h"
#include "app/Wiring.h"
#include "core/ProgramFolder.h"
#include "data/DataFileCheck.h"
#include "printing/DefaultPrinterPort.h"
#include "repair/DataFilePages.h"
#include "shell/common/Session.h"
#include "shell/common/WindowRegistry.h"

namespace zelvora::test {

namespace {
// One installation per test program, copied into each test's folder: installing is the slow part.
QString installedTemplate() {
    static QTemporaryDir templateDir;
    static bool installed = false;
    if (!installed) {
        Installation::install(templateDir.path(),
                              InstallOptions{kAdminPassword, kDeletionPassword});
        // Set only once install has returned, so an install that throws is tried again by the next
        // test.
        installed = true;
    }
    return templateDir.path();
}
}  // namespace

// A failed ASSERT here ends SetUp and skips the test's body, but TearDown still runs, so TearDown
// must cope with a half-made fixture.
void ZelvoraTest::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    const QDir source(installedTemplate());
    // Only files directly in the template folder are copied; subfolders are not.
    for (const QString& name : source.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(source.filePath(name), QDir(dir_.path()).filePath(name)))
            << name.toStdString();
    ProgramFolder::set(dir_.path());
    // As the program does at start-up.
    wireWindows();
    DataFileCheck::setRecogniser(DataFilePages::holdsTablesOf);
    Session::current().reset();
    clock.set(2026, 3, 15, 10, 30);
    Clock::install(&clock);
    Dialogs::install(&dialogs);
    RawPort::install(&port);
    DefaultPrinterPort::install(&printerPort);
    PagePrinter::install(&printer);
    Reports::install(&reports);
    PrinterChooser::install(&printerChooser);
    Desktop::install(&desktop);
}

void ZelvoraTest::TearDown() {
    // The hook goes first: it may hold references to the test's locals, which are gone by now, and
    // unloading windows must not call it.
    WindowRegistry::instance().setModalHook({});
    WindowRegistry::instance().unloadAll();
    WindowRegistry::instance().clearRequests();
    // Deferred deletions run here while the fakes and the program folder are still in place, since
    // a window's destructor may use them.
    settle();
    Session::current().reset();
    Clock::install(nullptr);
    Dialogs::install(nullptr);
    RawPort::install(nullptr);
    DefaultPrinterPort::install(nullptr);
    PagePrinter::install(nullptr);
    Reports::install(nullptr);
    PrinterChooser::install(nullptr);
    Desktop::install(nullptr);
    ProgramFolder::set(QString());
}

QString ZelvoraTest::file(const QString& name) const {
    return QDir(dir_.path()).filePath(name);
}

int ZelvoraTest::exec(const QString& file, const QString& sql, const Params& params) {
    // The parameter hides the file() method: the name goes to Database::open as given, not as a
    // full path.
    return Database::open(file).execute(sql, params);
}

QVariant ZelvoraTest::scalar(const QString& file, const QString& sql, const Params& params) {
    return Database::open(file).scalar(sql, params);
}

std::vector<Row> ZelvoraTest::select(const QString& file, const QString& sql,
                                     const Params& params) {
    return Database::open(file).select(sql, params);
}

int ZelvoraTest::count(const QString& file, const QString& from, const Params& params) {
    // `from` is pasted into the statement as it is, so "CLI WHERE CD = ?" becomes "SELECT COUNT(*)
    // FROM CLI WHERE CD = ?" and params fill the marks.
    return scalar(file, "SELECT COUNT(*) FROM " + from, params).toInt();
}

QWidget* ZelvoraTest::open(const QString& name) {
    QWidget* window = WindowRegistry::instance().show(name);
    // EXPECT does not stop the test, so the caller still gets nullptr for a window that is not
    // built.
    EXPECT_NE(window, nullptr) << "window " << name.toStdString() << " is not built";
    if (window) activate(window);
    return window;
}

void ZelvoraTest::forEveryWindow(const std::function<void(QWidget*)>& check) {
    WindowRegistry& registry = WindowRegistry::instance();
    for (const QString& name : registry.names()) {
        SCOPED_TRACE(name.toStdString());
        QWidget* window = registry.show(name);
        if (!window) {
            // A window that is missing fails the test, but the remaining ones are still checked.
            ADD_FAILURE() << "window " << name.toStdString() << " is not built";
            continue;
        }
        settle();
        check(window);
        window->close();
        settle();
    }
}

void ZelvoraTest::onModal(std::function<void(QDialog*)> fn) {
    // fn is copied into the hook, but what it captured by reference must live until the dialog
    // runs. Nothing here removes the hook after one dialog: it stays until the next onModal or
    // TearDown.
    WindowRegistry::instance().setModalHook([fn](QDialog* dialog) {
        activate(dialog);
        fn(dialog);
        settle();
    });
}

void activate(QWidget* window) {
    if (!window->isVisible()) window->show();
    QApplication::setActiveWindow(window);
    // Waits at most 2 seconds and drops the result, so a window that never becomes active does not
    // fail here.
    if (!window->isActiveWindow()) (void)QTest::qWaitForWindowActive(window, 2000);
    settle();
}

void focus(QWidget* widget, Qt::FocusReason reason) {
    // The window comes first: setFocus in an inactive window gives the focus only once that window
    // becomes active.
    activate(widget->window());
    widget->setFocus(reason);
    settle();
}

void typeInto(QWidget* widget, const QString& text) {
    // The keys go straight to the widget whether or not it has the focus; call focus() first where
    // entering the box matters.
    QTest::keyClicks(widget, text);
    settle();
}

void press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // The editing keys carry the text an X display gives them.
    QString text;
    switch (key) {
        case Qt::Key_Delete:
            text = QString(QChar(0x7f));
            break;
        case Qt::Key_Backspace:
            text = QString(QChar(0x08));
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            text = QString(QChar(0x0d));
            break;
        case Qt::Key_Tab:
            // Shift+Tab goes out with no text, plain Tab with 0x09.
            text = modifiers & Qt::ShiftModifier ? QString() : QString(QChar(0x09));
            break;
        case Qt::Key_Escape:
            text = QString(QChar(0x1b));
            break;
        default:
            QTest::keyClick(widget, key, modifiers);
            settle();
            return;
    }
    pressWithText(widget, key, text, modifiers);
}

void pressWithText(QWidget* widget, Qt::Key key, const QString& text,
                   Qt::KeyboardModifiers modifiers) {
    QTest::sendKeyEvent(QTest::Click, widget, key, text, modifiers);
    settle();
}

void settle() {
    // processEvents leaves deferred deletions alone, so they are sent by hand. The rounds repeat
    // because a destructor in one may post an event that the next delivers; a chain longer than
    // three rounds can stay queued.
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

namespace {

// Opens a menu of a window's menu bar with a click on its title; the bar, or nullptr when the
// menu did not open (the failure is reported).
QMenuBar* openFromMenuBar(QMenu* menu) {
    auto* bar = qobject_cast<QMenuBar*>(menu->parentWidget());
    EXPECT_NE(bar, nullptr) << "the menu is not on a menu bar";
    if (!bar) return nullptr;
    // The bar must be shown and laid out before actionGeometry can tell where the title lies.
    activate(bar->window());
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    settle();
    EXPECT_TRUE(menu->isVisible()) << "the menu did not open";
    return menu->isVisible() ? bar : nullptr;
}

}  // namespace

void chooseFromMenu(QMenu* menu, QAction* entry) {
    QMenuBar* bar = openFromMenuBar(menu);
    if (!bar) return;
    if (entry) {
        menu->setActiveAction(entry);
        QTest::keyClick(menu, Qt::Key_Return);
    } else {
        QTest::keyClick(menu, Qt::Key_Escape);
        settle();
        // The first Esc closes only the menu. The second is sent only if the bar kept the focus.
        if (bar->hasFocus()) QTest::keyClick(bar, Qt::Key_Escape);
    }
    settle();
}

QMenuBar* holdMenuBar(QMenu* menu) {
    QMenuBar* bar = openFromMenuBar(menu);
    if (!bar) return nullptr;
    QTest::keyClick(menu, Qt::Key_Escape);
    settle();
    // The bar is returned even when this check fails; nullptr means only that the menu did not
    // open.
    EXPECT_TRUE(bar->hasFocus()) << "the menu bar does not hold the focus";
    return bar;
}

void chooseFromContextMenu(QWidget* box, QKeySequence::StandardKey key) {
    activate(box->window());
    const QPoint at = box->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
    // sendEvent returns only after the box has handled the event, so the box must open its menu
    // without blocking, not with exec().
    QApplication::sendEvent(box, &event);
    settle();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no context menu opened";
    // An entry of the standard context menu shows its shortcut after a tab.
    const QString shortcut = '\t' + QKeySequence(key).toString(QKeySequence::NativeText);
    QAction* entry = nullptr;
    for (QAction* action : menu->actions())
        if (action->text().endsWith(shortcut)) entry = action;
    ASSERT_NE(entry, nullptr) << "no entry " << shortcut.toStdString();
    menu->setActiveAction(entry);
    QTest::keyClick(menu, Qt::Key_Return);
    settle();
}

void mouseClick(QWidget* control) {
    QTest::mouseClick(control, Qt::LeftButton);
    settle();
}

QString shownHeading(const QTableView* grid, int column) {
    const QHeaderView* header = grid->horizontalHeader();
    const QAbstractItemModel* model = grid->model();
    const QString text = model->headerData(column, Qt::Horizontal).toString();
    // The model's own alignment for the column wins; the header's default serves where it gives
    // none.
    const QVariant aligned = model->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole);
    const Qt::Alignment alignment =
        aligned.isValid() ? Qt::Alignment(aligned.toInt()) : header->defaultAlignment();
    QStyleOptionHeader option;
    option.initFrom(header);
    // The section is placed at x = 0: only positions relative to its own left edge matter.
    option.rect = QRect(0, 0, header->sectionSize(column), header->height());
    option.text = text;
    option.textAlignment = alignment;
    option.section = column;
    const QRect box = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
    const QFontMetrics metrics(header->font());
    const int width = metrics.horizontalAdvance(text);
    // QRect::right() is left + width - 1, hence the + 1 wherever the edge itself is meant. Text
    // wider than the box starts left of it when centred: 60 pixels in a box at 4, 40 wide, start
    // at 4 + (40 - 60) / 2 = -6.
    int x = box.left();
    if (alignment & Qt::AlignRight)
        x = box.right() + 1 - width;
    else if (alignment & Qt::AlignHCenter)
        x = box.left() + (box.width() - width) / 2;
    QString shown;
    for (int i = 0; i < text.size(); ++i) {
        const int from = x + metrics.horizontalAdvance(text.left(i));
        const int to = x + metrics.horizontalAdvance(text.left(i + 1));
        // Only characters wholly inside the box count. At 10 pixels a character, "Número" starting
        // at -6 in a box from 4 to 44 loses the N (-6 to 4) and the last o (44 to 54), leaving
        // "úmer".
        if (from >= box.left() && to <= box.right() + 1) shown += text[i];
    }
    return shown.trimmed();
}

}  // namespace zelvora::test
