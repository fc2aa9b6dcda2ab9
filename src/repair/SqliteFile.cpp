/*
 * Reads pages, cells and records of an SQLite database straight from the file's bytes. The
 * constructor keeps the 100-byte header and settles the page size by trying the possible ones on
 * the pages themselves. From then on page() checks a page's header, cell() finds an entry on it,
 * payload() or payloadToLoss() gathers the entry's bytes across its overflow pages, and record()
 * splits them into values. Page bytes come through a small cache shared by these methods. The
 * caller's marks say which pages may still be taken, and markFreePages() enters the free ones
 * there.
 */
#include "repair/SqliteFile.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zelvora {

namespace {

constexpr char kMagic[] = "SQLite format 3";  // with its closing NUL: 16 bytes
constexpr int kHeaderSize = 100;
constexpr int kMinPageSize = 512;
constexpr int kMaxPageSize = 65536;
// The longest record this program's engine stores (SQLite's default length limit).
constexpr qint64 kMaxPayload = 1000000000;

// SQLite stores its numbers high byte first, so they are put together by hand, whatever the byte
// order of the machine: 10 00 gives 4096.
quint16 be16(const uchar* p) {
    return quint16((p[0] << 8) | p[1]);
}

quint32 be32(const uchar* p) {
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

// A varint of at most 9 bytes starting at p and ending before end; its length, 0 when it does not
// end in time.
int varint(const uchar* p, const uchar* end, qint64* value) {
    // The first eight bytes give 7 bits each, the top bit telling that another byte follows: 81 00
    // gives 1 * 128 + 0 = 128, in 2 bytes.
    quint64 v = 0;
    for (int i = 0; i < 8; ++i) {
        if (p + i >= end) return 0;
        v = (v << 7) | (p[i] & 0x7F);
        if (!(p[i] & 0x80)) {
            *value = qint64(v);
            return i + 1;
        }
    }
    if (p + 8 >= end) return 0;
    // A ninth byte gives all its 8 bits, which fills the 64 (8 * 7 + 8). The value may then be
    // negative, so what uses it as a size has to check its sign.
    v = (v << 8) | p[8];
    *value = qint64(v);
    return 9;
}

bool validPageSize(int size) {
    // The last test holds for powers of two only: 4096 & 4095 is 0, 4100 & 4099 is not.
    return size >= kMinPageSize && size <= kMaxPageSize && (size & (size - 1)) == 0;
}

// The bytes a value of a serial type takes; -1 for the types that do not exist.
qint64 serialSize(qint64 type) {
    // Types 8 and 9 are the numbers 0 and 1 themselves and take no bytes. From 12 on, even types
    // are blobs and odd ones texts: 18 and 19 both take 3 bytes.
    static const int fixed[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
    if (type < 0) return -1;
    if (type < 10) return fixed[type];
    if (type < 12) return -1;
    return (type - 12) / 2;
}

bool isPageKind(int type) {
    return type == 2 || type == 5 || type == 10 || type == 13;
}

}  // namespace

bool SqliteFile::Page::whole() const {
    return available == size;
}

bool SqliteFile::Page::interior() const {
    return kind == PageKind::TableInterior || kind == PageKind::IndexInterior;
}

bool SqliteFile::Page::table() const {
    return kind == PageKind::TableInterior || kind == PageKind::TableLeaf;
}

SqliteFile::SqliteFile(const QString& path) : file_(path) {
    if (!file_.open(QIODevice::ReadOnly)) return;
    size_ = file_.size();
    if (size_ <= 0) return;
    header_ = file_.read(kHeaderSize);
    if (header_.isEmpty()) return;
    opened_ = true;
    // Padded with zeros to the full 100 bytes, so that the header's fields can be read through
    // head() in a shorter file too; size_ keeps the real length.
    header_.append(QByteArray(kHeaderSize - header_.size(), '\0'));
    const uchar* h = head();
    // Two bytes cannot hold 65536, so the header writes it as 1. A size that is not valid is
    // passed on as 0, and the pages alone then decide.
    const int headerSize = size_ >= 18 ? (be16(h + 16) == 1 ? kMaxPageSize : be16(h + 16)) : 0;
    pageSize_ = findPageSize(validPageSize(headerSize) ? headerSize : 0);
    // Rounded up, so a part of a page at the end counts as one: 10000 bytes at 4096 give 3 pages,
    // the last with 1808 bytes available.
    if (pageSize_ > 0) pageCount_ = quint32((size_ + pageSize_ - 1) / pageSize_);
}

const uchar* SqliteFile::head() const {
    return reinterpret_cast<const uchar*>(header_.constData());
}

const uchar* SqliteFile::bytesOf(quint32 number) const {
    // A few pages are kept: a walk reads a page, its cells and their overflow pages before it
    // moves on, so the pages in use are always among the last read.
    for (const CachedPage& cached : cache_)
        if (cached.number == number && cached.size == pageSize_)
            return reinterpret_cast<const uchar*>(cached.bytes.constData());
    // The slots are refilled in turn, not by last use. A pointer given earlier may therefore show
    // another page once more pages are read, and code that reads others in between must ask for
    // its own again.
    CachedPage& slot = cache_[next_];
    next_ = (next_ + 1) % cache_.size();
    slot.number = number;
    // The size is kept beside the number because exactPages() reads the same numbers at several
    // sizes, where they stand for different bytes.
    slot.size = pageSize_;
    const qint64 base = qint64(number - 1) * pageSize_;
    slot.bytes.resize(pageSize_);
    qint64 read = 0;
    if (file_.seek(base)) read = std::max<qint64>(0, file_.read(slot.bytes.data(), pageSize_));
    // What the file does not hold is never read: past `read` the bytes are only padding, and
    // every reader stops at the bytes the file holds (Page::available).
    std::memset(slot.bytes.data() + read, 0, size_t(pageSize_ - read));
    return reinterpret_cast<const uchar*>(slot.bytes.constData());
}

bool SqliteFile::hasMagic() const {
    return size_ >= 16 && std::memcmp(head(), kMagic, 16) == 0;
}

bool SqliteFile::cut() const {
    if (pageSize_ <= 0) return true;
    if (size_ % pageSize_ != 0) return true;
    if (size_ < kHeaderSize) return true;
    // The header's page count is valid when its change counter agrees with the version stamp.
    const quint32 counted = be32(head() + 28);
    // The count is held against the whole pages present: 10 counted in a file of 8 * 4096 bytes
    // means that two are gone.
    return be32(head() + 24) == be32(head() + 92) && counted > 0 &&
           qint64(counted) > size_ / pageSize_;
}

int SqliteFile::encoding() const {
    if (size_ < kHeaderSize) return 1;
    const quint32 value = be32(head() + 56);
    // A value outside the three encodings falls back to 1, UTF-8.
    return value >= 1 && value <= 3 ? int(value) : 1;
}

qint32 SqliteFile::userVersion() const {
    return size_ < kHeaderSize ? 0 : qint32(be32(head() + 60));
}

quint32 SqliteFile::firstFreelistTrunk() const {
    return size_ < kHeaderSize ? 0 : be32(head() + 32);
}

QByteArray SqliteFile::restoredHeader() const {
    // Takes only the bytes the file has, without the constructor's padding. A header shorter than
    // 100 bytes, or one whose page size is unknown, is given back unrepaired.
    QByteArray header = header_.left(int(std::min<qint64>(size_, kHeaderSize)));
    if (header.size() < kHeaderSize || pageSize_ <= 0) return header;
    std::memcpy(header.data(), kMagic, 16);
    // The reverse of what the constructor reads: 65536 becomes 00 01, 4096 becomes 10 00.
    header[16] = char(pageSize_ == kMaxPageSize ? 0 : (pageSize_ >> 8) & 0xFF);
    header[17] = char(pageSize_ == kMaxPageSize ? 1 : pageSize_ & 0xFF);
    for (int at : {18, 19})
        if (header[at] != 1 && header[at] != 2) header[at] = 1;
    // Byte 20 is the number of bytes reserved at the end of each page; the three after it are
    // payload fractions for which the format allows no other values.
    header[20] = 0;
    header[21] = 64;
    header[22] = 32;
    header[23] = 32;
    return header;
}

int SqliteFile::findPageSize(int headerSize) {
    // The pages that read whole and exact at each possible size: only the size they were written
    // in lays their cells out exactly (at another size the cells run past the page or leave part
    // of it unaccounted for).
    int best = 0;
    // The highest count of exact pages wins. On a tie the header's size is preferred, else the
    // smaller size stays: with 3 exact pages at both 4096 and 8192, a header that says 8192
    // decides for 8192.
    int bestScore = 0;
    for (int size = kMinPageSize; size <= kMaxPageSize; size *= 2) {
        const int score = exactPages(size, 128);
        if (score > bestScore || (score == bestScore && score > 0 && size == headerSize)) {
            best = size;
            bestScore = score;
        }
    }
    if (bestScore > 0) {
        pagesFound_ = true;
        return best;
    }
    // No page read exactly at any size, so only the header's word is left, or 0 when it was not
    // valid.
    return headerSize;
}

int SqliteFile::exactPages(int size, int sample) {
    // Read at that size for the count, then set back.
    const int savedSize = pageSize_;
    const quint32 savedCount = pageCount_;
    pageSize_ = size;
    pageCount_ = quint32((size_ + size - 1) / size);
    const quint32 count = pageCount_;
    // Reads the first pages one by one, then at even steps, to keep large files quick. With 12800
    // pages and a sample of 128 the step is 100: pages 1 to 65, then 165, 265 and so on.
    const quint32 step = std::max<quint32>(1, count / quint32(sample));
    int found = 0;
    for (quint32 number = 1; number <= count; number += number <= quint32(sample / 2) ? 1 : step) {
        const std::optional<Page> read = page(number);
        if (read && exact(*read)) ++found;
    }
    // page() and usableSize() work from the members, so both must be put back before the next use;
    // findPageSize() leaves the final choice to the constructor.
    pageSize_ = savedSize;
    pageCount_ = savedCount;
    return found;
}

// Gives a page only when its header makes sense and its cell pointers lie within the bytes
// present; the cells themselves are left to cell(). A kind given in `as` takes the place of the
// type byte, which is then not checked. A page cut by the end of the file can still be given, with
// `available` below `size`.
std::optional<SqliteFile::Page> SqliteFile::page(quint32 number, PageKind as) const {
    if (!opened_ || pageSize_ <= 0 || number < 1 || number > pageCount_) return std::nullopt;
    const qint64 base = qint64(number - 1) * pageSize_;
    Page page;
    page.number = number;
    page.size = pageSize_;
    page.available = int(std::min<qint64>(pageSize_, size_ - base));
    // Page 1 begins with the file's header, so its b-tree header starts at byte 100; the cell
    // offsets still count from the start of the page.
    page.header = number == 1 ? kHeaderSize : 0;
    const uchar* p = bytesOf(number);
    if (page.available < page.header + 8) return std::nullopt;
    const int type = p[page.header];
    if (as == PageKind::None && !isPageKind(type)) return std::nullopt;
    page.kind = as == PageKind::None ? PageKind(type) : as;
    const int headerBytes = page.interior() ? 12 : 8;
    if (page.available < page.header + headerBytes) return std::nullopt;
    page.firstFreeblock = be16(p + page.header + 1);
    page.cells = be16(p + page.header + 3);
    page.contentStart = be16(p + page.header + 5);
    // The field has two bytes, so 65536 is stored as 0. On a smaller page a 0 fails the test
    // against `usable` below.
    if (page.contentStart == 0) page.contentStart = kMaxPageSize;
    page.fragmented = p[page.header + 7];
    if (page.interior()) page.rightChild = be32(p + page.header + 8);
    // A leaf with 10 cells has its pointers end at 8 + 20 = 28, or at 128 on page 1. Cell content
    // may not start before that.
    const int pointersEnd = page.header + headerBytes + 2 * page.cells;
    const int usable = usableSize();
    if (pointersEnd > usable || pointersEnd > page.available) return std::nullopt;
    if (page.contentStart > usable || (page.cells > 0 && page.contentStart < pointersEnd))
        return std::nullopt;
    return page;
}

int SqliteFile::localPayload(qint64 payloadSize, bool table) const {
    const int usable = usableSize();
    // With 4096 usable bytes a table leaf keeps up to 4061 bytes of a record on the page, an index
    // page up to 1002.
    const int most = table ? usable - 35 : (usable - 12) * 64 / 255 - 23;
    if (payloadSize <= most) return int(payloadSize);
    const int least = (usable - 12) * 32 / 255 - 23;
    // A longer record keeps just enough here for its overflow pages to be full. With 4096 usable
    // bytes `least` is 489, and a table record of 5000 keeps 489 + 4511 % 4092 = 908, leaving 4092
    // for one overflow page. Where that would exceed `most`, only `least` stays.
    const int local = int(least + (payloadSize - least) % (usable - 4));
    return local <= most ? local : least;
}

std::optional<SqliteFile::Cell> SqliteFile::cell(const Page& page, int i) const {
    if (i < 0 || i >= page.cells) return std::nullopt;
    const uchar* p = bytesOf(page.number);
    const int headerBytes = page.interior() ? 12 : 8;
    const int usable = usableSize();
    const int pointersEnd = page.header + headerBytes + 2 * page.cells;
    Cell cell;
    cell.offset = be16(p + page.header + headerBytes + 2 * i);
    // A cell lies after the pointers and inside the content area, with room for the 4 bytes that
    // are the least it takes.
    if (cell.offset < pointersEnd || cell.offset < page.contentStart || cell.offset > usable - 4)
        return std::nullopt;
    // On a page cut by the end of the file, the cells that lie whole before the cut can still be
    // read.
    const int limit = std::min(usable, page.available);
    const uchar* end = p + limit;
    const uchar* at = p + cell.offset;
    if (at >= end) return std::nullopt;
    // Interior cells begin with the number of a child page. A table's interior cell then holds
    // only a key; the other kinds hold a payload size, on a table leaf the rowid, and then the
    // payload.
    if (page.interior()) {
        if (at + 4 > end) return std::nullopt;
        cell.child = be32(at);
        at += 4;
    }
    if (page.kind == PageKind::TableInterior) {
        const int n = varint(at, end, &cell.key);
        if (!n) return std::nullopt;
        cell.size = std::max(4, 4 + n);
        return cell.offset + cell.size <= limit ? std::optional<Cell>(cell) : std::nullopt;
    }
    int n = varint(at, end, &cell.payloadSize);
    // Catches the negative sizes a nine-byte varint can give, and sizes that would make
    // readChain() follow a chain no record could have.
    if (!n || cell.payloadSize <= 0 || cell.payloadSize > kMaxPayload) return std::nullopt;
    at += n;
    if (page.kind == PageKind::TableLeaf) {
        n = varint(at, end, &cell.key);
        if (!n) return std::nullopt;
        at += n;
    }
    cell.localSize = localPayload(cell.payloadSize, page.table());
    cell.localOffset = int(at - p);
    const bool overflows = cell.payloadSize > cell.localSize;
    // When the payload does not fit, the 4 bytes after its local part name its first overflow
    // page, and they belong to the cell.
    const int cellEnd = cell.localOffset + cell.localSize + (overflows ? 4 : 0);
    if (cellEnd > limit) return std::nullopt;
    if (overflows) cell.overflow = be32(p + cell.localOffset + cell.localSize);
    // A cell takes at least 4 bytes, so that a freeblock fits in its place once it is deleted.
    // exact() counts on this size, and the rounding up is why the limit is tested again.
    cell.size = std::max(4, cellEnd - cell.offset);
    if (cell.offset + cell.size > limit) return std::nullopt;
    return cell;
}

// Tells whether the cells, the freeblocks and the fragmented bytes fill the content area with
// nothing over and nothing overlapping. Other data seldom adds up this way, which is why
// findPageSize() and readChain() use it to recognise a b-tree page.
bool SqliteFile::exact(const Page& page) const {
    if (!page.whole()) return false;
    // A child past the end of a cut file is still a child of a sound page.
    if (page.interior() && page.rightChild < 2) return false;
    const int usable = usableSize();
    std::vector<std::pair<int, int>> taken;  // start, end
    taken.reserve(size_t(page.cells) + 8);
    for (int i = 0; i < page.cells; ++i) {
        const std::optional<Cell> read = cell(page, i);
        if (!read) return false;
        if (page.interior() && read->child < 2) return false;
        taken.emplace_back(read->offset, read->offset + read->size);
    }
    const uchar* p = bytesOf(page.number);
    int freeblock = page.firstFreeblock;
    int last = 0;
    while (freeblock != 0) {
        // Freeblocks are linked in rising order. Asking each to lie past the one before also ends
        // a list that loops.
        if (freeblock <= last || freeblock < page.contentStart || freeblock > usable - 4)
            return false;
        const int length = be16(p + freeblock + 2);
        if (length < 4 || freeblock + length > usable) return false;
        taken.emplace_back(freeblock, freeblock + length);
        last = freeblock;
        freeblock = be16(p + freeblock);
    }
    std::sort(taken.begin(), taken.end());
    int at = page.contentStart;
    int covered = 0;
    for (const auto& [start, end] : taken) {
        if (start < at) return false;  // overlapping, or before the content area
        covered += end - start;
        at = end;
    }
    if (at > usable) return false;
    // With 4096 usable bytes and content from 3996, cells of 80 bytes, a freeblock of 17 and 3
    // fragmented bytes make the 100 needed.
    return covered + page.fragmented == usable - page.contentStart;
}

// Marks the pages of the free list, first along the links from the header, then, when the file's
// magic is gone, by what the pages look like. `marks` must reach index pageCount_. Only pages
// still Unused are changed, so a page something else took keeps its mark.
void SqliteFile::markFreePages(Marks& marks) const {
    quint32 trunk = firstFreelistTrunk();
    // A list that loops or points outside the file ends where it stops making sense.
    for (quint32 steps = 0; trunk >= 2 && trunk <= pageCount_ && steps <= pageCount_; ++steps) {
        if (marks[trunk] != Unused) return;
        const qint64 base = qint64(trunk - 1) * pageSize_;
        if (base + 8 > size_) return;
        const uchar* p = bytesOf(trunk);
        const quint32 leaves = be32(p + 4);
        // After the link and the count, 4096 usable bytes leave room for 1022 page numbers.
        if (leaves > quint32(usableSize() / 4 - 2) || base + 8 + 4 * qint64(leaves) > size_) return;
        marks[trunk] = Free;
        for (quint32 i = 0; i < leaves; ++i) {
            const quint32 leaf = be32(p + 8 + 4 * i);
            if (leaf >= 2 && leaf <= pageCount_ && marks[leaf] == Unused) marks[leaf] = Free;
        }
        trunk = be32(p);
    }
    if (hasMagic() || pageSize_ <= 0) return;
    // The header is lost: the list's pages are those that read as one. A page of the list holds
    // the number of the next (0 for the last), then how many pages it lists and their numbers;
    // a b-tree page, whose first byte is its type, never reads so. A file cut short may list
    // pages past its end.
    const quint64 bound = quint64(pageCount_) + pageCount_ / 2 + 16;
    const quint32 most = quint32(usableSize() / 4 - 2);
    // Candidates are gathered in a first pass and marked in a second, because whether a page
    // belongs to the list also depends on its next page, which may come later in the file.
    std::vector<quint8> listing(size_t(pageCount_) + 1, 0);
    for (quint32 number = 2; number <= pageCount_; ++number) {
        const qint64 base = qint64(number - 1) * pageSize_;
        if (base + 8 > size_) break;
        const uchar* p = bytesOf(number);
        const quint32 next = be32(p);
        const quint32 leaves = be32(p + 4);
        // A count of 0 is refused, since a page of zeros would otherwise read as the last of the
        // list.
        if (leaves == 0 || leaves > most || base + 8 + 4 * qint64(leaves) > size_) continue;
        // The bound lets numbers run past the end of a cut file: with 100 pages present, up to 100
        // + 50 + 16 = 166.
        if (next == number || (next != 0 && (next < 2 || next > bound))) continue;
        std::vector<quint32> listed;
        listed.reserve(leaves);
        bool valid = true;
        for (quint32 i = 0; i < leaves && valid; ++i) {
            const quint32 leaf = be32(p + 8 + 4 * i);
            valid = leaf >= 2 && leaf <= bound && leaf != number;
            listed.push_back(leaf);
        }
        // Sorted so that a number listed twice stands beside itself; a free page is listed once.
        std::sort(listed.begin(), listed.end());
        if (valid && std::adjacent_find(listed.begin(), listed.end()) == listed.end())
            listing[number] = 1;
    }
    const auto zeroed = [&](quint32 number) {
        if (qint64(number) * pageSize_ > size_) return false;
        const uchar* p = bytesOf(number);
        return std::all_of(p, p + pageSize_, [](uchar byte) { return byte == 0; });
    };
    for (quint32 number = 2; number <= pageCount_; ++number) {
        if (!listing[number]) continue;
        const uchar* p = bytesOf(number);
        const quint32 next = be32(p);
        // The next page of the list reads as one too, or is past the end, or was zeroed.
        if (next != 0 && next <= pageCount_ && !listing[next] && !zeroed(next)) continue;
        // Asked for again, because zeroed() may have read another page into the slot that `p`
        // pointed to.
        p = bytesOf(number);
        const quint32 leaves = be32(p + 4);
        // FoundFree keeps pages recognised by their look apart from those the header's list names.
        if (marks[number] == Unused) marks[number] = FoundFree;
        for (quint32 i = 0; i < leaves; ++i) {
            const quint32 leaf = be32(p + 8 + 4 * i);
            if (leaf <= pageCount_ && marks[leaf] == Unused) marks[leaf] = FoundFree;
        }
    }
}

// The strict read: the whole payload or nothing, with a lost overflow page counting as failure.
std::optional<QByteArray> SqliteFile::payload(const Page& page, const Cell& cell,
                                              const Marks& marks,
                                              std::vector<quint32>& chain) const {
    return readChain(page, cell, marks, chain, false, nullptr);
}

// Gives the bytes up to the first lost overflow page and tells through `cut` that it stopped
// there. Other faults in the chain still give nothing.
std::optional<SqliteFile::PayloadRead> SqliteFile::payloadToLoss(
    const Page& page, const Cell& cell, const Marks& marks, std::vector<quint32>& chain) const {
    PayloadRead read;
    std::optional<QByteArray> bytes = readChain(page, cell, marks, chain, true, &read.cut);
    if (!bytes) return std::nullopt;
    read.bytes = std::move(*bytes);
    return read;
}

// Joins the local part of a payload and its overflow pages. The pages used are added to `chain`
// after what it held, and a failure takes them off again. `marks` is only read, so entering the
// pages there is up to the caller. `cut` must point to a bool when `stopAtLoss` is set.
std::optional<QByteArray> SqliteFile::readChain(const Page& page, const Cell& cell,
                                                const Marks& marks, std::vector<quint32>& chain,
                                                bool stopAtLoss, bool* cut) const {
    const uchar* p = bytesOf(page.number);
    QByteArray bytes;
    // The size comes from the cell and may be damaged, so no more than 1 MiB is set aside ahead of
    // reading.
    bytes.reserve(int(std::min<qint64>(cell.payloadSize, 1 << 20)));
    bytes.append(reinterpret_cast<const char*>(p + cell.localOffset), cell.localSize);
    qint64 remaining = cell.payloadSize - cell.localSize;
    quint32 next = cell.overflow;
    const size_t start = chain.size();
    // Each overflow page starts with the 4-byte number of the next one.
    const int perPage = usableSize() - 4;
    // A page of the chain the file lost: one it ends before or in (a cut file), or whose link and
    // the bytes the record takes from it all read as zeros. Never a page something else took.
    const auto lost = [&](quint32 number, int take) {
        if (number < 2) return false;
        // A number past the last page is a loss only where the file is known to be cut; otherwise
        // it is a wrong link, and the read fails.
        if (number > pageCount_) return this->cut();
        if (!takeable(marks[number])) return false;
        if (qint64(number - 1) * pageSize_ + 4 + take > size_) return true;
        const uchar* o = bytesOf(number);
        return std::all_of(o, o + 4 + take, [](uchar byte) { return byte == 0; });
    };
    while (remaining > 0) {
        const int take = int(std::min<qint64>(remaining, perPage));
        if (stopAtLoss && lost(next, take)) {
            *cut = true;
            return bytes;
        }
        if (next < 2 || next > pageCount_ || !takeable(marks[next])) {
            chain.resize(start);
            return std::nullopt;
        }
        // A page met twice within this payload means that the links loop.
        if (std::find(chain.begin() + qsizetype(start), chain.end(), next) != chain.end()) {
            chain.resize(start);
            return std::nullopt;
        }
        const qint64 base = qint64(next - 1) * pageSize_;
        // Past the end of a cut file; a page that reads as a sound b-tree page is no overflow page.
        const std::optional<Page> other = base + 4 + take > size_ ? std::nullopt : this->page(next);
        if (base + 4 + take > size_ || (other && exact(*other))) {
            chain.resize(start);
            return std::nullopt;
        }
        const uchar* o = bytesOf(next);
        bytes.append(reinterpret_cast<const char*>(o + 4), take);
        remaining -= take;
        chain.push_back(next);
        next = be32(o);
        // The page that gives the last bytes must end the chain with 0. Any other link shows that
        // the chain does not fit the size the cell states.
        if (remaining == 0 && next != 0) {
            chain.resize(start);
            return std::nullopt;
        }
    }
    return bytes;
}

// Splits a payload into its values. It starts with its header's size, which counts its own bytes,
// and a serial type for each value; the values follow in the same order. `starts`, when given,
// receives the offset of each value in the payload and is left as it was when the header is
// refused.
std::optional<StoredRecord> SqliteFile::record(const QByteArray& payload, QList<qint64>* starts) {
    const uchar* p = reinterpret_cast<const uchar*>(payload.constData());
    const uchar* end = p + payload.size();
    qint64 headerSize = 0;
    int n = varint(p, end, &headerSize);
    if (!n || headerSize < n || headerSize > payload.size()) return std::nullopt;
    const uchar* types = p + n;
    const uchar* typesEnd = p + headerSize;
    QList<qint64> serials;
    qint64 body = 0;
    while (types < typesEnd) {
        qint64 type = 0;
        n = varint(types, typesEnd, &type);
        if (!n) return std::nullopt;
        const qint64 bytes = serialSize(type);
        if (bytes < 0) return std::nullopt;
        serials << type;
        body += bytes;
        types += n;
    }
    // Header and values must make up the payload exactly. A header of 3 bytes with types 1 and 19
    // needs 3 + 1 + 3 = 7 bytes, and its values start at 3 and 4. Bytes that payloadToLoss() cut
    // short do not add up and are refused.
    if (serials.isEmpty() || headerSize + body != payload.size()) return std::nullopt;
    StoredRecord record;
    record.reserve(serials.size());
    const uchar* at = typesEnd;
    if (starts) starts->clear();
    for (qint64 type : serials) {
        if (starts) *starts << qint64(at - p);
        StoredValue value;
        const qint64 bytes = serialSize(type);
        if (type == 0) {
            value.kind = StoredValue::Kind::Null;
        } else if (type <= 6) {
            value.kind = StoredValue::Kind::Integer;
            // The later bytes shift the signed start up: FF 38 gives -1 * 256 + 56 = -200.
            qint64 v = qint8(at[0]);  // sign from the first byte
            for (qint64 i = 1; i < bytes; ++i) v = (v << 8) | at[i];
            value.integer = v;
        } else if (type == 7) {
            value.kind = StoredValue::Kind::Real;
            quint64 bits = 0;
            for (int i = 0; i < 8; ++i) bits = (bits << 8) | at[i];
            // The eight bytes, put together high byte first, are the bit pattern of the double, so
            // they are copied and not converted.
            std::memcpy(&value.real, &bits, sizeof bits);
        } else if (type == 8 || type == 9) {
            value.kind = StoredValue::Kind::Integer;
            value.integer = type - 8;
        } else {
            value.kind = type % 2 ? StoredValue::Kind::Text : StoredValue::Kind::Blob;
            value.bytes = QByteArray(reinterpret_cast<const char*>(at), int(bytes));
        }
        at += bytes;
        record << value;
    }
    return record;
}

// Looks at texts only; a zero byte in a blob is ordinary data.
bool SqliteFile::holdsNul(const StoredRecord& record, int encoding) {
    for (const StoredValue& value : record) {
        if (value.kind != StoredValue::Kind::Text) continue;
        const char* bytes = value.bytes.constData();
        if (encoding == 2 || encoding == 3) {
            // Goes unit by unit, since UTF-16 has single zero bytes in plain letters. In encoding
            // 3 the bytes 41 00 00 41 are two units, neither of them NUL, although two zeros stand
            // side by side.
            for (qsizetype i = 0; i + 1 < value.bytes.size(); i += 2)
                if (bytes[i] == 0 && bytes[i + 1] == 0) return true;
        } else if (std::memchr(bytes, 0, size_t(value.bytes.size()))) {
            return true;
        }
    }
    return false;
}

}  // namespace zelvora
