/*
 * Checks pure calculation helpers with table-driven cases: pay-period bounds for a date,
 * status-bar panel widths, a version-level parser, and the server and on-disk-structure version
 * checks. Each case passes literal inputs and compares the results, so the expected values spell
 * out the rules these helpers keep.
 */
#include "app/Calculos.h"
#include "support/ImprimeQt.h"

#include <gtest/gtest.h>

namespace {

TEST(CalculaPeriodos, semanalQuincenalYMensual)
{
    // Each case gives a date, a period length in days, and the first and last day of the period
    // that holds that date.
    struct Caso {
        QDate fecha;
        int periodo;
        QDate inicio, fin;
    } casos[] = {
        {QDate(2026, 12, 31), 15, QDate(2026, 12, 16), QDate(2026, 12, 31)},
        {QDate(2026, 12, 15), 15, QDate(2026, 12, 1), QDate(2026, 12, 15)},
        {QDate(2024, 2, 16), 15, QDate(2024, 2, 16), QDate(2024, 2, 29)},
        {QDate(2024, 2, 29), 30, QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {QDate(2026, 12, 31), 30, QDate(2026, 12, 1), QDate(2026, 12, 31)},
        {QDate(2026, 12, 20), 7, QDate(2026, 12, 14), QDate(2026, 12, 20)},  // a Sunday
        {QDate(2026, 12, 14), 7, QDate(2026, 12, 14), QDate(2026, 12, 20)},  // a Monday
        {QDate(2027, 1, 1), 7, QDate(2026, 12, 28), QDate(2027, 1, 3)},
    };
    // For 15 the month splits after the 15th, so 2024-02-16 falls in 16..29 because 2024 is a leap
    // year. For 7 a period runs Monday to Sunday, so 2027-01-01 lands in 2026-12-28..2027-01-03,
    // across the year boundary.
    for (const Caso& c : casos) {
        QDateTime inicio, fin;
        ASSERT_TRUE(CalculaPeriodos(QDateTime(c.fecha, QTime(9, 30), Qt::UTC), c.periodo, inicio, fin));
        EXPECT_EQ(inicio.date(), c.inicio) << c.fecha.toString().toStdString() << " " << c.periodo;
        EXPECT_EQ(fin.date(), c.fin) << c.fecha.toString().toStdString() << " " << c.periodo;
        // The input's time of day is kept on both bounds; only the date is moved.
        EXPECT_EQ(inicio.time(), QTime(9, 30));
        EXPECT_EQ(fin.time(), QTime(9, 30));
    }
    // The outputs start at a known value so the failing call can be shown to leave them untouched.
    QDateTime inicio = QDateTime(QDate(2000, 1, 1), QTime(0, 0)), fin = inicio;
    // A period of 10 is refused: the call returns false and the outputs are not written.
    EXPECT_FALSE(CalculaPeriodos(QDateTime(QDate(2026, 5, 5), QTime()), 10, inicio, fin));
    EXPECT_EQ(inicio.date(), QDate(2000, 1, 1));
}

TEST(Calculos, panelesDeLaBarraDeEstado)
{
    EXPECT_EQ(anchosDePaneles(1000), (std::array<int, 5>{300, 304, 104, 104, 100}));
    EXPECT_EQ(anchosDePaneles(1366), (std::array<int, 5>{408, 412, 140, 140, 136}));
}

TEST(Calculos, nivelDeVersion)
{
    // Only texts starting with 2.5 and ending in a number from 1 to 100 give a level, and
    // surrounding spaces are ignored. 2.5.0, 2.5.101, other prefixes and the empty text all give
    // 0.
    const std::pair<const char*, int> casos[] = {{"2.5.60", 60}, {"2.5.7", 7},  {"2.4.9", 0},  {"", 0},
                                                 {"2.5.101", 0}, {" 2.5.58 ", 58}, {"2.5.0", 0}, {"1.5.3", 0},
                                                 {"2.5.100", 100}, {"3.0.1", 0}};
    for (const auto& [texto, nivel] : casos)
        EXPECT_EQ(NivelVersion(QString::fromLatin1(texto)), nivel) << texto;
}

TEST(Calculos, versionesDeServidorYEstructura)
{
    // Only the major and minor parts count, so 3.0.11 gives 3.0 whether it follows a "V" or a
    // name. Text without a version gives 0.
    EXPECT_DOUBLE_EQ(numeroDeVersionServidor(QStringLiteral("LI-V3.0.11.33637 Firebird 3.0")), 3.0);
    EXPECT_DOUBLE_EQ(numeroDeVersionServidor(QStringLiteral("WI-V2.5.2.26540 Firebird 2.5")), 2.5);
    EXPECT_DOUBLE_EQ(numeroDeVersionServidor(QStringLiteral("Firebird 3.0.11 (embebido)")), 3.0);
    EXPECT_EQ(numeroDeVersionServidor(QStringLiteral("servidor desconocido")), 0);
    // Servers 2.1 and 3.0 pass and 2.0 and 0 fail. Structure versions 12.0 and 11.2 pass, while
    // 11.0 and 10.1 fail.
    EXPECT_TRUE(servidorCompatible(2.1));
    EXPECT_TRUE(servidorCompatible(3.0));
    EXPECT_FALSE(servidorCompatible(2.0));
    EXPECT_FALSE(servidorCompatible(0));
    EXPECT_TRUE(odsCompatible(12, 0));  // Firebird 3
    EXPECT_TRUE(odsCompatible(11, 2));
    EXPECT_FALSE(odsCompatible(11, 0));
    EXPECT_FALSE(odsCompatible(10, 1));
}

} // namespace
