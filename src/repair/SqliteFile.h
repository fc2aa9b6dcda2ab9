#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace zelvora {

// One value of a record, as the file stores it.
struct StoredValue {
    enum class Kind : quint8 { Null, Integer, Real, Text, Blob };
    Kind kind = Kind::Null;
    qint64 integer = 0;
    double real = 0.0;
    QByteArray bytes;  // a text in the file's encoding, or a blob: the stored bytes

    bool operator==(const StoredValue& other) const {
        return kind == other.kind && integer == other.integer &&
               (kind != Kind::Real || real == other.real) && bytes == other.bytes;
    }
    // The whole number a value is, stored as an integer or as a real; nothing for any other.
    std::optional<qint64> wholeNumber() const {
        if (kind == Kind::Integer) return integer;
        if (kind == Kind::Real && real >= -9.2e18 && real <= 9.2e18 && double(qint64(real)) == real)
            return qint64(real);
        return std::nullopt;
    }
    // The same value, a whole number alike stored as an integer or as a real (a REAL column
    // stores whole numbers as integers).
    bool sameValue(const StoredValue& other) const {
        if (kind != other.kind && (kind == Kind::Real || kind == Kind::Integer)) {
            const std::optional<qint64> mine = wholeNumber();
            return mine && mine == other.wholeNumber();
        }
        return *this == other;
    }
};
using StoredRecord = QList<StoredValue>;

// The kinds of b-tree page, by the type byte that starts their header.
enum class PageKind : quint8 {
    None = 0,
    IndexInterior = 2,
    TableInterior = 5,
    IndexLeaf = 10,
    TableLeaf = 13,
};

// A SQLite data file read from its own bytes, as the file format lays them out: its header, its
// b-tree pages, their cells, the overflow pages a long row goes on in, and the records. Nothing
// goes through the engine: no lock is taken, and what is not in the file is never read as zeros (a
// cell, record or overflow page that reaches past the end of a cut file is not read at all). Every
// read checks what it reads, so damaged bytes give nothing rather than a value they do not hold.
class SqliteFile {
  public:
    explicit SqliteFile(const QString& path);
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    // The file could be opened and holds at least one byte.
    bool opened() const { return opened_; }
    qint64 size() const { return size_; }
    // The file starts with SQLite's 16-byte header string.
    bool hasMagic() const;
    // The page size: the header's when the pages agree with it (or none can tell), else the one the
    // pages are laid out in. 0 when neither the header nor the pages give one.
    int pageSize() const { return pageSize_; }
    // The pages themselves show the page size (at least one page reads whole at it).
    bool pagesFound() const { return pagesFound_; }
    // The bytes of a page the b-tree uses (the reserved space at each page's end, kept at 0 by this
    // program, is read as none).
    int usableSize() const { return pageSize_; }
    // Pages that have at least one byte in the file (the last may be cut).
    quint32 pageCount() const { return pageCount_; }
    // The file ends inside a page, or before the last page its header counts.
    bool cut() const;
    // The text encoding: 1 UTF-8, 2 UTF-16le, 3 UTF-16be (UTF-8 when the header's is not valid).
    int encoding() const;
    qint32 userVersion() const;
    // The first page of the list of free pages (0: none).
    quint32 firstFreelistTrunk() const;
    // The 100 header bytes with every field that has one valid value put back: the header string,
    // the page size found, the file format versions (1 unless 1 or 2), the reserved space (0) and
    // the payload fractions (64, 32, 32).
    QByteArray restoredHeader() const;

    // A b-tree page header, checked: its type, cell count, content area and (interior pages) right
    // child make sense for the page, and its cell pointers lie in the part of the page the file
    // holds.
    struct Page {
        quint32 number = 0;
        int size = 0;  // the page size
        PageKind kind = PageKind::None;
        int header = 0;     // where the page header starts (100 on page 1)
        int available = 0;  // bytes of the page present in the file
        int cells = 0;
        int contentStart = 0;
        int firstFreeblock = 0;
        int fragmented = 0;
        quint32 rightChild = 0;
        bool whole() const;
        bool interior() const;
        bool table() const;
    };
    // The page read as its type byte says, or as `as` when given (a page whose type byte alone is
    // damaged is read as the kind its tree needs, see exact()).
    std::optional<Page> page(quint32 number, PageKind as = PageKind::None) const;
    // The page is whole and its cells, free blocks and fragmented bytes fill its content area
    // exactly, without overlap: every byte of it is accounted for, as on a sound page.
    bool exact(const Page& page) const;

    // One cell of a page.
    struct Cell {
        int offset = 0;
        int size = 0;            // bytes the cell takes on its page
        quint32 child = 0;       // interior pages: the left child
        qint64 key = 0;          // table pages: the rowid (leaf) or the key dividing the children
        qint64 payloadSize = 0;  // leaf and index cells: the record's length
        int localOffset = 0;
        int localSize = 0;
        quint32 overflow = 0;  // first overflow page, 0 when the record is all on the page
    };
    // The i-th cell, whole within the page and within the file; nothing when it is not.
    std::optional<Cell> cell(const Page& page, int i) const;

    // Which pages are taken: by a tree, as overflow pages, as free pages.
    using Marks = std::vector<quint8>;
    // FoundFree: listed by a page of the list of free pages found by going through a file whose
    // header is lost; a tree that reaches such a page takes it (it may be a page that only looks
    // like one of the list's), no loose page is taken from it.
    enum Mark : quint8 { Unused = 0, Tree = 1, Overflow = 2, Free = 3, FoundFree = 4 };
    Marks newMarks() const { return Marks(size_t(pageCount_) + 1, Unused); }
    // Marks the free pages (the trunk pages of the list and the pages they list), as far as the
    // list reads. When the header that names the list's first page is lost, the list's own pages
    // are found by going through the file (FoundFree): each names the next one and lists free
    // pages, all within the file.
    void markFreePages(Marks& marks) const;
    // A page may be taken by a tree or an overflow chain: unused, or only found free.
    static bool takeable(quint8 mark) { return mark == Unused || mark == FoundFree; }

    // The record of a cell, its overflow pages followed: every page of the chain in the file,
    // unused by anything else, the chain exactly as long as the record. The chain's pages are
    // added to `chain`. Nothing when any byte cannot be read.
    std::optional<QByteArray> payload(const Page& page, const Cell& cell, const Marks& marks,
                                      std::vector<quint32>& chain) const;
    // The record of a cell read as payload() reads it, except that the chain stops at its first
    // page that was lost: one the file ends before (the file is cut), or whose link and the bytes
    // the record takes from it all read as zeros (the write of a page the file gained that never
    // reached the disk). `cut` then tells that `bytes` are only the record's first bytes, read
    // from the pages before that one.
    struct PayloadRead {
        QByteArray bytes;
        bool cut = false;
    };
    std::optional<PayloadRead> payloadToLoss(const Page& page, const Cell& cell, const Marks& marks,
                                             std::vector<quint32>& chain) const;
    // The values of a record, each exactly as stored; nothing when its header and body do not agree
    // (a serial type that does not exist, a body longer or shorter than the header says). `starts`,
    // when given, gets where each value's bytes begin in the record.
    static std::optional<StoredRecord> record(const QByteArray& payload,
                                              QList<qint64>* starts = nullptr);
    // A text of the record holds a NUL character (a 0x0000 code unit in a UTF-16 file,
    // `encoding` 2 or 3): the bytes of a damaged row, since the program never writes one.
    static bool holdsNul(const StoredRecord& record, int encoding);

  private:
    int localPayload(qint64 payloadSize, bool table) const;
    std::optional<QByteArray> readChain(const Page& page, const Cell& cell, const Marks& marks,
                                        std::vector<quint32>& chain, bool stopAtLoss,
                                        bool* cut) const;
    int findPageSize(int headerSize);
    int exactPages(int size, int sample);

    const uchar* head() const;
    // The bytes of a page (its first `available` bytes read from the file), valid until some
    // pages more are read.
    const uchar* bytesOf(quint32 number) const;

    // The file is read a page at a time, never mapped or held whole: a repair of a large file
    // takes little memory.
    mutable QFile file_;
    bool opened_ = false;
    QByteArray header_;
    struct CachedPage {
        quint32 number = 0;
        int size = 0;
        QByteArray bytes;
    };
    mutable std::array<CachedPage, 16> cache_;
    mutable size_t next_ = 0;
    qint64 size_ = 0;
    int pageSize_ = 0;
    bool pagesFound_ = false;
    quint32 pageCount_ = 0;
};

}  // namespace zelvora
