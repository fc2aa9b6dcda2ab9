/*
 * Builds the two-page form for the company record, fills it from the table and writes it back. The
 * constructor only makes and wires the controls; load() then reads the record into the boxes
 * together with its rows in read_, and save() gathers the boxes into a new record and writes it
 * against those rows. When the save is refused because another station saved meanwhile, the boxes
 * and read_ are renewed together, so the two describe the same reading. One focus list spans both
 * pages and drives Enter and Tab.
 */
#include "shell/company/CompanyScreen.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <algorithm>

#include "core/Money.h"
#include "data/DbError.h"
#include "shell/common/AmountBox.h"
#include "shell/common/ButtonPictures.h"
#include "shell/common/Desktop.h"
#include "shell/common/Dialogs.h"
#include "shell/common/FieldBehaviour.h"
#include "shell/common/FormBuilder.h"
#include "shell/common/Guard.h"
#include "shell/common/Routines.h"
#include "shell/common/TextFit.h"

namespace zelvora {

namespace {
// Controls on the tab pages are placed from the top of the tab control; the page starts below
// its row of tabs.
constexpr int kTabRow = 360;

QLabel* smallLabel(FormBuilder& b, const QString& name, const QString& text, int left, int top,
                   int width, QWidget* parent) {
    QLabel* label = b.label(name, text, left, top, width, 240, parent);
    // Set before the width is measured below, because sizeHint() depends on the font.
    FormBuilder::setFont(label, "Arial", 6.75);
    // A caption longer than its box is shown whole.
    label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

QPushButton* pictureButton(FormBuilder& b, const QString& name, int left, ButtonPicture picture,
                           const QString& hint) {
    QPushButton* button = b.button(name, QString(), left, 0, 735, 735);
    ButtonPictures::show(button, picture);
    button->setToolTip(hint);
    return button;
}
}  // namespace

// Leaves the boxes without data: load() must run before the screen is of use, since save()
// compares against the rows that load() puts in read_.
CompanyScreen::CompanyScreen(QWidget* parent) : FormWindow(parent) {
    setObjectName(kName);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    FormBuilder b(this, 7095, 5715, "Cadastro do Zelvora");
    b.client()->setStyleSheet("QWidget#client { background: #E0E0E0; }");
    b.client()->setAutoFillBackground(true);

    saveButton_ = pictureButton(b, "Command16", 0, ButtonPicture::Save, "Grava");
    backButton_ = pictureButton(b, "Command7", 720, ButtonPicture::Back, "Volta");
    QMenuBar* bar = b.menuBar();
    QAction* saveAction = bar->addAction("Grava");
    // load() finds the action by this object name to switch it off; the two texts must stay the
    // same.
    saveAction->setObjectName("Grava");
    QAction* backAction = bar->addAction("Volta");
    backAction->setObjectName("Volta");

    tabs_ = b.tabControl("SSTab1", 240, 960, 6495, 4455,
                         {{"Page1", "01- Cadastro"}, {"Page2", "02- Configurações"}});
    QWidget* registerPage = tabs_->widget(0);
    QWidget* settingsPage = tabs_->widget(1);

    // Takes `top` as measured from the tab control and turns it into a place on the page: 960 puts
    // the box at 960 - 360 = 600 and its caption 240 higher, at 360.
    auto box = [&](const QString& name, const QString& caption, int left, int top, int width,
                   QWidget* page) {
        if (!caption.isEmpty())
            smallLabel(b, "Label_" + name, caption, left, top - kTabRow - 240, width + 600, page);
        return b.lineEdit(name, left, top - kTabRow, width, 315, page);
    };
    nameBox_ = box("A1", "NOME DO ZELVORA:", 1320, 960, 4215, registerPage);
    addressBox_ = box("A9", "ENDEREÇO:", 1320, 1560, 4215, registerPage);
    phoneBox_ = box("A12", "TELEFONE:", 1320, 2160, 2175, registerPage);
    cnpjBox_ = box("A23", "CNPJ:", 1320, 2760, 2175, registerPage);
    cnpjBox_->setMaxLength(64);
    hoursBox_ = box("A4", "HORÁRIO DE ATENDIMENTO:", 3600, 2760, 1935, registerPage);
    TextFit::holds(hoursBox_, "Seg a Sáb das 07:00 às 22:00");

    smallLabel(b, "Label_IE", "OBSERVAÇÕES NO TICKE DE ENTRADA  ( NÃO USE ACENTOS):", 120,
               480 - kTabRow, 5700, settingsPage);
    // An empty caption makes no label: the one text above serves all four note lines.
    noteLine1Box_ = box("IE", {}, 1080, 840, 4695, settingsPage);
    noteLine2Box_ = box("A15", {}, 1080, 1200, 4695, settingsPage);
    noteLine3Box_ = box("A6", {}, 1080, 1560, 4695, settingsPage);
    noteLine4Box_ = box("A11", {}, 1080, 1920, 4695, settingsPage);
    monthlySwitchCombo_ = b.combo("x1", 1080, 2400 - kTabRow, 3135, 315, false, settingsPage);
    TextFit::addChoices(monthlySwitchCombo_,
                        {CompanyRecord::kWorksWithMonthly, CompanyRecord::kNotWorksWithMonthly});
    parkingSpacesBox_ = box("A10", "NÚMERO DE VAGAS:", 1080, 3120, 1455, settingsPage);
    smallLabel(b, "Label_Combo1", "IMPRESSORA LIGADA NA:", 3000, 3120 - kTabRow - 240, 1935,
               settingsPage);
    printerChannelCombo_ = b.combo("Combo1", 3000, 3120 - kTabRow, 1935, 315, true, settingsPage);
    TextFit::addChoices(printerChannelCombo_,
                        {CompanyRecord::kChannelPort, CompanyRecord::kChannelSystemPrinter});
    // Typed text is kept as typed ("lpt1" stays in lower case), never completed from the list.
    fontSizeBox_ = box("x5", "FONTE USB:", 5160, 3120, 375, settingsPage);
    fontSizeBox_->setMaxLength(2);
    entryFeeBox_ = box("A5", "COBRAR VALOR FIXO NA ENTRADA:", 1080, 3840, 1095, settingsPage);

    // Focus orders 1 to 9, 11 and 14 light up and take Enter as Tab; x1, Combo1 and x5 do not.
    for (QLineEdit* field : {nameBox_, addressBox_, phoneBox_, cnpjBox_, hoursBox_, noteLine1Box_,
                             noteLine2Box_, noteLine3Box_, noteLine4Box_, parkingSpacesBox_})
        installFieldBehaviour(field, kHighlight | kEnterAsTab);
    installFieldBehaviour(entryFeeBox_, kHighlight | kEnterAsTab);
    // From here on the fee is set and read through fee_, because the box itself may be showing the
    // formatted amount instead of what was typed.
    fee_ = AmountBox::attach(entryFeeBox_);
    // The spaces box takes digits only; a lone "0" becomes "10" when it is left.
    installFieldBehaviour(parkingSpacesBox_, kDigitKeys);
    // Compares the exact text, so "00" or an empty box is left as it is.
    onLeave(parkingSpacesBox_, [this] {
        if (parkingSpacesBox_->text() == "0") parkingSpacesBox_->setText("10");
    });

    // The fields of both pages, the two buttons and the tab control in one list. A control added
    // to the form must be entered here too, or focusNextPrevChild() will never move to it.
    focusOrder_ = {nameBox_,      addressBox_,         phoneBox_,         cnpjBox_,
                   hoursBox_,     noteLine1Box_,       noteLine2Box_,     noteLine3Box_,
                   noteLine4Box_, monthlySwitchCombo_, parkingSpacesBox_, printerChannelCombo_,
                   fontSizeBox_,  entryFeeBox_,        backButton_,       saveButton_,
                   tabs_};
    // Links neighbours only; the step from the last entry back to the first is made by the modulo
    // in focusNextPrevChild().
    for (int i = 0; i + 1 < focusOrder_.size(); ++i)
        setTabOrder(focusOrder_[i], focusOrder_[i + 1]);

    connect(saveButton_, &QPushButton::clicked, this, &CompanyScreen::save);
    connect(saveAction, &QAction::triggered, this, &CompanyScreen::save);
    connect(backButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(backAction, &QAction::triggered, this, &QDialog::reject);
}

// Fills the form, or on a failed read leaves it open with saving switched off.
void CompanyScreen::load() {
    CenterForm(this);
    tabs_->setCurrentIndex(0);
    try {
        // The values and read_ come from one call, so a later save is checked against the rows
        // behind what the boxes show.
        fill(CompanyRecord::read(&read_));
    } catch (const DbError& error) {
        // Nothing was read: saving these empty boxes would wipe the record, so only "Volta" is
        // left.
        saveButton_->setEnabled(false);
        // The menu entry does not follow the button's state and is switched off separately; save()
        // also returns at once while the button is disabled.
        if (QAction* save = findChild<QAction*>("Grava")) save->setEnabled(false);
        showMessage("Não foi possível ler o cadastro da empresa. " + error.description(), {},
                    Dialogs::Icon::Critical);
    }
    // The name box lies on the first page, which was brought forward above.
    nameBox_->setFocus();
}

// Must cover the same fields as record(): one missing here would be saved back as an empty box.
void CompanyScreen::fill(const CompanyRecord& record) {
    nameBox_->setText(record.name);
    addressBox_->setText(record.address);
    phoneBox_->setText(record.phone);
    cnpjBox_->setText(record.cnpj);
    hoursBox_->setText(record.openingHours);
    noteLine1Box_->setText(record.noteLine1);
    noteLine2Box_->setText(record.noteLine2);
    noteLine3Box_->setText(record.noteLine3);
    noteLine4Box_->setText(record.noteLine4);
    // Kept aside because the combo cannot hold a text outside its two entries: findText() then
    // gives -1, nothing is selected, and record() falls back on this copy.
    storedMonthlySwitch_ = record.monthlySwitch;
    monthlySwitchCombo_->setCurrentIndex(
        monthlySwitchCombo_->findText(record.monthlySwitch, Qt::MatchExactly));
    parkingSpacesBox_->setText(record.spaces);
    // Sets the text itself and not a list entry, so a stored channel that is not in the list is
    // still shown and saved unchanged.
    printerChannelCombo_->setEditText(record.printerChannel);
    fontSizeBox_->setText(record.fontSize);
    fee_->setTyped(record.entryFee);
}

// Overwrites whatever was typed in the boxes and renews read_ along with them, so the next save is
// compared with the rows now on show.
void CompanyScreen::showAsStored() {
    guarded([this] { fill(CompanyRecord::read(&read_)); });
}

// Starts from an empty record and takes each field from its box without trimming or checking;
// save() tests the characters afterwards.
CompanyRecord CompanyScreen::record() const {
    CompanyRecord r;
    r.name = nameBox_->text();
    r.address = addressBox_->text();
    r.phone = phoneBox_->text();
    r.cnpj = cnpjBox_->text();
    r.openingHours = hoursBox_->text();
    r.noteLine1 = noteLine1Box_->text();
    r.noteLine2 = noteLine2Box_->text();
    r.noteLine3 = noteLine3Box_->text();
    r.noteLine4 = noteLine4Box_->text();
    // A stored switch that is neither entry stays as it was unless one is chosen.
    r.monthlySwitch = monthlySwitchCombo_->currentIndex() >= 0 ? monthlySwitchCombo_->currentText()
                                                               : storedMonthlySwitch_;
    r.spaces = parkingSpacesBox_->text();
    r.printerChannel = printerChannelCombo_->currentText();
    r.fontSize = fontSizeBox_->text();
    r.entryFee = fee_->typed();
    return r;
}

// The order matters: leave work, gathering the record, the character test, the write, and only
// after a successful write the message and the end of the program.
void CompanyScreen::save() {
    if (!saveButton_->isEnabled()) return;
    // A menu takes no focus: the box being typed in has its leave work run first.
    if (!leaveFocusedBox(this)) return;
    // Gathered after the leave work, which can change a box: a lone "0" in the spaces box has
    // become "10" by now.
    const CompanyRecord r = record();
    // write() makes the same test but throws; asking here first gives a plain warning and skips
    // opening the database.
    if (const QString bad = r.unstorableCharacters(); !bad.isEmpty()) {
        // The screen stays open with what was typed, to be corrected.
        showMessage(CompanyRecord::unstorableMessage(bad), {}, Dialogs::Icon::Warning);
        return;
    }
    // A save refused (another station saved the record meanwhile, the file cannot be written)
    // leaves the program running.
    if (!guardedRecord([&] { r.write(read_); }, [this] { showAsStored(); }, {}, this)) return;
    // Shown before the window closes, since it tells the operator that the program is about to
    // end.
    showMessage(kSavedMessage);
    accept();
    Desktop::current().quit();
}

// Replaces Qt's own tab chain, which passes over widgets on a hidden page and so would not cross
// from one page to the other.
bool CompanyScreen::focusNextPrevChild(bool next) {
    QWidget* current = QApplication::focusWidget();
    int index = -1;
    // The focus may sit on a part of a listed control, such as the tab bar inside the tab control,
    // so the search climbs through the parents until it meets a listed one or this window.
    for (QWidget* w = current; w && index < 0 && w != this; w = w->parentWidget())
        index = int(focusOrder_.indexOf(w));
    // Focus on something outside the list, or nowhere, is left to the base class.
    if (index < 0) return FormWindow::focusNextPrevChild(next);
    const int count = int(focusOrder_.size());
    // Wraps at both ends. With 17 entries, forward from 16 gives 17 % 17 = 0, and back from 0
    // gives 16 % 17 = 16; adding count - 1 instead of subtracting 1 keeps the index from going
    // negative.
    QWidget* target = focusOrder_[(index + (next ? 1 : count - 1)) % count];
    // Comes before setFocus(), because a widget on a hidden page cannot take the focus at once.
    // The buttons belong to neither page, so moving to them leaves the page as it is.
    for (int page = 0; page < tabs_->count(); ++page)
        if (tabs_->widget(page)->isAncestorOf(target)) tabs_->setCurrentIndex(page);
    // On either of these reasons a QLineEdit selects its text, as it does in an ordinary Tab move.
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

}  // namespace zelvora
