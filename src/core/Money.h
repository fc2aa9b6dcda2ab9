#pragma once

#include <QString>
#include <compare>
#include <optional>

namespace zelvora {

// An exact amount of reais in units of 1/10000 (the precision of the stored currency values).
class Money {
  public:
    static constexpr qint64 kScale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(qint64 units) { return Money(units); }
    static constexpr Money fromReais(qint64 reais) { return Money(reais * kScale); }
    static constexpr Money fromCents(qint64 cents) { return Money(cents * 100); }

    // Reads a typed, pasted or stored amount the pt-BR way: "1.234,50", "1.000" (one thousand: a
    // dot before exactly three digits groups thousands), "12,5" and "12.5" (twelve and a half),
    // ",50", "1234", " R$ 3,00 ", "R$1.250,00", "-2,5"; blanks anywhere (no-break spaces and line
    // ends too) and a leading "R$" are not part of it. Gives nothing for text that is not an
    // amount; empty text is nothing too. Every box and every stored amount is read through here.
    static std::optional<Money> parse(const QString& text);
    // As parse, but a negative amount is none: the amount a box, a price or a fee takes (no minus
    // can be typed, and none of them is ever below zero).
    static std::optional<Money> parseNonNegative(const QString& text);
    // As parse, but text that is not an amount (empty included) counts as zero.
    static Money parseOrZero(const QString& text);
    // A typed amount as it is stored, with a decimal comma and no thousands dots, its digits as
    // typed: "1.250,00" -> "1250,00", "35.5" -> "35,5", "1.000" -> "1000". A text without a dot,
    // or that is no amount, stays as it is.
    static QString storedForm(const QString& typed);
    // An amount as people copy it, written as it would be typed in a box: without blanks and
    // currency sign ("R$ 1.250,00" -> "1.250,00", " 35.5 " -> "35.5"). A text that holds no
    // amount a box takes (none, or a negative one) comes back as it is.
    static QString typedForm(const QString& text);
    // Whether an amount box's text is an amount or the beginning of one, as it is typed from
    // the left: digits, a decimal comma, dots grouping thousands ("1.250,00", "1.250.") or one
    // dot read as the decimal point ("35.5"). No sign.
    static bool beginsAnAmount(const QString& text);

    constexpr qint64 units() const { return units_; }
    constexpr bool isZero() const { return units_ == 0; }

    // "###,##0.00": "1.234,50", "0,00".
    QString format() const;
    // "###,###.00": as format(), but below one real the integer part is left out (",50", ",00").
    QString formatGrid() const;
    // "###.00": no thousands separator, integer part left out below one real ("1234,50", ",50").
    QString formatPlain() const;
    // Stored form: digits with a decimal comma and two decimals, no thousands separator
    // ("1234,50").
    QString toText() const;
    // A currency value as text without a pattern: no thousands separator, only the decimals that
    // are not zero ("1234,5", "0", "-20,75", "0,125").
    QString formatCurrencyText() const;

    constexpr Money operator+(Money o) const { return Money(units_ + o.units_); }
    constexpr Money operator-(Money o) const { return Money(units_ - o.units_); }
    constexpr Money operator-() const { return Money(-units_); }
    constexpr Money operator*(qint64 factor) const { return Money(units_ * factor); }
    Money& operator+=(Money o) {
        units_ += o.units_;
        return *this;
    }
    Money& operator-=(Money o) {
        units_ -= o.units_;
        return *this;
    }
    constexpr auto operator<=>(const Money&) const = default;

  private:
    constexpr explicit Money(qint64 units) : units_(units) {}
    QString formatWith(bool thousands, bool leadingZero) const;
    qint64 units_ = 0;
};

// What a box says of a text that is not an amount.
inline constexpr const char* kNotAnAmountMessage =
    "Valor inválido: digite um valor em reais, como 1.250,00.";

// The amount patterns of the screens and printouts.
enum class AmountPattern {
    Total,  // "###,##0.00": totals, prices, boxes
    Grid,   // "###,###.00": grid cells and some slips
    Plain,  // "###.00": per-line amounts on printed slips
};

// The display rule of a stored amount, for every screen and printout: the stored text in the
// pattern when it reads as an amount, else as stored (empty stays empty).
QString shownAmount(const QString& stored, AmountPattern pattern);

}  // namespace zelvora
