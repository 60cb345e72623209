/*
 * Exercises the fixed-point Decimal, which holds a 64-bit unscaled integer and a scale of decimal
 * places, and Valor, which converts between text, numbers, dates and Decimal. Decimal is parsed
 * from text, rescaled with halves rounded away from zero, added, and compared by value across
 * scales. Valor treats a default value and an invalid date as null, and keeps a timestamp's
 * wall-clock fields without any zone shift.
 */
#include "db/ErrorBD.h"
#include "db/Valor.h"

#include <gtest/gtest.h>

namespace {

TEST(Decimal, textoYEscalaSonExactos)
{
    // The scale is the count of digits after the point, kept even when they are zeros. "1,234.50"
    // drops the comma and gives 123450 at scale 2, and a leading + is accepted and not printed.
    struct Caso {
        const char* texto;
        qint64 unscaled;
        int escala;
        const char* salida;
    } casos[] = {
        {"1234.5678", 12345678, 4, "1234.5678"},
        {"-0.0005", -5, 4, "-0.0005"},
        {"12", 12, 0, "12"},
        {"1,234.50", 123450, 2, "1234.50"},
        {"+0.1", 1, 1, "0.1"},
    };
    for (const auto& c : casos) {
        const auto d = Decimal::deTexto(QString::fromUtf8(c.texto));
        ASSERT_TRUE(d.has_value()) << c.texto;
        EXPECT_EQ(d->unscaled(), c.unscaled) << c.texto;
        EXPECT_EQ(d->escala(), c.escala) << c.texto;
        EXPECT_EQ(d->toString(), QString::fromUtf8(c.salida)) << c.texto;
    }
    // Empty text, letters, two points, exponent notation, a double sign and a lone point all give
    // no value.
    for (const char* malo : {"", "abc", "1.2.3", "1e5", "--1", "."})
        EXPECT_FALSE(Decimal::deTexto(QString::fromUtf8(malo)).has_value()) << malo;
}

TEST(Decimal, redondeaLejosDeCeroYCompara)
{
    // 1234.5678 to two places: the dropped 78 is over half, so 123456 becomes 123457.
    EXPECT_EQ(Decimal(12345678, 4).conEscala(2), Decimal(123457, 2));
    // -1.2345 to two places: the dropped 45 is under half, so the result is -1.23.
    EXPECT_EQ(Decimal(-12345, 4).conEscala(2), Decimal(-123, 2));
    // -1.2355 to three places: the dropped 5 goes away from zero, giving -1.236 rather than
    // -1.235.
    EXPECT_EQ(Decimal(-12355, 4).conEscala(3), Decimal(-1236, 3));
    EXPECT_EQ(Decimal(5, 1).conEscala(0), Decimal(1, 0));
    // Raising the scale multiplies by ten per place: 1.5 becomes 15000 at scale 4.
    EXPECT_EQ(Decimal(15, 1).conEscala(4).unscaled(), 15000);
    // A sum takes the larger scale: 0.1 + 0.02 is 12 at scale 2.
    EXPECT_EQ(Decimal(1, 1) + Decimal(2, 2), Decimal(12, 2));
    // Equality compares the value, not the scale: 1.0 equals 1.
    EXPECT_EQ(Decimal(10, 1), Decimal(1, 0));
    EXPECT_LT(Decimal(-1, 4), Decimal(0, 0));
    // 0.1 + 0.2 is exactly 0.3 here, unlike in binary floating point.
    EXPECT_EQ(Decimal(1, 1) + Decimal(2, 1), Decimal(3, 1));
    // Four more places on the largest qint64 cannot fit, so conEscala throws ErrorBD rather than
    // wrapping.
    EXPECT_THROW(Decimal(std::numeric_limits<qint64>::max(), 0).conEscala(4), ErrorBD);
}

TEST(Valor, conversionesYNulos)
{
    EXPECT_TRUE(Valor().isNull());
    EXPECT_TRUE(Valor(QDate()).isNull());
    EXPECT_EQ(Valor(QStringLiteral("42")).toInt(), 42);
    EXPECT_EQ(Valor(Decimal(12345678, 4)).toString(), QStringLiteral("1234.5678"));
    EXPECT_EQ(Valor(QStringLiteral("1234.5678")).toDecimal(), Decimal(12345678, 4));
    // A double converts through its decimal value: 2.5 becomes 25 at scale 1.
    EXPECT_EQ(Valor(2.5).toDecimal(), Decimal(25, 1));
    EXPECT_EQ(Valor(QDate(2026, 12, 16)).toDateTime(), instante(QDate(2026, 12, 16)));
    EXPECT_EQ(Valor().toString(), QString());
}

TEST(Valor, lasFechasHorasNoDependenDeLaZonaLocal)
{
    // A local timestamp keeps its wall-clock fields; no zone shifts it.
    const QDateTime local(QDate(2026, 4, 5), QTime(2, 30), Qt::LocalTime);
    const QDateTime v = Valor(local).toDateTime();
    EXPECT_EQ(v.date(), QDate(2026, 4, 5));
    EXPECT_EQ(v.time(), QTime(2, 30));
    EXPECT_TRUE(esInstanteVacio(instanteVacio()));
    // The empty instant is dated 1899-12-30, which esInstanteVacio recognises.
    EXPECT_EQ(instanteVacio().date(), QDate(1899, 12, 30));
}

} // namespace
