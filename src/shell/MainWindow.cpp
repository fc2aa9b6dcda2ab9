#include "shell/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>

#include "core/ProgramFolder.h"
#include "core/Settings.h"
#include "data/DataFileCheck.h"
#include "data/DbError.h"
#include "shell/common/DataLabel.h"
#include "shell/common/Desktop.h"
#include "shell/common/Dialogs.h"
#include "shell/common/FieldBehaviour.h"
#include "shell/common/FormBuilder.h"
#include "shell/common/Routines.h"
#include "shell/common/Session.h"
#include "shell/company/CompanyRecord.h"
#include "shell/navigation/Navigation.h"
#include "shell/operators/FirstOperator.h"
#include "shell/operators/OperatorLogin.h"
#include "shell/operators/OperatorStore.h"
#include "shell/operators/PermissionLabels.h"
#include "shell/tools/DamagedFileOffer.h"

namespace zelvora {

namespace {
QLabel* headerLabel(FormBuilder& b, const QString& name, int left, int top, double points) {
    QLabel* label = b.add<DataLabel>(name, left, top, 9000, 400);
    FormBuilder::setFont(label, "Arial", points, true);
    label->setStyleSheet("color: white; background: transparent;");
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

// A picture of the artwork: a coloured box with a caption in place of the image.
QLabel* picture(FormBuilder& b, const QString& name, int left, int top, int width, int height,
                const QString& caption, const QString& style) {
    QLabel* label = b.label(name, caption, left, top, width, height);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(style);
    return label;
}

// The picture buttons: what each opens, the label that guards it (none for nullptr) and the
// picture shown once the mouse has passed over it.
struct PictureButton {
    const char* name;
    const char* window;
    const char* label;
    const char* mouseOverPicture;
};
const PictureButton kPictureButtons[] = {
    {"img_menu_1", navigation::kRegistersMenu, nullptr, "cada2.jpg"},
    {"img_menu_3", navigation::kServiceMenu, nullptr, "servi2.jpg"},
    {"img_menu_4", navigation::kFinanceMenu, nullptr, "fina2.jpg"},
    {"img_menu_6", navigation::kOperationalMenu, permission::kOperational, "opera2.jpg"},
};

void openEntry(const char* label, const char* window) {
    if (label)
        navigation::openGuarded(label, window);
    else
        navigation::openModeless(window);
}

// The window's key preview: every key pressed while the main window is active reaches its key
// handler first, whichever of its controls has the focus, and goes on to that control.
class HotKeyFilter : public QObject {
  public:
    HotKeyFilter(MainWindow* main, std::function<void(int)> handler)
        : QObject(main), main_(main), handler_(std::move(handler)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != main_) return false;
        // A key travels from the focused control up to the window: handle it once, at its target.
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != main_) target = main_;
        if (widget != target) return false;
        handler_(static_cast<QKeyEvent*>(event)->key());
        return false;
    }

  private:
    MainWindow* main_;
    std::function<void(int)> handler_;
};
}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(kName);
    FormBuilder b(this, 15645, 10575, "Software Zelvora");
    b.client()->setAutoFillBackground(true);
    b.client()->setStyleSheet("QWidget#client { background: white; }");
    b.client()->setMinimumSize(0, 0);
    b.client()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

    headerBand_ = picture(
        b, "Image1", 0, -120, 15645, 2265, QString(),
        "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #0b3d6b, stop:1 #1f7a8c);");
    companyNameLabel_ = headerLabel(b, "NOME", 240, 240, 14.25);
    companyPhoneLabel_ = headerLabel(b, "fone", 240, 600, 14.25);
    companyCnpjLabel_ = headerLabel(b, "doc", 240, 1000, 12);
    companyAddressLabel_ = headerLabel(b, "Ende", 240, 1320, 12);

    // Login box with its shadow.
    QFrame* shadow = b.frame("Frame1", 12240, 480, 1935, 855);
    shadow->setStyleSheet("background: #808080;");
    QFrame* login = b.frame("Frame2", 12120, 360, 1935, 855);
    login->setStyleSheet("QFrame#Frame2 { background: #E0E0E0; border: 1px solid #404040; }");
    QLabel* prompt = b.label("Label1", "Digite sua senha:", 120, 120, 1700, 240, login);
    FormBuilder::setFont(prompt, "Arial", 6.75, true);
    prompt->setToolTip("Clique aqui para entrar.");
    passwordBox_ = b.lineEdit("A1", 120, 360, 975, 285, login);
    passwordBox_->setEchoMode(QLineEdit::Password);
    loginButton_ = b.button("Command7", "Logar", 1200, 360, 615, 315, login);
    loginButton_->setStyleSheet("background: white;");
    loginButton_->setAutoDefault(true);  // Enter on "Logar" presses it
    // Enter, Tab or a click on "Logar" leaves the box, which logs in; the button logs in again.
    installFieldBehaviour(passwordBox_, kHighlight | kEnterAsTab);
    onLeaveCommand(passwordBox_, [this] {
        // A mouse press on "Logar" takes the focus and its click logs in: one login per press.
        if (QApplication::mouseButtons() != Qt::NoButton &&
            QApplication::focusWidget() == loginButton_)
            return;
        this->login();
    });
    connect(loginButton_, &QPushButton::clicked, this, &MainWindow::login);

    operatorNameLabel_ = b.add<DataLabel>("nomeuse", 12120, 1440, 3400, 300);
    FormBuilder::setFont(operatorNameLabel_, "MS Sans Serif", 9.75, true);
    operatorNameLabel_->setStyleSheet("color: white; background: transparent;");

    const QString tile =
        "background: #1f7a8c; color: white; font: bold 12pt 'Arial'; border-radius: 12px;";
    const QString caption = "color: #0b3d6b; font: bold 11pt 'Arial';";
    struct Tile {
        const char* name;
        int left, top;
        const char* text;
        const char* second;
        int sLeft, sTop, sWidth, sHeight;
    };
    const Tile tiles[] = {
        {"img_menu_1", 3120, 2640, "Cadastros", "img_menu_1b", 3000, 4680, 2310, 525},
        {"img_menu_3", 10680, 2640, "Atendimento", "img_menu_3b", 10800, 4680, 1785, 495},
        {"img_menu_4", 3000, 6480, "Financeiro", "img_menu_4b", 2880, 8520, 2325, 510},
        {"img_menu_6", 10560, 6480, "Operacional", "img_menu_6b", 10320, 8520, 2520, 510},
    };
    for (const Tile& t : tiles) {
        QPushButton* button = b.button(t.name, t.text, t.left, t.top, 1950, 1950);
        button->setStyleSheet(tile);
        button->setCursor(Qt::PointingHandCursor);
        picture(b, t.second, t.sLeft, t.sTop, t.sWidth, t.sHeight, t.text, caption);
    }
    QLabel* video = picture(b, "Image10", -120, 4320, 765, 1485, "Vídeo\nAulas",
                            "background: #0b3d6b; color: white; font: bold 8pt 'Arial';");
    video->setToolTip("Vídeo Aulas");
    video->setCursor(Qt::PointingHandCursor);
    QLabel* site = picture(b, "Image17", -120, 5880, 720, 1380, "Site",
                           "background: #1f7a8c; color: white; font: bold 8pt 'Arial';");
    site->setCursor(Qt::PointingHandCursor);
    footerBand_ = picture(b, "Image2", 0, 9800, 15645, 705, QString(), "background: #0b3d6b;");

    // The rights list: one row per granted label (column 0) with its mark (column 1); never shown.
    rightsGrid_ = b.grid("Grid1", {QString(), QString()}, 6600, 5880, 735, 735);
    rightsGrid_->setFocusPolicy(Qt::NoFocus);
    rightsGrid_->hide();

    buildMenus();
    buildPictureButtons();
    setTabOrder(passwordBox_, loginButton_);
    passwordBox_->setFocus();
    hotKeys_ = new HotKeyFilter(this, [this](int key) { hotKey(key); });
    qApp->installEventFilter(hotKeys_);
}

void MainWindow::buildPictureButtons() {
    for (const PictureButton& entry : kPictureButtons) {
        auto* button = findChild<QPushButton*>(entry.name);
        // Only the password box and "Logar" take the focus, so a picture button never logs in.
        button->setFocusPolicy(Qt::NoFocus);
        button->setMouseTracking(true);
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this,
                [entry] { openEntry(entry.label, entry.window); });
    }
    for (const char* name : {"Image10", "Image17"})
        findChild<QLabel*>(name)->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QString name = watched->objectName();
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (name == "Image10")
            navigation::openLink(Settings::kLinkVideoLessons);
        else if (name == "Image17")
            navigation::openLink(Settings::kLinkSite);
        return false;
    }
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        for (const PictureButton& entry : kPictureButtons) {
            if (name != entry.name) continue;
            // Once the mouse has passed over a button it keeps the picture; a missing or
            // unreadable picture leaves the button as it was.
            const QPixmap picture(ProgramFolder::file(entry.mouseOverPicture));
            if (picture.isNull()) break;
            auto* button = static_cast<QPushButton*>(watched);
            button->setText(QString());
            button->setIcon(QIcon(picture));
            button->setIconSize(button->size());
            button->setProperty("picture", QString(entry.mouseOverPicture));
            button->update();
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::hotKey(int key) {
    switch (key) {
        case Qt::Key_F1:
            navigation::openModeless(navigation::kRegistersMenu);
            break;
        case Qt::Key_F2:
            navigation::openModeless(navigation::kServiceMenu);
            break;
        case Qt::Key_F3:
            navigation::openModeless(navigation::kFinanceMenu);
            break;
        case Qt::Key_F4:
            navigation::openGuarded(permission::kOperational, navigation::kOperationalMenu);
            break;
        default:
            break;
    }
}

void MainWindow::login() {
    rightsGrid_->setRowCount(0);
    operatorNameLabel_->clear();
    Session::current().setOperatorName(QString(""));
    Session::current().setGrantedLabels({});
    LoginResult result;
    bool read = false;
    const QString operators = ProgramFolder::file(OperatorStore::kFile);
    // A repair that kept no operator is met as a new operators' file: its first operator is set
    // up, with the password asked for then, and logged in.
    bool operatorsLost = false;
    bool firstPasswordGiven = true;
    QString password = passwordBox_->text();
    try {
        // A damaged operators' file is offered for repair, as at the start, and read again.
        // The file is checked as the start checks every data file: an empty file, or one that
        // lacks its table, is damaged; another program's file is no data file.
        DamagedFileOffer offer(ProgramFolder::path());
        offer.setRepairedNote([&](const QString& file) {
            if (file.compare(QLatin1String(OperatorStore::kFile), Qt::CaseInsensitive) != 0 ||
                !FirstOperator::lacking(operators))
                return QString();
            operatorsLost = true;
            return FirstOperator::repairedNote();
        });
        read = offer.run([&] {
            DataFileCheck::check(operators);
            if (operatorsLost) {
                operatorsLost = false;
                const QString first = askPassword(FirstOperator::passwordPrompt());
                if (first.isEmpty()) {
                    firstPasswordGiven = false;
                    return;
                }
                FirstOperator::setUp(ProgramFolder::path(), first);
                password = first;
            }
            result = OperatorLogin::check(password);
        });
    } catch (const DbError& e) {
        // The check's failures name the file in the operator's words; the engine's are not shown.
        showMessage(e.file().isEmpty() || e.isBusy()
                        ? DataFileCheck::unreadableText(OperatorStore::kFile, e.kind())
                        : e.description(),
                    QString(), Dialogs::Icon::Critical);
    }
    if (read && !firstPasswordGiven) {
        showMessage(FirstOperator::stopText(), QString(), Dialogs::Icon::Critical);
        read = false;
    }
    if (!read) {
        // Without the operators' file nobody can work: the program ends, as the start-up does.
        Desktop::current().quit();
        return;
    }
    operatorNameLabel_->setText(result.name);
    operatorNameLabel_->adjustSize();
    Session::current().setOperatorName(result.name);
    for (const OperatorRight& right : result.granted) {
        const int row = rightsGrid_->rowCount();
        rightsGrid_->insertRow(row);
        rightsGrid_->setItem(row, 0, new QTableWidgetItem(right.label));
        rightsGrid_->setItem(row, 1, new QTableWidgetItem(right.mark));
    }
    Session::current().setGrantedLabels(grantedLabels());
    if (!result.found()) showMessage("Senha não cadastrada.");
}

QStringList MainWindow::grantedLabels() const {
    QStringList labels;
    for (int row = 0; row < rightsGrid_->rowCount(); ++row)
        if (const QTableWidgetItem* item = rightsGrid_->item(row, 0)) labels << item->text();
    return labels;
}

void MainWindow::buildMenus() {
    namespace p = permission;
    namespace n = navigation;
    struct Item {
        const char* caption;
        const char* label;  // nullptr: no guard
        const char* window;
    };
    QMenuBar* bar = menuBar();
    auto addMenu = [this, bar](const QString& caption, const QList<Item>& items) {
        QMenu* menu = bar->addMenu(caption);
        menu->setObjectName(caption.section(' ', 0, 0));
        for (const Item& item : items) {
            QAction* action = menu->addAction(item.caption);
            action->setObjectName(item.caption);
            connect(action, &QAction::triggered, this,
                    [item] { openEntry(item.label, item.window); });
        }
        return menu;
    };
    // "Tabelas" and "Convênios" are crossed against their labels.
    addMenu("Cadastros    |", {{"Funcionários", p::kOperators, n::kOperators},
                               {"Mensalistas", p::kMonthlyCustomers, n::kMonthlyCustomers},
                               {"Tabelas", p::kPriceTables, n::kPriceTables},
                               {"Convênios", p::kAgreements, n::kAgreements},
                               {"Fornecedores", p::kSuppliers, n::kSuppliers}});
    // Menus without items act themselves when clicked: they are plain actions of the bar.
    QAction* entry = bar->addAction("Entrada    |");
    entry->setObjectName("Entrada");
    connect(entry, &QAction::triggered, this,
            [] { navigation::openModeless(navigation::kEntryOnly); });
    addMenu("Acesso     |", {{"Entrada e Saída", p::kGate, n::kGate},
                             {"Lava Car", p::kCarWash, n::kCarWashOrders}});
    addMenu("Financeiro  |", {{"Recibo", p::kReceipt, n::kReceipt},
                              {"Caixa", p::kCashBook, n::kCashBook},
                              {"Movimento do dia", p::kDayMovement, n::kDayMovement},
                              {"Contas a pagar", p::kBills, n::kBills},
                              {"Vencimento mensalistas", p::kDueDates, n::kDueDates}});
    QAction* operational = bar->addAction("Operacional   |");
    operational->setObjectName("Operacional");
    connect(operational, &QAction::triggered, this, [] {
        navigation::openGuarded(permission::kOperational, navigation::kOperationalMenu);
    });
    QAction* exit = bar->addAction("Saída    |");
    exit->setObjectName("Saida");
    connect(exit, &QAction::triggered, this, [] { Desktop::current().quit(); });
}

QAction* MainWindow::menuAction(const QString& menu, const QString& item) const {
    for (QAction* action : menuBar()->actions()) {
        if (action->text() != menu) continue;
        if (item.isEmpty()) return action;
        if (!action->menu()) return nullptr;
        for (QAction* sub : action->menu()->actions())
            if (sub->text() == item) return sub;
    }
    return nullptr;
}

void MainWindow::load() {
    CenterForm(this);
    setWindowTitle("Software Zelvora");
    // A missing or broken company file is reported by the caller, which then ends the program.
    const CompanyRecord company = CompanyRecord::read();
    const CompanyHeader header{company.name, Session::phoneLine(company.phone), company.cnpj,
                               company.address};
    Session::current().setCompany(header);
    companyNameLabel_->setText(header.name);
    companyPhoneLabel_->setText(header.phoneLine);
    companyAddressLabel_->setText(header.address);
    companyCnpjLabel_->setText(header.cnpj);
}

MainWindow* MainWindow::instance() {
    return WindowRegistry::instance().find<MainWindow>(kName);
}

QString MainWindow::companyName() const {
    return companyNameLabel_->text();
}
QString MainWindow::companyPhoneLine() const {
    return companyPhoneLabel_->text();
}
QString MainWindow::companyCnpj() const {
    return companyCnpjLabel_->text();
}
QString MainWindow::companyAddress() const {
    return companyAddressLabel_->text();
}
QString MainWindow::operatorName() const {
    return operatorNameLabel_->text();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Both banners span the window; the bottom one sits 1340 twips above the outer bottom edge.
    const int width = frameGeometry().width();
    headerBand_->setGeometry(headerBand_->x(), headerBand_->y(), width, headerBand_->height());
    // The client area starts below the menu bar, so its coordinates are the window's inner ones.
    const int top = frameGeometry().height() - twips::px(1340);
    footerBand_->setGeometry(footerBand_->x(), top, width, footerBand_->height());
}

MainWindow::~MainWindow() {
    // The password box loses its focus while it is destroyed: that is no login.
    endFieldWork(this);
    // The session's operator, rights and header are the main window's: they end with it.
    Session::current().setOperatorName(QString(""));
    Session::current().setGrantedLabels({});
    Session::current().clearCompany();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Ending the program runs no box's leave work (no login of a password half typed).
    endFieldWork(this);
    event->accept();
    Desktop::current().quit();
}

}  // namespace zelvora
