/*
 * Lays out the search window and connects its three buttons to the searches, whose rows go into
 * the MovementListModel behind the grid. Each button's search runs through searching(), which
 * shows the hourglass and turns a failure into a message. The constructor creates the grid and its
 * model before any search can run, and resizeEvent then fits the grid to the window.
 */
#include "checkout/MovementSearchWindow.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableView>

#include "checkout/MovementSearch.h"
#include "shell/common/Dialogs.h"
#include "shell/common/FieldBehaviour.h"
#include "shell/common/FormBuilder.h"
#include "shell/common/Guard.h"
#include "shell/common/Routines.h"

namespace zelvora {

namespace {
// Only the column widths are taken from this text here; the headings on screen come from the
// model's headerData, so its nine columns must stay in the same order as the model's.
const QString kFormat = QString::fromUtf8(
    "Controle   | Placa         | Tipo  | Entrada | Saída    | Valor         | Detalhes        "
    "                                | Operador                        |Data                ");
// Design units, shared by the constructor and resizeEvent; twips::px converts them where pixels
// are needed.
constexpr int kGridLeft = 120;
constexpr int kGridTop = 1080;
constexpr int kMinRowHeight = 500;

// Runs a search with the hourglass pointer; a file that cannot be read is reported.
template <typename Work>
void searching(Work work) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = guardedQuietly(work);
    // Takes back the one override set above, and does so before the message so that the operator
    // gets the normal pointer with it. Override cursors stack, so every set needs its restore.
    QApplication::restoreOverrideCursor();
    if (!done) showMessage(kNotDoneMessage);
}
}  // namespace

MovementSearchWindow::MovementSearchWindow(QWidget* parent) : FormWindow(parent) {
    setObjectName(kName);
    FormBuilder form(this, 12390, 7935, "Pesquisa Movimento");
    setSizeGripEnabled(true);
    setMinimumSize(400, 300);
    // With the maximum lifted the window can grow beyond its design size.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

    form.label("Label1", "Busca pelo controle:", 120, 120, 2000, 255);
    controlBox_ = form.lineEdit("A4", 120, 375, 2000, 315);
    auto* numberButton = form.button("Command1", "< Ver", 2220, 375, 975, 315);
    form.label("Label2", "Busca pelo placa:", 3480, 120, 2400, 255);
    plateBox_ = form.lineEdit("Text1", 3480, 375, 2400, 315);
    auto* plateButton = form.button("Command2", "< Ver", 5980, 375, 975, 315);
    auto* allButton = form.button("Command3", "< Todos", 7320, 375, 1215, 315);
    // Push buttons in a dialog are auto-default, so Enter in a text box could otherwise press one
    // of them.
    for (QPushButton* b : {numberButton, plateButton, allButton}) b->setAutoDefault(false);

    grid_ = form.add<QTableView>("Grid1", kGridLeft, kGridTop, 12150, 6735);
    model_ = new MovementListModel(grid_);
    // The model has to be set before the widths below, since the grid has no columns without it.
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->setVisible(false);
    grid_->verticalHeader()->setMinimumSectionSize(twips::px(kMinRowHeight));
    grid_->verticalHeader()->setDefaultSectionSize(twips::px(kMinRowHeight));
    const QFontMetrics metrics(grid_->font());
    const auto columns = FormBuilder::gridColumns(kFormat);
    for (int i = 0; i < columns.size(); ++i)
        grid_->setColumnWidth(
            i, metrics.horizontalAdvance(columns[i].measure) + metrics.horizontalAdvance(' '));
    FormBuilder::fitHeadings(grid_);

    connect(numberButton, &QPushButton::clicked, this, [this] { searchNumber(); });
    connect(plateButton, &QPushButton::clicked, this, [this] { searchPlate(); });
    connect(allButton, &QPushButton::clicked, this, [this] { showAll(); });
    // The search by number compares the exact text, so a typed 42 has to become 00042 before the
    // button's handler reads the box.
    onLeave(controlBox_,
            [this] { controlBox_->setText(MovementSearch::padNumber(controlBox_->text())); });
    QWidget::setTabOrder(controlBox_, numberButton);
    QWidget::setTabOrder(numberButton, plateBox_);
    QWidget::setTabOrder(plateBox_, plateButton);
    QWidget::setTabOrder(plateButton, allButton);
    QWidget::setTabOrder(allButton, grid_);
    controlBox_->setFocus();
}

void MovementSearchWindow::load() {
    CenterForm(this);
    controlBox_->setFocus();
}

void MovementSearchWindow::resizeEvent(QResizeEvent* event) {
    FormWindow::resizeEvent(event);
    // A resize can arrive while the constructor is still building the form, before the grid
    // exists.
    if (!grid_) return;
    const QRect area = grid_->parentWidget()->rect();
    const int left = twips::px(kGridLeft);
    const int top = twips::px(kGridTop);
    // The left margin is repeated on the right and at the bottom. If the margin is 8 pixels and
    // the top 72, an area of 800 by 600 gives a grid of 784 by 520. The lower limits keep the size
    // positive in a very small window.
    grid_->setGeometry(left, top, std::max(100, area.width() - 2 * left),
                       std::max(60, area.height() - top - left));
}

void MovementSearchWindow::searchNumber() {
    // The rows are read before showRows is called, so a failed search leaves the previous result
    // on screen.
    searching([this] { model_->showRows(MovementSearch::byNumber(controlBox_->text())); });
}

void MovementSearchWindow::searchPlate() {
    searching([this] { model_->showRows(MovementSearch::byPlate(plateBox_->text())); });
}

void MovementSearchWindow::showAll() {
    // Only the first page is read here; later ones are fetched by the grid as it scrolls, without
    // hourglass or message.
    searching([this] { model_->showEverything(); });
}

}  // namespace zelvora
