#include "shell/common/FormBuilder.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>

#include "shell/common/FieldBehaviour.h"
#include "shell/common/TextFit.h"

namespace zelvora {

namespace {

// The characters a combo's size hint is made for, whatever its items.
constexpr int kComboContentsLength = 4;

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

// Keeps every column of a list as wide as the widest text it shows. Each fill (rows inserted,
// cells written, the list read again) widens a column to what its new cells need, never below the
// width the window gave it (its designed width, its heading included); an emptied list is back at
// its designed widths, so the next fill starts from them.
class ColumnFit : public QObject {
  public:
    explicit ColumnFit(QTableView* grid)
        : QObject(grid), grid_(grid), header_(grid->horizontalHeader()) {}

    // The grid's present widths become its designed widths; the fit follows the grid's model.
    void design() {
        designed_.clear();
        for (int c = 0; c < grid_->horizontalHeader()->count(); ++c)
            designed_ << grid_->columnWidth(c);
        follow(grid_->model());
        if (model_) widen(0, model_->rowCount() - 1, 0, model_->columnCount() - 1);
    }

  private:
    void follow(QAbstractItemModel* model) {
        if (model == model_) return;
        for (const QMetaObject::Connection& c : connections_) disconnect(c);
        connections_.clear();
        model_ = model;
        if (!model) return;
        connections_ << connect(model, &QAbstractItemModel::rowsInserted, this,
                                [this](const QModelIndex& parent, int first, int last) {
                                    if (!parent.isValid())
                                        widen(first, last, 0, model_->columnCount() - 1);
                                });
        connections_ << connect(
            model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                if (from.parent().isValid()) return;
                if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole) &&
                    !roles.contains(Qt::EditRole) && !roles.contains(Qt::FontRole))
                    return;  // a colour, such as the stripes
                widen(from.row(), to.row(), from.column(), to.column());
            });
        connections_ << connect(model, &QAbstractItemModel::rowsRemoved, this, [this] {
            if (model_->rowCount() == 0) restore();
        });
        connections_ << connect(model, &QAbstractItemModel::modelReset, this, [this] {
            restore();
            widen(0, model_->rowCount() - 1, 0, model_->columnCount() - 1);
        });
    }

    // The measures in the grid's font, made again when the font changes.
    void prepare() {
        if (prepared_ && grid_->font() == option_.font) return;
        option_ = QStyleOptionViewItem();
        option_.initFrom(grid_->viewport());
        option_.font = grid_->font();
        option_.fontMetrics = QFontMetrics(option_.font);
        option_.widget = grid_;
        option_.textElideMode = grid_->textElideMode();
        option_.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        line_ = grid_->showGrid() ? 1 : 0;
        needs_.clear();
        prepared_ = true;
    }

    // The width a column needs to show a cell's text whole, as the grid's delegate lays the cell
    // out (the cell's font, the style's margins), and the grid line. A text in the grid's own
    // font is measured once per fill of the grid (a long list repeats its dates and names).
    int need(const QModelIndex& index) {
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.isEmpty()) return 0;
        const bool plain =
            !index.data(Qt::FontRole).isValid() && !index.data(Qt::DecorationRole).isValid();
        if (plain) {
            const auto known = needs_.constFind(text);
            if (known != needs_.cend()) return *known;
        }
        const int width =
            grid_->itemDelegateForIndex(index)->sizeHint(option_, index).width() + line_;
        if (plain) {
            if (needs_.size() >= kKeptNeeds) needs_.clear();
            needs_.insert(text, width);
        }
        return width;
    }

    void widen(int firstRow, int lastRow, int firstColumn, int lastColumn) {
        if (!header_ || !model_ || firstRow > lastRow) return;
        prepare();
        for (int c = std::max(0, firstColumn); c <= lastColumn; ++c) {
            if (grid_->isColumnHidden(c)) continue;
            int width = grid_->columnWidth(c);
            for (int r = firstRow; r <= lastRow; ++r)
                width = std::max(width, need(model_->index(r, c)));
            if (width > grid_->columnWidth(c)) grid_->setColumnWidth(c, width);
        }
    }

    void restore() {
        if (!header_) return;  // the grid is being torn down
        needs_.clear();
        QHeaderView* header = header_;
        for (int c = 0; c < header->count(); ++c) {
            const int designed = c < designed_.size() ? designed_[c] : grid_->columnWidth(c);
            if (!grid_->isColumnHidden(c))
                grid_->setColumnWidth(c, std::max(designed, header->sectionSizeHint(c)));
        }
    }

    QTableView* grid_;
    QPointer<QHeaderView> header_;
    QPointer<QAbstractItemModel> model_;
    QList<int> designed_;
    QList<QMetaObject::Connection> connections_;
    bool prepared_ = false;
    QStyleOptionViewItem option_;
    int line_ = 0;
    static constexpr int kKeptNeeds = 4096;
    QHash<QString, int> needs_;  // what texts in the grid's font need, as measured
};

// Whether a button's caption names its window's own closing command: "Volta" in any letter case,
// with its shortcut mark or after its function key ("&Volta", "VOLTA", "F5 - VOLTA").
bool namesClosingCommand(QString caption) {
    caption.remove('&');
    if (const int key = caption.indexOf(" - "); key >= 0) caption = caption.mid(key + 3);
    return caption.trimmed().compare("Volta", Qt::CaseInsensitive) == 0;
}

// A page of a tab control. When the page holding the focus is hidden for another, Qt moves the
// focus on through the window's focus order, which may switch the tab control to a third page
// while it is still switching, and leave its strip highlighting a page that is not shown. The
// focus goes to the tab control instead, as a click on a tab gives it.
class TabPage : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    bool focusNextPrevChild(bool next) override {
        if (isVisible()) return QWidget::focusNextPrevChild(next);
        for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
            if (auto* tabs = qobject_cast<QTabWidget*>(w); tabs && tabs->isVisible()) {
                tabs->setFocus(Qt::OtherFocusReason);
                return true;
            }
        }
        return QWidget::focusNextPrevChild(next);
    }
};

// A combo whose drop-down list shows every item whole, whatever the width of the box: the list is
// as wide as its longest item needs, within the width of the screen it opens on, where Qt places
// it; an item wider than that wraps at its blanks onto more lines. A long model or name shows
// whole in the list while the box keeps the width the window gave it (the box scrolls its text).
class ListCombo : public QComboBox {
  public:
    using QComboBox::QComboBox;

    void showPopup() override {
        auto* list = qobject_cast<QListView*>(view());
        QWidget* popup = list ? list->parentWidget() : nullptr;
        if (!list || !popup) return QComboBox::showPopup();
        // What the popup adds about its list (its frame and margins), as its layout sets it.
        constexpr int kProbe = 200;
        list->setMinimumWidth(kProbe);
        list->setMaximumWidth(QWIDGETSIZE_MAX);
        if (QLayout* layout = popup->layout()) layout->activate();
        const int around = std::max(0, popup->minimumWidth() - kProbe);
        int bar = 0;
        if (count() > maxVisibleItems())
            bar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
        const int frame = 2 * list->frameWidth();
        list->setWordWrap(false);
        const int longest = list->sizeHintForColumn(modelColumn());
        const QRect screen = this->screen()->availableGeometry();
        const int needed = std::max(0, std::min(longest + frame + bar, screen.width() - around));
        const bool wraps = needed < longest + frame + bar;
        list->setWordWrap(wraps);
        list->setTextElideMode(wraps ? Qt::ElideNone : Qt::ElideRight);
        list->setMinimumWidth(needed);
        list->setMaximumWidth(wraps ? needed : QWIDGETSIZE_MAX);
        if (wraps) {
            // The list lays its items out at the width it opens with, each as tall as its
            // wrapped text, so that Qt makes the list as tall as they need.
            list->setUniformItemSizes(false);
            list->setResizeMode(QListView::Adjust);
            popup->resize(needed + around, popup->height());
            if (QLayout* layout = popup->layout()) layout->activate();
            list->resize(needed, list->height());
            list->doItemsLayout();
        }
        QComboBox::showPopup();
    }
};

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
    TextFit::watch(client_);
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
    // Every text on the window shows whole, however its control's designed width.
    TextFit::watch(widget->parentWidget());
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

QList<QPushButton*> FormBuilder::recordToolbar(std::function<void()> save,
                                               std::function<void()> clear,
                                               std::function<void()> remove,
                                               std::function<void()> back) {
    const QList<QPushButton*> toolbar = {
        pictureButton("Command16", 60, 60, 735, "Grava", ButtonPicture::Save, std::move(save)),
        pictureButton("Command8", 855, 60, 735, "Novo", ButtonPicture::New, std::move(clear)),
        pictureButton("Command11", 1650, 60, 735, "Exclui", ButtonPicture::Delete,
                      std::move(remove)),
        pictureButton("Command7", 2445, 60, 735, "Volta", ButtonPicture::Back, std::move(back)),
    };
    for (QPushButton* button : toolbar) button->setFocusPolicy(Qt::ClickFocus);
    return toolbar;
}

QComboBox* FormBuilder::combo(const QString& name, int left, int top, int width, int height,
                              bool editable, QWidget* parent) {
    QComboBox* combo = new ListCombo(parent ? parent : client_);
    place(combo, name, left, top, width, height);
    // The box takes its width from the window, never from its items (TextFit widens it only for
    // the program's own choices), so that no window grows with the data it lists.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(kComboContentsLength);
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
        auto* page = new TabPage;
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
    ColumnFit* fit = nullptr;
    for (QObject* child : grid->children())
        if (!fit) fit = dynamic_cast<ColumnFit*>(child);
    if (!fit) fit = new ColumnFit(grid);
    fit->design();
}

QListWidget* FormBuilder::listBox(const QString& name, int left, int top, int width, int height,
                                  QWidget* parent) {
    auto* list = add<QListWidget>(name, left, top, width, height, parent);
    // A line wider than the box wraps at its blanks and shows whole within the box's width.
    list->setWordWrap(true);
    list->setResizeMode(QListView::Adjust);
    // A word wider than the box scrolls sideways a few characters a step, so no part of it is
    // skipped (the list would otherwise step by its widest line).
    list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->horizontalScrollBar()->setSingleStep(list->fontMetrics().horizontalAdvance("MMM"));
    list->setTextElideMode(Qt::ElideNone);
    return list;
}

}  // namespace zelvora
