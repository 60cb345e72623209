#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QTime>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>
#include <variant>

// An exact decimal number: `unscaled` × 10^-escala. Money columns
// (Decimal(12,4)) travel as these so no amount ever passes through a double.
class Decimal {
public:
    constexpr Decimal() = default;
    constexpr Decimal(qint64 unscaled, int escala) : unscaled_(unscaled), escala_(escala) {}
    static Decimal deEntero(qint64 v) { return Decimal(v, 0); }
    // Parses "1234.5678", "-0.5", "12" (also with "," thousands separators).
    static std::optional<Decimal> deTexto(const QString& texto);

    qint64 unscaled() const { return unscaled_; }
    int escala() const { return escala_; }

    // The same value with another number of decimals; extra decimals are
    // rounded half away from zero. Throws ErrorBD when it does not fit.
    Decimal conEscala(int escala) const;
    qint64 entero() const;  // truncated toward zero
    double toDouble() const;
    QString toString() const;  // "1234.5678", "-0.0005"

    Decimal operator+(const Decimal& o) const;
    Decimal operator-(const Decimal& o) const;
    Decimal operator-() const { return Decimal(-unscaled_, escala_); }
    bool operator==(const Decimal& o) const { return (*this <=> o) == 0; }
    std::strong_ordering operator<=>(const Decimal& o) const;

private:
    qint64 unscaled_ = 0;
    int escala_ = 0;
};
Q_DECLARE_METATYPE(Decimal)

// Database timestamps carry no time zone. They are kept as QDateTime in UTC
// time so that no local-time rule (daylight saving gaps) can move a punch.
QDateTime instante(const QDate& fecha, const QTime& hora = QTime(0, 0));
// 1899-12-30 00:00:00: the instant the attendance tables use for "no time".
QDateTime instanteVacio();
bool esInstanteVacio(const QDateTime& v);

// One value read from or bound to a statement.
class Valor {
public:
    enum class Tipo { Nulo, Entero, Decimal, Real, Texto, Bytes, Fecha, Hora, FechaHora, Logico };

    Valor() = default;
    Valor(std::nullptr_t) {}
    Valor(int v) : v_(qint64(v)) {}
    Valor(long v) : v_(qint64(v)) {}
    Valor(long long v) : v_(qint64(v)) {}
    Valor(unsigned v) : v_(qint64(v)) {}
    Valor(const Decimal& v) : v_(v) {}
    Valor(double v) : v_(v) {}
    Valor(const QString& v) : v_(v) {}
    Valor(const char* v) : v_(QString::fromUtf8(v)) {}
    Valor(const QByteArray& v) : v_(v) {}
    Valor(const QDate& v);
    Valor(const QTime& v);
    Valor(const QDateTime& v);
    Valor(bool v) : v_(v) {}
    static Valor deVariant(const QVariant& v);

    Tipo tipo() const { return static_cast<Tipo>(v_.index()); }
    bool isNull() const { return tipo() == Tipo::Nulo; }

    // Conversions follow the usual database rules; a null converts to the
    // empty value of each type, and text that is not a number to 0.
    qint64 toLongLong() const;
    int toInt() const { return static_cast<int>(toLongLong()); }
    Decimal toDecimal() const;
    double toDouble() const;
    QString toString() const;
    QByteArray toByteArray() const;
    QDate toDate() const;
    QTime toTime() const;
    QDateTime toDateTime() const;
    bool toBool() const;
    QVariant toVariant() const;

    bool operator==(const Valor& o) const = default;

private:
    std::variant<std::monostate, qint64, Decimal, double, QString, QByteArray, QDate, QTime, QDateTime, bool> v_;
};
