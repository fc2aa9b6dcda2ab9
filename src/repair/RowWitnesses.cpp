#include "repair/RowWitnesses.h"

#include <optional>

#include "repair/IndexExpressions.h"

namespace zelvora {

namespace {

// The value every entry of an index gives at term `term`; nothing when two give different ones or
// an entry is not of the index's shape.
std::optional<StoredValue> agreed(const IndexWord& word, int term) {
    std::optional<StoredValue> value;
    for (const StoredRecord& entry : *word.entries) {
        if (entry.size() != word.columns->size()) return std::nullopt;
        if (value && !value->sameValue(entry.at(term))) return std::nullopt;
        value = entry.at(term);
    }
    return value;
}

// The expression terms of an index computed from column `column` alone.
QList<int> computedFrom(const IndexWord& word, int column) {
    QList<int> terms;
    if (!word.expressions) return terms;
    for (int term = 0; term < word.columns->size(); ++term)
        if (word.columns->at(term) == -1 && word.expressions->reads(term) == QList<int>{column})
            terms << term;
    return terms;
}

struct Candidate {
    StoredValue value;
    int votes = 0;
};

// Decides a row whose page witnesses its first `witnessed` values.
RowDecision decide(qint64 rowid, const StoredRecord& page, qsizetype witnessed, int columns,
                   int rowidColumn, const std::vector<IndexWord>& words) {
    RowDecision decision;
    decision.values = page;
    // The row as an expression reads it: every column, the rowid where its column names it.
    StoredRecord row = page;
    while (row.size() < columns) row << StoredValue();
    if (rowidColumn >= 0 && rowidColumn < columns) {
        row[rowidColumn].kind = StoredValue::Kind::Integer;
        row[rowidColumn].integer = rowid;
    }
    for (int column = 0; column < columns; ++column) {
        if (column == rowidColumn) continue;
        const bool onPage = column < page.size();
        const bool pageWitnesses = column < witnessed;
        std::vector<Candidate> candidates;
        // A page that cannot witness still names its value, which an expression may witness.
        if (onPage) candidates.push_back({page.at(column), pageWitnesses ? 1 : 0});
        const auto vote = [&](const StoredValue& value) {
            for (Candidate& candidate : candidates)
                if (candidate.value.sameValue(value)) {
                    ++candidate.votes;
                    return;
                }
            candidates.push_back({value, 1});
        };
        bool held = false;
        // The indexes that hold the column as it is name its candidate values; those that hold an
        // expression computed from it then witness the candidates their entries are computed from.
        std::vector<std::pair<const IndexWord*, QList<int>>> computing;
        for (const IndexWord& word : words) {
            bool plain = false;
            std::optional<StoredValue> said;
            bool agrees = true;
            for (int term = 0; term < word.columns->size(); ++term) {
                if (word.columns->at(term) != column) continue;
                plain = true;
                const std::optional<StoredValue> value = agreed(word, term);
                if (!value || (said && !said->sameValue(*value)))
                    agrees = false;
                else
                    said = value;
            }
            if (plain) {
                if (agrees && said) {
                    vote(*said);
                    held = true;
                }
                continue;
            }
            const QList<int> terms = computedFrom(word, column);
            if (!terms.isEmpty()) computing.emplace_back(&word, terms);
        }
        int others = 0;  // witnesses of a value no candidate is
        for (const auto& [word, terms] : computing) {
            std::vector<std::pair<int, StoredValue>> entries;
            for (int term : terms)
                if (const std::optional<StoredValue> value = agreed(*word, term))
                    entries.emplace_back(term, *value);
            if (entries.size() != size_t(terms.size())) continue;
            held = true;
            bool matched = false;
            for (Candidate& candidate : candidates) {
                StoredRecord computed = row;
                computed[column] = candidate.value;
                bool matches = true;
                for (const auto& [term, value] : entries) {
                    const std::optional<StoredValue> made =
                        word->expressions->value(term, computed);
                    matches = matches && made && made->sameValue(value);
                }
                // An expression two candidates compute alike witnesses either.
                if (matches) {
                    ++candidate.votes;
                    matched = true;
                }
            }
            if (!matched) ++others;
        }
        if (!held) {
            decision.unheld = decision.unheld || onPage;
            decision.unwitnessed = decision.unwitnessed || (onPage && !pageWitnesses);
            continue;
        }
        int best = others > 0 ? 1 : 0;
        for (const Candidate& candidate : candidates) best = std::max(best, candidate.votes);
        int winners = best == 1 ? others : 0;
        const Candidate* winner = nullptr;
        for (const Candidate& candidate : candidates)
            if (candidate.votes == best) {
                ++winners;
                winner = &candidate;
            }
        if (pageWitnesses && onPage && candidates.front().votes == best) {
            decision.tied = decision.tied || winners > 1;
            continue;
        }
        if (winners != 1 || !winner) {
            // No value has the most witnesses: the page's stays, unchecked.
            decision.tied = true;
            decision.unwitnessed = decision.unwitnessed || (onPage && !pageWitnesses);
            continue;
        }
        if (onPage) {
            if (decision.values.at(column).sameValue(winner->value)) continue;
            decision.values[column] = winner->value;
            decision.changed = true;
        } else if (winner->value.kind != StoredValue::Kind::Null) {
            // A column added after the row was written, which the indexes hold a value of.
            while (decision.values.size() < column) decision.values << StoredValue();
            decision.values << winner->value;
            decision.changed = true;
        }
    }
    return decision;
}

}  // namespace

RowDecision decideRow(qint64 rowid, const StoredRecord& page, bool pageWitnesses, int columns,
                      int rowidColumn, const std::vector<IndexWord>& words) {
    return decide(rowid, page, pageWitnesses ? page.size() : 0, columns, rowidColumn, words);
}

RowDecision decideCutRow(qint64 rowid, const StoredRecord& page, int whole, int columns,
                         int rowidColumn, const std::vector<IndexWord>& words) {
    return decide(rowid, page, whole, columns, rowidColumn, words);
}

}  // namespace zelvora
