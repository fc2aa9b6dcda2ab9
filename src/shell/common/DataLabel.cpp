/*
 * A plain text label that shortens each line too wide for it with an ellipsis and offers the whole
 * text as its tooltip. shownText() works out the cut text, and both the tooltip and the painting
 * go by it, so they agree on whether anything is cut. Nothing is stored but the last tooltip
 * offered; the cut is worked out anew each time.
 */
#include "shell/common/DataLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

#include "shell/common/TextFit.h"

namespace zelvora {

// Plain text keeps markup in a value from being interpreted, and matches the way paintEvent draws
// a cut text.
DataLabel::DataLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
}

QString DataLabel::shownText() const {
    // A wrapping label breaks its lines to fit, so it is never treated as cut.
    if (wordWrap()) return text();
    const QFontMetrics metrics = fontMetrics();
    const int room = std::max(0, TextFit::room(this));
    QStringList lines = text().split('\n');
    for (QString& line : lines)
        if (metrics.horizontalAdvance(line) > room)
            line = metrics.elidedText(line, Qt::ElideRight, room);
    return lines.join('\n');
}

bool DataLabel::isCut() const {
    return shownText() != text();
}

void DataLabel::offerWholeText() {
    const QString tip = isCut() ? text() : QString();
    // A tooltip the window gave the label itself stays while the value shows whole.
    if (tip.isEmpty() && toolTip() != offered_) return;
    if (toolTip() != tip) setToolTip(tip);
    offered_ = tip;
}

bool DataLabel::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::ToolTip:
        case QEvent::Resize:
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::Show:
            offerWholeText();
            break;
        default:
            break;
    }
    // The base class comes last, so a ToolTip event already finds the refreshed text.
    return QLabel::event(event);
}

void DataLabel::paintEvent(QPaintEvent* event) {
    // A changed text brings a repaint but none of the events handled above, so the tooltip is
    // brought up to date here too.
    offerWholeText();
    if (!isCut()) {
        QLabel::paintEvent(event);
        return;
    }
    // As the label draws a plain text, with the cut text in place of the whole.
    QPainter painter(this);
    drawFrame(&painter);
    QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    int indent = this->indent();
    // A negative indent means automatic, which QLabel applies only with a frame: with an x 8
    // pixels wide and a margin of 1, it is 3.
    if (indent < 0 && frameWidth() > 0)
        indent = fontMetrics().horizontalAdvance('x') / 2 - margin();
    if (indent > 0) {
        if (align & Qt::AlignLeft) room.setLeft(room.left() + indent);
        if (align & Qt::AlignRight) room.setRight(room.right() - indent);
        if (align & Qt::AlignTop) room.setTop(room.top() + indent);
        if (align & Qt::AlignBottom) room.setBottom(room.bottom() - indent);
    }
    QStyleOption option;
    option.initFrom(this);
    style()->drawItemText(&painter, room, int(align), option.palette, isEnabled(), shownText(),
                          foregroundRole());
}

}  // namespace zelvora
