#include "core/Money.h"

#include <QRegularExpression>

namespace zelvora {

namespace {

// An amount's text as people write or copy it, without its blanks (spaces, no-break spaces, line
// ends, anywhere) and its currency sign: " R$ 1.250,00 " -> "1.250,00", "R$ -5" -> "-5".
QString bareAmountText(const QString& text) {
    QString bare = text;
    bare.removeIf([](QChar c) { return c.isSpace(); });
    if (bare.startsWith("R$"))
        bare.remove(0, 2);
    else if (bare.startsWith("-R$"))
        bare.remove(1, 2);
    return bare;
}

}  // namespace

std::optional<Money> Money::parse(const QString& input) {
    QString text = bareAmountText(input);
    bool negative = false;
    if (text.startsWith('-')) {
        negative = true;
        text = text.mid(1);
    }
    if (text.isEmpty()) return std::nullopt;

    QString integerPart;
    QString fraction;
    const int comma = int(text.indexOf(','));
    if (comma >= 0) {
        // Decimal comma; dots before it are thousands separators.
        if (text.indexOf(',', comma + 1) >= 0) return std::nullopt;
        integerPart = text.left(comma);
        fraction = text.mid(comma + 1);
        static const QRegularExpression grouped("^\\d{1,3}(\\.\\d{3})+$");
        if (integerPart.contains('.')) {
            if (!grouped.match(integerPart).hasMatch()) return std::nullopt;
            integerPart.remove('.');
        }
    } else {
        const int dots = int(text.count('.'));
        if (dots > 1) {
            static const QRegularExpression grouped("^\\d{1,3}(\\.\\d{3})+$");
            if (!grouped.match(text).hasMatch()) return std::nullopt;
            integerPart = text;
            integerPart.remove('.');
        } else if (dots == 1) {
            // A dot before exactly three digits groups thousands ("1.000" is one thousand);
            // any other single dot is a decimal point ("12.5", "0.500").
            static const QRegularExpression thousand("^[1-9]\\d{0,2}\\.\\d{3}$");
            const int dot = int(text.indexOf('.'));
            if (thousand.match(text).hasMatch()) {
                integerPart = text.left(dot) + text.mid(dot + 1);
            } else {
                integerPart = text.left(dot);
                fraction = text.mid(dot + 1);
            }
        } else {
            integerPart = text;
        }
    }
    if (integerPart.isEmpty() && fraction.isEmpty()) return std::nullopt;
    for (QChar c : integerPart + fraction)
        if (!c.isDigit() || c.unicode() > '9') return std::nullopt;
    if (integerPart.size() > 14) return std::nullopt;

    qint64 units = integerPart.isEmpty() ? 0 : integerPart.toLongLong() * kScale;
    // Four decimals are kept; a fifth decides the rounding (half away from zero).
    qint64 scale = kScale / 10;
    for (int i = 0; i < fraction.size(); ++i) {
        const int digit = fraction.at(i).digitValue();
        if (i < 4) {
            units += digit * scale;
            scale /= 10;
        } else {
            if (i == 4 && digit >= 5) units += 1;
            break;
        }
    }
    return Money(negative ? -units : units);
}

QString Money::storedForm(const QString& typed) {
    if (!typed.contains('.')) return typed;
    const std::optional<Money> amount = parse(typed);
    if (!amount) return typed;
    // The dots were thousands dots, or the one dot was the decimal point.
    const QString withoutDots = QString(typed).remove('.');
    if (parse(withoutDots) == amount) return withoutDots;
    const QString withComma = QString(typed).replace('.', ',');
    if (parse(withComma) == amount) return withComma;
    return amount->toText();
}

QString Money::typedForm(const QString& text) {
    const QString bare = bareAmountText(text);
    return parseNonNegative(bare) ? bare : text;
}

std::optional<Money> Money::parseNonNegative(const QString& text) {
    const std::optional<Money> amount = parse(text);
    if (!amount || *amount < Money()) return std::nullopt;
    return amount;
}

bool Money::beginsAnAmount(const QString& text) {
    // Digits alone; one dot (a decimal point, or the first thousands dot); thousands dots with
    // the last group still being typed; or an integer part (plain or grouped) and a comma.
    static const QRegularExpression beginning(
        "^(\\d*|\\d*\\.\\d*|\\d{1,3}(\\.\\d{3})*\\.\\d{0,3}|(\\d*|\\d{1,3}(\\.\\d{3})+),\\d*)$");
    return beginning.match(text).hasMatch();
}

Money Money::parseOrZero(const QString& text) {
    return parse(text).value_or(Money());
}

QString Money::formatWith(bool thousands, bool leadingZero) const {
    // Round to cents, half away from zero.
    const qint64 magnitude = units_ < 0 ? -units_ : units_;
    const qint64 cents = (magnitude + 50) / 100;
    const qint64 reais = cents / 100;
    QString integer = QString::number(reais);
    if (thousands)
        for (int i = int(integer.size()) - 3; i > 0; i -= 3) integer.insert(i, '.');
    if (reais == 0 && !leadingZero) integer.clear();
    QString result = integer + ',' + QString::number(cents % 100).rightJustified(2, '0');
    if (units_ < 0 && cents != 0) result.prepend('-');
    return result;
}

QString Money::format() const {
    return formatWith(true, true);
}
QString Money::formatGrid() const {
    return formatWith(true, false);
}
QString Money::formatPlain() const {
    return formatWith(false, false);
}
QString Money::toText() const {
    return formatWith(false, true);
}

QString Money::formatCurrencyText() const {
    const qint64 magnitude = units_ < 0 ? -units_ : units_;
    QString result = QString::number(magnitude / kScale);
    QString decimals = QString::number(magnitude % kScale).rightJustified(4, '0');
    while (decimals.endsWith('0')) decimals.chop(1);
    if (!decimals.isEmpty()) result += ',' + decimals;
    if (units_ < 0) result.prepend('-');
    return result;
}

QString shownAmount(const QString& stored, AmountPattern pattern) {
    const std::optional<Money> amount = Money::parse(stored);
    if (!amount) return stored;
    switch (pattern) {
        case AmountPattern::Grid:
            return amount->formatGrid();
        case AmountPattern::Plain:
            return amount->formatPlain();
        case AmountPattern::Total:
            break;
    }
    return amount->format();
}

}  // namespace zelvora
