#include "shell/common/TextFit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QVariant>
#include <algorithm>
#include <cstdlib>

#include "shell/common/ButtonPictures.h"
#include "shell/common/DataLabel.h"

namespace zelvora {

namespace {

constexpr const char* kWidestProperty = "zelvoraWidestText";
constexpr const char* kChoicesProperty = "zelvoraChoices";
constexpr const char* kWatcherName = "textFit";
// The room a one-line box keeps on each side of its text (Qt's own), and one pixel for the cursor.
constexpr int kBoxTextMargin = 2;
constexpr int kCursor = 1;
// Boxes whose length allows more characters than this hold free text, which scrolls.
constexpr int kLongestCountedBox = 16;
// The room left between a label's text and a control moved clear of it.
constexpr int kClearance = 4;
// How far, in pixels, a caption may stand from the control it names.
constexpr int kCaptionSlack = 3;

// The text a masked box shows when every position is filled: each position as a wide digit or
// capital, each literal as itself.
QString filledMask(const QString& inputMask) {
    QString mask = inputMask;
    if (const int blank = int(mask.lastIndexOf(';')); blank >= 0) mask.truncate(blank);
    QString shown;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == '\\' && i + 1 < mask.size()) {
            shown += mask[++i];
        } else if (QStringLiteral("90#Dd").contains(c)) {
            shown += '0';
        } else if (QStringLiteral("AaNnXxHhBb").contains(c)) {
            shown += 'W';
        } else if (QStringLiteral("<>!{}[]").contains(c)) {
            continue;  // case and grouping marks take no room
        } else {
            shown += c;
        }
    }
    return shown;
}

QStringList lines(const QString& text) {
    QStringList result;
    for (const QString& line : text.split('\n'))
        if (!line.isEmpty()) result << line;
    return result;
}

QString plainLabelText(const QLabel* label) {
    if (label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
        return QTextDocumentFragment::fromHtml(label->text()).toPlainText();
    return label->text();
}

QString buttonCaption(QString text) {
    text.replace("&&", "\x01");
    text.remove('&');
    text.replace("\x01", "&");
    return text;
}

Qt::Alignment horizontalAlignment(const QWidget* control) {
    if (auto* label = qobject_cast<const QLabel*>(control))
        return QStyle::visualAlignment(label->layoutDirection(), label->alignment()) &
               Qt::AlignHorizontal_Mask;
    if (auto* box = qobject_cast<const QLineEdit*>(control))
        return QStyle::visualAlignment(box->layoutDirection(), box->alignment()) &
               Qt::AlignHorizontal_Mask;
    if (qobject_cast<const QPushButton*>(control)) return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

// The part of a control, in its own coordinates, where its text is laid out.
QRect roomRect(const QWidget* control) {
    QStyle* style = control->style();
    if (auto* label = qobject_cast<const QLabel*>(control)) {
        QRect r = label->contentsRect();
        const int margin = label->margin();
        r.adjust(margin, margin, -margin, -margin);
        int indent = label->indent();
        if (indent < 0 && label->frameWidth() > 0)
            indent = label->fontMetrics().horizontalAdvance('x') / 2;
        if (indent > 0) {
            const Qt::Alignment align = horizontalAlignment(label);
            if (align & Qt::AlignLeft) r.setLeft(r.left() + indent);
            if (align & Qt::AlignRight) r.setRight(r.right() - indent);
        }
        return r;
    }
    if (auto* box = qobject_cast<const QLineEdit*>(control)) {
        QStyleOptionFrame option;
        option.initFrom(box);
        option.rect = box->rect();
        option.lineWidth =
            box->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
        option.midLineWidth = 0;
        option.state |= QStyle::State_Sunken;
        if (box->isReadOnly()) option.state |= QStyle::State_ReadOnly;
        option.features = QStyleOptionFrame::None;
        QRect r = style->subElementRect(QStyle::SE_LineEditContents, &option, box);
        r = r.marginsRemoved(box->textMargins());
        return r.adjusted(kBoxTextMargin, 0, -kBoxTextMargin - kCursor, 0);
    }
    if (auto* combo = qobject_cast<const QComboBox*>(control)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        option.currentText = combo->currentText();
        option.iconSize = combo->iconSize();
        option.subControls = QStyle::SC_All;
        QRect r = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                        combo);
        return r.adjusted(kBoxTextMargin, 0, -kBoxTextMargin - kCursor, 0);
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<const QCheckBox*>(button)) contents = QStyle::SE_CheckBoxContents;
        if (qobject_cast<const QRadioButton*>(button)) contents = QStyle::SE_RadioButtonContents;
        if (auto* push = qobject_cast<const QPushButton*>(button))
            if (push->isFlat()) option.features |= QStyleOptionButton::Flat;
        if (const QRect caption = ButtonPictures::captionBox(button); caption.isValid())
            return caption;
        QRect r = style->subElementRect(contents, &option, button);
        if (contents == QStyle::SE_PushButtonContents && !button->icon().isNull())
            r.setLeft(r.left() + button->iconSize().width() + 4);
        return r;
    }
    return control->contentsRect();
}

int widestOf(const QWidget* control, const QStringList& texts) {
    const QFontMetrics metrics = control->fontMetrics();
    int width = 0;
    for (const QString& text : texts) width = std::max(width, metrics.horizontalAdvance(text));
    return width;
}

int textWidth(const QWidget* control) {
    return widestOf(control, TextFit::texts(control));
}

// What the control needs to show a text of the given width whole.
int neededWidth(const QWidget* control, int text) {
    if (text == 0) return 0;
    return control->width() - roomRect(control).width() + text;
}

// The part of its container a control hides: a box, a button, a list, a label with a picture or
// a background. A label on a clear background lets what lies under it show, as do an empty frame
// or a line.
QRect hiddenBy(const QWidget* widget) {
    if (auto* label = qobject_cast<const QLabel*>(widget)) {
        const QString style = label->styleSheet();
        const bool filled = label->autoFillBackground() || !label->pixmap().isNull() ||
                            (style.contains(QLatin1String("background")) &&
                             !style.contains(QLatin1String("transparent")));
        return filled ? label->geometry() : QRect();
    }
    if (qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
        qobject_cast<const QComboBox*>(widget) ||
        qobject_cast<const QAbstractScrollArea*>(widget) || qobject_cast<const QTabWidget*>(widget))
        return widget->geometry();
    return QRect();
}

QList<QWidget*> placed(QWidget* container) {
    QList<QWidget*> result;
    for (QObject* child : container->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !widget->isWindow() && !widget->isHidden()) result << widget;
    }
    return result;
}

void growContainer(QWidget* container, int width);

// The caption of a control: a label right above it, starting where it starts.
bool captions(const QWidget* label, const QRect& control) {
    if (!qobject_cast<const QLabel*>(label)) return false;
    const QRect place = label->geometry();
    return std::abs(place.left() - control.left()) <= kCaptionSlack &&
           place.bottom() < control.top() + kCaptionSlack &&
           place.bottom() >= control.top() - 2 * kCaptionSlack;
}

// Moves a control to the right, with its caption.
void shift(QWidget* control, int left) {
    const QRect before = control->geometry();
    const int dx = left - before.left();
    for (QWidget* sibling : placed(control->parentWidget()))
        if (sibling != control && captions(sibling, before))
            sibling->move(sibling->pos() + QPoint(dx, 0));
    control->move(left, before.top());
}

// Moves aside, to the right, each sibling that the control now covers and did not before, keeping
// the gap it had; those moved push their own neighbours in turn.
void pushAside(QWidget* moved, const QRect& before) {
    QWidget* container = moved->parentWidget();
    const QRect now = moved->geometry();
    for (QWidget* sibling : placed(container)) {
        if (sibling == moved) continue;
        const QRect place = sibling->geometry();
        if (!place.intersects(now) || place.intersects(before)) continue;
        if (place.contains(before)) continue;  // a frame the control sits on
        if (place.left() <= before.right()) continue;
        const int gap = place.left() - before.right() - 1;
        shift(sibling, now.right() + 1 + gap);
        pushAside(sibling, place);
    }
}

// The right edge of the controls placed on a container.
int rightEdge(QWidget* container) {
    int right = -1;
    for (QWidget* widget : placed(container)) right = std::max(right, widget->geometry().right());
    return right;
}

// Grows a container, and the window with it, by what its controls now reach past its right edge
// beyond what they reached before (a control the window places past its edge stays so).
void makeRoom(QWidget* container, int rightBefore) {
    const int overhang = std::max(0, rightBefore + 1 - container->width());
    const int needed = rightEdge(container) + 1 - overhang;
    if (needed > container->width()) growContainer(container, needed);
}

void growContainer(QWidget* container, int width) {
    const int excess = width - container->width();
    if (excess <= 0) return;
    QWidget* parent = container->parentWidget();
    if (!parent) return;
    if (auto* stack = qobject_cast<QStackedWidget*>(parent)) {
        // A tab page: the tab control grows.
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
            const QRect before = tabs->geometry();
            if (QWidget* holder = tabs->parentWidget()) {
                const int rightBefore = rightEdge(holder);
                tabs->resize(before.width() + excess, before.height());
                pushAside(tabs, before);
                makeRoom(holder, rightBefore);
            }
        }
        return;
    }
    if (container->objectName() == QLatin1String("client") && container->isWindow() == false &&
        (parent->isWindow())) {
        // The window's client area: the window grows with it.
        container->setFixedWidth(width);
        if (auto* main = qobject_cast<QMainWindow*>(parent)) {
            if (main->width() < width) main->resize(width, main->height());
        } else {
            parent->adjustSize();
        }
        return;
    }
    if (parent->layout()) return;  // laid out by Qt
    const QRect before = container->geometry();
    const int rightBefore = rightEdge(parent);
    container->resize(width, before.height());
    pushAside(container, before);
    makeRoom(parent, rightBefore);
}

// Widens a control to the width it needs, about its alignment, within its container when it can.
// A label keeps its text's place (centred or right-aligned about its designed box); a box, a
// button, or a label made for a wider value than it was drawn for grows to the right.
void widen(QWidget* control, int width, Qt::Alignment align) {
    const QRect before = control->geometry();
    QWidget* container = control->parentWidget();
    QRect anchored(before.left(), before.top(), width, before.height());
    QRect aligned = anchored;
    if (align & Qt::AlignRight) aligned.moveRight(before.right());
    if (align & Qt::AlignHCenter) aligned.moveLeft(before.center().x() - width / 2);
    if (aligned != anchored) {
        // A centred or right-aligned control keeps its place about its designed box, inside its
        // container, unless it would cover a neighbour on its left.
        // One that would leave its container keeps the margin it was drawn with on that side.
        if (aligned.right() >= container->width())
            aligned.moveRight(std::min(before.right(), container->width() - 1));
        if (aligned.left() < 0) aligned.moveLeft(std::max(before.left(), 0));
        bool covers = false;
        for (QWidget* sibling : placed(container)) {
            const QRect place = sibling->geometry();
            if (sibling != control && place.intersects(aligned) && !place.intersects(before) &&
                !place.contains(before))
                covers = true;
        }
        if (!covers) anchored = aligned;
    }
    control->setGeometry(anchored);
    pushAside(control, before);
}

// Moves clear of each label's text the controls drawn over it.
void uncover(QWidget* container) {
    const QList<QWidget*> controls = placed(container);
    for (int i = 0; i < controls.size(); ++i) {
        QWidget* control = controls[i];
        if (!qobject_cast<QLabel*>(control) || !TextFit::shows(control)) continue;
        const int width = textWidth(control);
        if (width == 0) continue;
        const QRect text = TextFit::textBox(control, width).translated(control->pos());
        for (int j = i + 1; j < controls.size(); ++j) {
            QWidget* above = controls[j];
            const QRect place = above->geometry();
            if (!hiddenBy(above).intersects(text) || place.contains(control->geometry())) continue;
            if (place.left() <= text.left()) continue;
            shift(above, text.right() + 1 + kClearance);
            pushAside(above, place);
        }
    }
}

class Watcher : public QObject {
  public:
    explicit Watcher(QWidget* container) : QObject(container), container_(container) {
        setObjectName(kWatcherName);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == container_ &&
            (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest))
            TextFit::fit(container_);
        return false;
    }

  private:
    QPointer<QWidget> container_;
};

bool fitting = false;

}  // namespace

void TextFit::watch(QWidget* container) {
    if (!container || container->findChild<Watcher*>(kWatcherName, Qt::FindDirectChildrenOnly))
        return;
    container->installEventFilter(new Watcher(container));
}

void TextFit::holds(QWidget* control, const QString& widest) {
    control->setProperty(kWidestProperty, widest);
    if (control->parentWidget() && control->parentWidget()->isVisible())
        fit(control->parentWidget());
}

void TextFit::addChoices(QComboBox* combo, const QStringList& choices) {
    QStringList offered = combo->property(kChoicesProperty).toStringList();
    for (const QString& choice : choices)
        if (!offered.contains(choice)) offered << choice;
    combo->setProperty(kChoicesProperty, offered);
    combo->addItems(choices);
    if (combo->parentWidget() && combo->parentWidget()->isVisible()) fit(combo->parentWidget());
}

bool TextFit::shows(const QWidget* control) {
    if (auto* label = qobject_cast<const QLabel*>(control))
        return !label->wordWrap() && label->pixmap().isNull();
    return qobject_cast<const QLineEdit*>(control) || qobject_cast<const QComboBox*>(control) ||
           qobject_cast<const QAbstractButton*>(control);
}

QStringList TextFit::texts(const QWidget* control) {
    QStringList result;
    if (!shows(control)) return result;
    const QString widest = control->property(kWidestProperty).toString();
    if (!widest.isEmpty()) result << widest;
    if (qobject_cast<const DataLabel*>(control)) {
        // A value read from the files never widens its label: it is cut inside it.
    } else if (auto* label = qobject_cast<const QLabel*>(control)) {
        result << lines(plainLabelText(label));
    } else if (auto* box = qobject_cast<const QLineEdit*>(control)) {
        if (box->echoMode() != QLineEdit::Normal) return result;
        if (!box->inputMask().isEmpty()) result << filledMask(box->inputMask());
        if (box->maxLength() <= kLongestCountedBox) result << QString(box->maxLength(), '0');
        if (box->isReadOnly()) result << box->text();
    } else if (auto* combo = qobject_cast<const QComboBox*>(control)) {
        result << combo->property(kChoicesProperty).toStringList();
    } else if (auto* button = qobject_cast<const QAbstractButton*>(control)) {
        result << lines(buttonCaption(button->text()));
    }
    result.removeAll(QString());
    return result;
}

int TextFit::room(const QWidget* control) {
    return roomRect(control).width();
}

QRect TextFit::textBox(const QWidget* control, int width) {
    const QRect room = roomRect(control);
    Qt::Alignment vertical = Qt::AlignVCenter;
    if (auto* label = qobject_cast<const QLabel*>(control))
        vertical = label->alignment() & Qt::AlignVertical_Mask;
    const QSize text(width, std::min(control->fontMetrics().height(), room.height()));
    return QStyle::alignedRect(control->layoutDirection(), horizontalAlignment(control) | vertical,
                               text, room);
}

void TextFit::fit(QWidget* container) {
    if (!container || fitting || container->layout()) return;
    fitting = true;
    container->ensurePolished();
    // A tab page is first shown before its tab control has given it its place: it takes it now.
    if (auto* stack = qobject_cast<QStackedWidget*>(container->parentWidget())) {
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
            QEvent request(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(tabs, &request);
        }
        if (stack->layout()) stack->layout()->setGeometry(stack->contentsRect());
    }
    const int rightBefore = rightEdge(container);
    for (QWidget* control : placed(container)) {
        if (!shows(control)) continue;
        control->ensurePolished();
        // First as wide as the value it is made for, with a blank's room about it, as if drawn
        // so; then as wide as its text.
        const QString widest = control->property(kWidestProperty).toString();
        const int air = widest.isEmpty() ? 0 : control->fontMetrics().horizontalAdvance(' ');
        const int designed = neededWidth(control, widestOf(control, {widest}) + air);
        if (designed > control->width()) widen(control, designed, Qt::AlignLeft);
        const int width = neededWidth(control, textWidth(control));
        if (width > control->width())
            widen(control, width,
                  qobject_cast<QLabel*>(control) ? horizontalAlignment(control) : Qt::AlignLeft);
    }
    uncover(container);
    makeRoom(container, rightBefore);
    fitting = false;
}

}  // namespace zelvora
