#include "shell/common/FormBuilder.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>

#include "shell/common/FieldBehaviour.h"

namespace zelvora {

namespace {

// Typed and pasted text never brings a control character (an escape, a form feed, a line break)
// into a one-line box: such text is refused whole, so nothing of it reaches a file or a printer.
class NoControlCharacters : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        for (const QChar c : input)
            if (c.category() == QChar::Other_Control) return Invalid;
        return Acceptable;
    }
};

// Whether a button's caption names its window's own closing command: "Volta" in any letter case,
// with its shortcut mark or after its function key ("&Volta", "VOLTA", "F5 - VOLTA").
bool namesClosingCommand(QString caption) {
    caption.remove('&');
    if (const int key = caption.indexOf(" - "); key >= 0) caption = caption.mid(key + 3);
    return caption.trimmed().compare("Volta", Qt::CaseInsensitive) == 0;
}

}  // namespace

void FormBuilder::refuseControlCharacters(QLineEdit* box) {
    if (!box || box->validator()) return;
    auto* check = new NoControlCharacters(box);
    check->setObjectName(kPlainTextCheck);
    box->setValidator(check);
}

FormBuilder::FormBuilder(QWidget* form, int width, int height, const QString& caption)
    : form_(form), width_(width), height_(height) {
    form->setWindowTitle(caption);
    if (auto* main = qobject_cast<QMainWindow*>(form)) {
        client_ = new QWidget(main);
        main->setCentralWidget(client_);
    } else {
        auto* layout = new QVBoxLayout(form);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        client_ = new QWidget(form);
        layout->addWidget(client_);
    }
    client_->setObjectName("client");
    client_->setFixedSize(twips::px(width), twips::px(height));
    form->adjustSize();
}

QMenuBar* FormBuilder::menuBar() {
    if (menuBar_) return menuBar_;
    if (auto* main = qobject_cast<QMainWindow*>(form_)) {
        menuBar_ = main->menuBar();
    } else {
        menuBar_ = new QMenuBar(form_);
        static_cast<QVBoxLayout*>(form_->layout())->setMenuBar(menuBar_);
    }
    form_->adjustSize();
    return menuBar_;
}

void FormBuilder::place(QWidget* widget, const QString& name, int left, int top, int width,
                        int height) {
    widget->setObjectName(name);
    widget->setGeometry(twips::rect(left, top, width, height));
    // In a multi-line box Enter starts a new line; Tab moves on as in every other box.
    if (auto* text = qobject_cast<QTextEdit*>(widget)) text->setTabChangesFocus(true);
}

QLabel* FormBuilder::label(const QString& name, const QString& text, int left, int top, int width,
                           int height, QWidget* parent) {
    auto* label = add<QLabel>(name, left, top, width, height, parent);
    label->setText(text);
    return label;
}

QLabel* FormBuilder::caption(const QString& box, const QString& text, int left, int top, int width,
                             int height, QWidget* parent) {
    return label("lbl" + box, text, left, top, width, height, parent);
}

QLabel* FormBuilder::smallCaption(const QString& box, const QString& text, int left, int top,
                                  int width, int height, QWidget* parent) {
    QLabel* small = caption(box, text, left, top, width, height, parent);
    setFont(small, "Arial", 6.75);
    return small;
}

QLineEdit* FormBuilder::lineEdit(const QString& name, int left, int top, int width, int height,
                                 QWidget* parent) {
    auto* edit = add<QLineEdit>(name, left, top, width, height, parent);
    refuseControlCharacters(edit);
    return edit;
}

QString FormBuilder::inputMask(const QString& mask) {
    QString result;
    for (QChar c : mask) {
        if (c == '#')
            result += '9';
        else if (QString("9A<>!\\Na0Xx_HhBb[]{}").contains(c))
            result += QString("\\") + c;
        else
            result += c;
    }
    // A blank stands for each position not typed yet.
    return result + "; ";
}

QLineEdit* FormBuilder::maskedEdit(const QString& name, const QString& mask, int left, int top,
                                   int width, int height, QWidget* parent) {
    auto* edit = lineEdit(name, left, top, width, height, parent);
    edit->setInputMask(inputMask(mask));
    return edit;
}

QPushButton* FormBuilder::button(const QString& name, const QString& caption, int left, int top,
                                 int width, int height, QWidget* parent) {
    auto* button = add<QPushButton>(name, left, top, width, height, parent);
    button->setText(caption);
    if (namesClosingCommand(caption)) markClosingCommand(button);
    return button;
}

QPushButton* FormBuilder::pictureButton(const QString& name, int left, int top, int size,
                                        const QString& tip, ButtonPicture shown,
                                        std::function<void()> handler, QWidget* parent) {
    QPushButton* picture = button(name, QString(), left, top, size, size, parent);
    picture->setToolTip(tip);
    ButtonPictures::show(picture, shown);
    QObject::connect(picture, &QPushButton::clicked, form_,
                     [handler = std::move(handler)] { handler(); });
    return picture;
}

QComboBox* FormBuilder::combo(const QString& name, int left, int top, int width, int height,
                              bool editable, QWidget* parent) {
    auto* combo = add<QComboBox>(name, left, top, width, height, parent);
    combo->setEditable(editable);
    if (editable) {
        combo->setInsertPolicy(QComboBox::NoInsert);
        // Qt's own completer would turn "ANA" into a longer item of the list when the box is left;
        // the only completion is AutoCompleteCombo's, which shows what it adds as selected text.
        combo->setCompleter(nullptr);
        refuseControlCharacters(combo->lineEdit());
    }
    return combo;
}

QTableWidget* FormBuilder::grid(const QString& name, const QStringList& headers, int left, int top,
                                int width, int height, QWidget* parent) {
    auto* grid = add<QTableWidget>(name, left, top, width, height, parent);
    grid->setColumnCount(int(headers.size()));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setVisible(false);
    // A heading shows its text; its blanks only widen the column, on the left of it.
    const QFontMetrics metrics(grid->font());
    for (int i = 0; i < headers.size(); ++i) {
        auto* header = new QTableWidgetItem(headers[i].trimmed());
        if (headers[i] != headers[i].trimmed())
            header->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        grid->setHorizontalHeaderItem(i, header);
        grid->setColumnWidth(
            i, metrics.horizontalAdvance(headers[i]) + metrics.horizontalAdvance(' '));
    }
    fitHeadings(grid);
    return grid;
}

QFrame* FormBuilder::frame(const QString& name, int left, int top, int width, int height,
                           QWidget* parent) {
    return add<QFrame>(name, left, top, width, height, parent);
}

QTabWidget* FormBuilder::tabControl(const QString& name, int left, int top, int width, int height,
                                    const QList<std::pair<QString, QString>>& pages,
                                    QWidget* parent) {
    auto* tabs = add<QTabWidget>(name, left, top, width, height, parent);
    for (const auto& [pageName, caption] : pages) {
        auto* page = new QWidget;
        page->setObjectName(pageName);
        tabs->addTab(page, caption);
    }
    return tabs;
}

void FormBuilder::setFont(QWidget* widget, const QString& family, double points, bool bold) {
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    widget->setFont(font);
}

QList<FormBuilder::GridColumn> FormBuilder::gridColumns(const QString& format) {
    QList<GridColumn> columns;
    if (format.isEmpty()) return columns;
    for (QString text : format.split('|')) {
        GridColumn column;
        if (!text.isEmpty() && QString("<^>").contains(text[0])) {
            const QChar mark = text[0];
            text.remove(0, 1);
            column.alignment = (mark == '<'   ? Qt::AlignLeft
                                : mark == '^' ? Qt::AlignHCenter
                                              : Qt::AlignRight) |
                               Qt::AlignVCenter;
        }
        column.caption = text.trimmed();
        column.measure = text;
        columns << column;
    }
    return columns;
}

QTableWidget* FormBuilder::formattedGrid(const QString& name, const QString& format, int left,
                                         int top, int width, int height, QWidget* parent) {
    QTableWidget* table = grid(name, {}, left, top, width, height, parent);
    applyGridFormat(table, format);
    return table;
}

void FormBuilder::applyGridFormat(QTableWidget* grid, const QString& format) {
    const QList<GridColumn> columns = gridColumns(format);
    grid->setColumnCount(int(columns.size()));
    const QFontMetrics metrics(grid->font());
    const int padding = metrics.horizontalAdvance(' ');
    for (int i = 0; i < columns.size(); ++i) {
        auto* header = new QTableWidgetItem(columns[i].caption);
        header->setTextAlignment(columns[i].alignment);
        grid->setHorizontalHeaderItem(i, header);
        grid->setColumnWidth(i, metrics.horizontalAdvance(columns[i].measure) + padding);
    }
    fitHeadings(grid);

    // The blanks widen the columns only as far as the grid is wide: columns that would run past
    // its right edge each give up the same share of what they hold beyond their heading.
    const int available = grid->width() - 2 * grid->frameWidth() -
                          grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    QHeaderView* header = grid->horizontalHeader();
    int total = 0;
    int spare = 0;
    for (int i = 0; i < columns.size(); ++i) {
        total += grid->columnWidth(i);
        spare += grid->columnWidth(i) - header->sectionSizeHint(i);
    }
    if (total <= available || spare <= 0) return;
    const double kept = std::max(0.0, 1.0 - double(total - available) / spare);
    for (int i = 0; i < columns.size(); ++i) {
        const int need = header->sectionSizeHint(i);
        grid->setColumnWidth(i, need + int((grid->columnWidth(i) - need) * kept));
    }
}

void FormBuilder::setColumnWidths(QTableWidget* grid, const QList<int>& widths) {
    for (int i = 0; i < widths.size() && i < grid->columnCount(); ++i)
        grid->setColumnWidth(i, twips::px(widths[i]));
    fitHeadings(grid);
}

void FormBuilder::fitHeadings(QTableView* grid) {
    QHeaderView* header = grid->horizontalHeader();
    for (int i = 0; i < header->count(); ++i)
        grid->setColumnWidth(i, std::max(grid->columnWidth(i), header->sectionSizeHint(i)));
}

QListWidget* FormBuilder::listBox(const QString& name, int left, int top, int width, int height,
                                  QWidget* parent) {
    auto* list = add<QListWidget>(name, left, top, width, height, parent);
    // A line wider than the box scrolls sideways a few characters a step, so no part of it is
    // skipped (the list would otherwise step by its widest line).
    list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->horizontalScrollBar()->setSingleStep(list->fontMetrics().horizontalAdvance("MMM"));
    list->setTextElideMode(Qt::ElideNone);
    return list;
}

}  // namespace zelvora
