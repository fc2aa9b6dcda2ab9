/*
 * Lays out items in two passes over one order, by height: wrapped breaks the free texts that pass
 * the right edge and pushes what follows down, and pages cuts a long page into printer pages by
 * moving lines up. Wrapping has to come first, since it makes the page longer. Both take items of
 * equal y as one line. printed does the cutting alone.
 */
#include "printing/PageFlow.h"

#include <algorithm>

namespace zelvora::PageFlow {

namespace {

int heightOf(const PageText& item) {
    return item.ruled ? 15 : lineHeightOf(item.points);
}

// A rule counts whatever its text; a text of blanks, control characters or ESC pairs does not, as
// nothing of it is left here.
bool draws(const PageText& item) {
    return item.ruled || !drawnText(item.text).trimmed().isEmpty();
}

// Stable, so items at one height keep the order they were written in; the callers find a line as a
// run of neighbours with equal y.
void sortByHeight(QList<PageText>& items) {
    const auto above = [](const PageText& a, const PageText& b) { return a.y < b.y; };
    if (!std::is_sorted(items.begin(), items.end(), above))
        std::stable_sort(items.begin(), items.end(), above);
}

// Whether `piece` drawn from `left` ends by `right`; the blanks it ends with draw nothing.
bool fits(const PageText& item, QString piece, double left, double right, const Measure& width) {
    while (!piece.isEmpty() && piece.back().isSpace()) piece.chop(1);
    return left + width(item, piece) <= right;
}

// The lines a free text takes: the first from the item's x, the others from `indent`.
QStringList linesOf(const PageText& item, double indent, double right, const Measure& width) {
    const QString& text = item.text;
    if (fits(item, text, item.x, right, width)) return {text};
    qsizetype start = 0;
    while (start < text.size() && text[start].isSpace()) ++start;
    QStringList lines;
    QString line = text.left(start);
    // Tells a line with a word from one with leading blanks at most. Only the former may be closed
    // without taking any text, or the loop would never move on.
    bool holdsWord = false;
    double left = item.x;
    const auto nextLine = [&] {
        lines << line;
        line.clear();
        holdsWord = false;
        left = indent;
    };
    for (qsizetype i = start; i < text.size();) {
        qsizetype end = i;
        while (end < text.size() && !text[end].isSpace()) ++end;
        qsizetype after = end;
        while (after < text.size() && text[after].isSpace()) ++after;
        const QString word = text.mid(i, end - i);
        if (fits(item, line + word, left, right, width)) {
            line += text.mid(i, after - i);
            holdsWord = true;
            i = after;
        } else if (holdsWord) {
            nextLine();
        } else {
            // A word longer than a whole line: as much of it as fits, at least one letter.
            qsizetype taken = 1;
            // With room for five letters, "ABCDEFGH" leaves "ABCDE" here, and "FGH" comes round
            // again as the next word.
            while (taken < word.size() &&
                   fits(item, line + word.left(taken + 1), left, right, width))
                ++taken;
            line += word.left(taken);
            i += taken;
            nextLine();
        }
    }
    // After a cut that ends the text the line is empty and is dropped. A text of blanks alone
    // still gives one line, since wrapped takes the first.
    if (holdsWord || lines.isEmpty()) lines << line;
    return lines;
}

}  // namespace

QList<PageText> wrapped(QList<PageText> items, double right, const Measure& width) {
    sortByHeight(items);
    QList<PageText> out;
    out.reserve(items.size());
    int shift = 0;  // how far down the lines below a carried-on text move
    bool carried = false;
    for (qsizetype first = 0; first < items.size();) {
        const int y = items[first].y;
        int extra = 0;
        for (; first < items.size() && items[first].y == y; ++first) {
            PageText item = std::move(items[first]);
            item.y += shift;
            if (!item.free || item.ruled) {
                out.append(std::move(item));
                continue;
            }
            qsizetype blanks = 0;
            while (blanks < item.text.size() && item.text[blanks].isSpace()) ++blanks;
            const double indent = item.x + width(item, item.text.left(blanks));
            const QStringList lines = linesOf(item, indent, right, width);
            const int height = lineHeightOf(item.points);
            item.text = lines.first();
            out.append(item);
            for (qsizetype k = 1; k < lines.size(); ++k) {
                PageText next = item;
                next.text = lines[k];
                next.x = int(indent + 0.5);
                next.y = item.y + int(k) * height;
                out.append(std::move(next));
            }
            // The longest text of the line counts: three and two lines at 240 twips give 480 and
            // 240, so all below moves by 480.
            extra = std::max(extra, int(lines.size() - 1) * height);
            carried = carried || lines.size() > 1;
        }
        shift += extra;
    }
    // Carried-on lines were appended before the rest of their own line, so the heights may run
    // backwards by now.
    if (carried) sortByHeight(out);
    return out;
}

QList<QList<PageText>> pages(QList<PageText> items, int pageHeight) {
    if (pageHeight <= 0) return {std::move(items)};
    sortByHeight(items);
    QList<QList<PageText>> out{{}};
    int shift = 0;             // how far up the lines of the current page are moved
    bool pageHasText = false;  // whether the current page draws anything yet
    for (qsizetype first = 0; first < items.size();) {
        const int y = items[first].y;
        qsizetype end = first;
        int height = 0;
        bool visible = false;
        for (; end < items.size() && items[end].y == y; ++end) {
            height = std::max(height, heightOf(items[end]));
            visible = visible || draws(items[end]);
        }
        // On a page of 1000 twips a line at 900, 240 high, would end at 1140: it starts a page,
        // and a shift of 900 puts it at 0. The first line that draws stays even when it is taller
        // than the page, so no empty page comes before it.
        if (visible && pageHasText && y - shift + height > pageHeight) {
            out.append(QList<PageText>());
            shift = y;
            pageHasText = false;
        }
        for (qsizetype i = first; i < end; ++i) {
            PageText& item = items[i];
            item.y -= shift;
            out.last().append(std::move(item));
        }
        pageHasText = pageHasText || visible;
        first = end;
    }
    return out;
}

QList<QList<PageText>> printed(const PageDocument& document, int pageHeight) {
    if (document.a4) return document.pages;
    QList<QList<PageText>> out;
    for (const QList<PageText>& page : document.pages) out += pages(page, pageHeight);
    return out;
}

}  // namespace zelvora::PageFlow
