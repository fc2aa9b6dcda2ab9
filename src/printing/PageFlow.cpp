#include "printing/PageFlow.h"

#include <algorithm>

namespace zelvora::PageFlow {

namespace {

int heightOf(const PageText& item) {
    return item.ruled ? 15 : lineHeightOf(item.points);
}

bool draws(const PageText& item) {
    return item.ruled || !drawnText(item.text).trimmed().isEmpty();
}

}  // namespace

QList<QList<PageText>> pages(QList<PageText> items, int pageHeight) {
    if (pageHeight <= 0) return {std::move(items)};
    const auto above = [](const PageText& a, const PageText& b) { return a.y < b.y; };
    if (!std::is_sorted(items.begin(), items.end(), above))
        std::stable_sort(items.begin(), items.end(), above);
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
