/*
 * Implements Decimal arithmetic, the timestamp helpers and Valor's conversions. Decimal work uses
 * __int128 intermediates: alinea brings both operands to the larger scale, and aInt64 narrows the
 * result back to 64 bits or throws ErrorBD. Timestamps are built as UTC QDateTime values so that
 * their date and time fields pass through unchanged. Each Valor conversion switches on the active
 * alternative of the variant, whose index order matches Tipo.
 */
#include "db/Valor.h"

#include "db/ErrorBD.h"

#include <limits>

namespace {

using i128 = __int128;

// n of 0 or less gives 1.
i128 potencia10(int n)
{
    i128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

qint64 aInt64(i128 v)
{
    // Throws rather than wrapping; e.g. unscaled 10^15 raised by four decimals gives 10^19, which
    // is above the qint64 maximum of about 9.22×10^18.
    if (v > std::numeric_limits<qint64>::max() || v < std::numeric_limits<qint64>::min())
        throw ErrorBD(QStringLiteral("El número es demasiado grande"));
    return static_cast<qint64>(v);
}

// Both values at the larger scale, in 128 bits so nothing overflows.
std::pair<i128, i128> alinea(const Decimal& a, const Decimal& b)
{
    const int e = std::max(a.escala(), b.escala());
    // For example, 1.5 (15,1) and 2.25 (225,2) align at scale 2 as 150 and 225.
    return {i128(a.unscaled()) * potencia10(e - a.escala()), i128(b.unscaled()) * potencia10(e - b.escala())};
}

} // namespace

std::optional<Decimal> Decimal::deTexto(const QString& texto)
{
    const QString s = texto.trimmed();
    int i = 0;
    bool negativo = false;
    // The sign is optional; a lone sign has no digits and is rejected below.
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        negativo = s[i++] == u'-';
    i128 valor = 0;
    int escala = 0;
    bool punto = false, digitos = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        // Only ASCII digits are accepted, since isDigit alone would also accept digits from other
        // scripts.
        if (c.isDigit() && c.unicode() < 128) {
            valor = valor * 10 + (c.unicode() - u'0');
            // The magnitude is checked after every digit, so the qint64 minimum is rejected even
            // with a minus sign.
            if (valor > std::numeric_limits<qint64>::max())
                return std::nullopt;
            digitos = true;
            // The scale counts the digits after the point, so "12.50" keeps scale 2 as (1250,2).
            if (punto)
                ++escala;
        } else if (c == u'.' && !punto) {
            punto = true;
        } else if (c == u',' && !punto) {
            continue;
        } else {
            return std::nullopt;
        }
    }
    if (!digitos)
        return std::nullopt;
    return Decimal(static_cast<qint64>(negativo ? -valor : valor), escala);
}

Decimal Decimal::conEscala(int escala) const
{
    if (escala >= escala_)
        return Decimal(aInt64(i128(unscaled_) * potencia10(escala - escala_)), escala);
    const i128 divisor = potencia10(escala_ - escala);
    i128 q = unscaled_ / divisor;
    const i128 r = unscaled_ % divisor;
    // The remainder is compared in absolute value. For (-125,2) to scale 1: q=-12, r=-5, and 10 ≥
    // 10, so q becomes -13, i.e. -1.3.
    if ((r < 0 ? -r : r) * 2 >= divisor)
        q += unscaled_ < 0 ? -1 : 1;
    return Decimal(aInt64(q), escala);
}

qint64 Decimal::entero() const
{
    // C++ integer division truncates, so (-199,2) gives -1.
    return static_cast<qint64>(unscaled_ / potencia10(escala_));
}

double Decimal::toDouble() const
{
    return toString().toDouble();
}

QString Decimal::toString() const
{
    const bool negativo = unscaled_ < 0;
    // The magnitude is taken in 128 bits, so the qint64 minimum negates without overflow.
    i128 a = unscaled_;
    if (negativo)
        a = -a;
    QString digitos;
    do {
        digitos.prepend(QChar(u'0' + int(a % 10)));
        a /= 10;
    } while (a > 0);
    if (escala_ > 0) {
        // Pads to at least escala+1 digits: (-5,4) becomes "00005", then "0.0005", then "-0.0005".
        while (digitos.size() <= escala_)
            digitos.prepend(u'0');
        digitos.insert(digitos.size() - escala_, u'.');
    }
    return negativo ? u'-' + digitos : digitos;
}

Decimal Decimal::operator+(const Decimal& o) const
{
    const auto [a, b] = alinea(*this, o);
    // The result takes the larger scale and throws when it leaves qint64.
    return Decimal(aInt64(a + b), std::max(escala_, o.escala_));
}

Decimal Decimal::operator-(const Decimal& o) const
{
    const auto [a, b] = alinea(*this, o);
    return Decimal(aInt64(a - b), std::max(escala_, o.escala_));
}

std::strong_ordering Decimal::operator<=>(const Decimal& o) const
{
    const auto [a, b] = alinea(*this, o);
    // Comparison ignores scale, so (150,2) equals (15,1).
    return a < b ? std::strong_ordering::less : a > b ? std::strong_ordering::greater : std::strong_ordering::equal;
}

QDateTime instante(const QDate& fecha, const QTime& hora)
{
    return QDateTime(fecha, hora, Qt::UTC);
}

QDateTime instanteVacio()
{
    return instante(QDate(1899, 12, 30), QTime(0, 0));
}

bool esInstanteVacio(const QDateTime& v)
{
    // Only the fields are compared, so any time spec with these fields counts as empty.
    return v.date() == QDate(1899, 12, 30) && v.time() == QTime(0, 0);
}

Valor::Valor(const QDate& v)
{
    // An invalid date leaves the value null; the QTime constructor does the same for times.
    if (v.isValid())
        v_ = v;
}

Valor::Valor(const QTime& v)
{
    if (v.isValid())
        v_ = v;
}

// An invalid input leaves the value null. A local 08:00 is stored as UTC 08:00, not shifted by any
// offset.
Valor::Valor(const QDateTime& v)
{
    // Keep the wall-clock fields whatever the time zone setting was: timestamps are naive.
    if (v.isValid())
        v_ = v.timeSpec() == Qt::UTC ? v : instante(v.date(), v.time());
}

Valor Valor::deVariant(const QVariant& v)
{
    // Both a null variant and an invalid variant give a null Valor.
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
        // Integer types not listed here, unsigned 64-bit among them, reach the default branch and
        // become text.
        return Valor(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    case QMetaType::QDate:
        return v.toDate();
    case QMetaType::QTime:
        return v.toTime();
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QByteArray:
        return v.toByteArray();
    default:
        // A Decimal is recognised only by its exact metatype; everything else not listed becomes
        // text.
        if (v.canConvert<Decimal>() && v.metaType() == QMetaType::fromType<Decimal>())
            return v.value<Decimal>();
        return v.toString();
    }
}

qint64 Valor::toLongLong() const
{
    switch (tipo()) {
    case Tipo::Entero:
        return std::get<qint64>(v_);
    case Tipo::Decimal:
        // Rounds half away from zero: (25,1) gives 3.
        return std::get<Decimal>(v_).conEscala(0).unscaled();
    case Tipo::Real:
        return qRound64(std::get<double>(v_));
    case Tipo::Logico:
        return std::get<bool>(v_) ? 1 : 0;
    case Tipo::Texto: {
        const auto d = Decimal::deTexto(std::get<QString>(v_));
        // Text that does not parse gives 0; "12.5" gives 13.
        return d ? d->conEscala(0).unscaled() : 0;
    }
    default:
        return 0;
    }
}

Decimal Valor::toDecimal() const
{
    switch (tipo()) {
    case Tipo::Decimal:
        return std::get<Decimal>(v_);
    case Tipo::Entero:
    case Tipo::Logico:
        return Decimal::deEntero(toLongLong());
    case Tipo::Real:
        // Goes through fixed text with 9 decimals, so 0.1 becomes (100000000,9). Doubles above
        // about 9.2e9 produce more digits than qint64 holds and give zero.
        return Decimal::deTexto(QString::number(std::get<double>(v_), 'f', 9)).value_or(Decimal());
    case Tipo::Texto:
        return Decimal::deTexto(std::get<QString>(v_)).value_or(Decimal());
    default:
        return {};
    }
}

double Valor::toDouble() const
{
    switch (tipo()) {
    case Tipo::Real:
        return std::get<double>(v_);
    case Tipo::Texto:
        return std::get<QString>(v_).trimmed().toDouble();
    default:
        return toDecimal().toDouble();
    }
}

QString Valor::toString() const
{
    switch (tipo()) {
    case Tipo::Nulo:
        return {};
    case Tipo::Entero:
        return QString::number(std::get<qint64>(v_));
    case Tipo::Decimal:
        return std::get<Decimal>(v_).toString();
    case Tipo::Real:
        return QString::number(std::get<double>(v_), 'g', 15);
    case Tipo::Texto:
        return std::get<QString>(v_);
    case Tipo::Bytes:
        // One character per byte; toByteArray turns non-byte values back with Latin-1.
        return QString::fromLatin1(std::get<QByteArray>(v_));
    case Tipo::Fecha:
        return std::get<QDate>(v_).toString(QStringLiteral("yyyy-MM-dd"));
    case Tipo::Hora:
        return std::get<QTime>(v_).toString(QStringLiteral("HH:mm:ss.zzz"));
    case Tipo::FechaHora:
        return std::get<QDateTime>(v_).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case Tipo::Logico:
        return std::get<bool>(v_) ? QStringLiteral("true") : QStringLiteral("false");
    }
    return {};
}

QByteArray Valor::toByteArray() const
{
    if (tipo() == Tipo::Bytes)
        return std::get<QByteArray>(v_);
    return toString().toLatin1();
}

QDate Valor::toDate() const
{
    switch (tipo()) {
    case Tipo::Fecha:
        return std::get<QDate>(v_);
    case Tipo::FechaHora:
        return std::get<QDateTime>(v_).date();
    case Tipo::Texto:
        // Only the first 10 characters are used, so a date-time text yields its date.
        return QDate::fromString(std::get<QString>(v_).trimmed().left(10), Qt::ISODate);
    default:
        return {};
    }
}

QTime Valor::toTime() const
{
    switch (tipo()) {
    case Tipo::Hora:
        return std::get<QTime>(v_);
    case Tipo::FechaHora:
        return std::get<QDateTime>(v_).time();
    case Tipo::Texto:
        return QTime::fromString(std::get<QString>(v_).trimmed(), Qt::ISODateWithMs);
    default:
        return {};
    }
}

QDateTime Valor::toDateTime() const
{
    switch (tipo()) {
    case Tipo::FechaHora:
        return std::get<QDateTime>(v_);
    case Tipo::Fecha:
        return instante(std::get<QDate>(v_));
    case Tipo::Hora:
        // A time on its own is placed on the same day as instanteVacio.
        return instante(QDate(1899, 12, 30), std::get<QTime>(v_));
    case Tipo::Texto: {
        QDateTime d = QDateTime::fromString(std::get<QString>(v_).trimmed(), Qt::ISODateWithMs);
        // Parsed text is re-stamped as UTC with its fields kept, as in the QDateTime constructor.
        return d.isValid() ? instante(d.date(), d.time()) : QDateTime();
    }
    default:
        return {};
    }
}

bool Valor::toBool() const
{
    switch (tipo()) {
    case Tipo::Logico:
        return std::get<bool>(v_);
    case Tipo::Texto: {
        const QString s = std::get<QString>(v_).trimmed().toLower();
        // Any other text is false.
        return s == u"true" || s == u"1" || s == u"si" || s == u"sí";
    }
    default:
        // Numbers are rounded to an integer first, so 0.4 is false; dates, times and bytes give 0
        // and so false.
        return toLongLong() != 0;
    }
}

QVariant Valor::toVariant() const
{
    switch (tipo()) {
    case Tipo::Nulo:
        return {};
    case Tipo::Entero:
        return std::get<qint64>(v_);
    case Tipo::Decimal:
        return QVariant::fromValue(std::get<Decimal>(v_));
    case Tipo::Real:
        return std::get<double>(v_);
    case Tipo::Texto:
        return std::get<QString>(v_);
    case Tipo::Bytes:
        return std::get<QByteArray>(v_);
    case Tipo::Fecha:
        return std::get<QDate>(v_);
    case Tipo::Hora:
        return std::get<QTime>(v_);
    case Tipo::FechaHora:
        return std::get<QDateTime>(v_);
    case Tipo::Logico:
        return std::get<bool>(v_);
    }
    return {};
}
