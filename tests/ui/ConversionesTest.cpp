/*
 * Checks the text, number and date helpers of ui/Conversiones with tables of inputs and expected
 * results, tagging each failure with its input.
 */
#include "ui/Conversiones.h"

#include <gtest/gtest.h>

TEST(Conversiones, textoANumero)
{
    // Parentheses make the value negative, a currency sign and thousands commas or spaces are
    // dropped, text after the number is ignored ("12 hrs" gives 12), and text that does not read,
    // like "1.2.3" or "abc", gives 0.
    const struct {
        const char* texto;
        double numero;
    } casos[] = {
        {"$1,234.50", 1234.5}, {"(15.00)", -15},  {"abc", 0},     {"", 0},       {"   ", 0},
        {"-7.25", -7.25},      {"(-3)", -3},      {"1 000", 1000}, {"1.2.3", 0}, {"12 hrs", 12},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(TextoANumero(QString::fromUtf8(c.texto)), c.numero) << c.texto;
}

TEST(Conversiones, minutosAHora)
{
    // Hours do not wrap at 24: 1505 minutes are 25 h 5 min, "25:05"; minutes always take two
    // digits.
    const std::pair<int, const char*> casos[] = {{65, "1:05"}, {600, "10:00"}, {0, "0:00"}, {59, "0:59"},
                                                 {1505, "25:05"}, {70, "1:10"}};
    for (const auto& [minutos, texto] : casos)
        EXPECT_EQ(MinutosAHora(minutos), QString::fromLatin1(texto)) << minutos;
}

TEST(Conversiones, diasYMinutosEntre)
{
    // The first date minus the second: 2 Jan 2024 minus 30 Dec 2023 is 3; swapping the dates gives
    // a negative count.
    EXPECT_EQ(DiasEntre(QDate(2024, 1, 2), QDate(2023, 12, 30)), 3);
    EXPECT_EQ(DiasEntre(QDate(2025, 1, 1), QDate(2024, 12, 31)), 1);  // leap year 2024 has 366 days
    EXPECT_EQ(DiasEntre(QDate(2024, 3, 1), QDate(2024, 2, 28)), 2);
    EXPECT_EQ(DiasEntre(QDate(2024, 2, 28), QDate(2024, 3, 1)), -2);
    // 23:50 to midnight is 10 minutes plus 490 to 8:10, 500 in all; the 59 seconds are dropped.
    // The next check shows only day of year and time counting: 1 Jan 2025 minus 31 Dec 2024 gives
    // (1 − 366) days less 23 hours.
    EXPECT_EQ(MinutosEntre(QDateTime(QDate(2024, 3, 2), QTime(8, 10, 59)), QDateTime(QDate(2024, 3, 1), QTime(23, 50))),
              500);
    // The year is ignored.
    EXPECT_EQ(MinutosEntre(QDateTime(QDate(2025, 1, 1), QTime(0, 0)), QDateTime(QDate(2024, 12, 31), QTime(23, 0))),
              (1 - 366) * 1440 - 23 * 60);
}

TEST(Conversiones, rotaDiaYNombreDelDia)
{
    // The sum wraps within 1..7: 5+2 is 7, 6+2 is 8 and gives 1, 7+7 is 14 and gives 7, 3+6 is 9
    // and gives 2.
    const struct {
        int a, b, dia;
    } rotaciones[] = {{1, 0, 1}, {5, 2, 7}, {6, 2, 1}, {7, 7, 7}, {3, 6, 2}};
    for (const auto& r : rotaciones)
        EXPECT_EQ(RotaDia(r.a, r.b), r.dia) << r.a << "+" << r.b;
    // Only 1 to 7 have names; 0 and 8 give an empty text.
    const char* nombres[] = {"", "Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo", ""};
    for (int d = 0; d <= 8; ++d)
        EXPECT_EQ(NombreDelDia(d), QString::fromLatin1(nombres[d])) << d;
}

TEST(Conversiones, limpiaNombreXML)
{
    // With the flag, spaces become underscores while an apostrophe becomes a space; lowercase
    // accented vowels lose their accents, ñ and uppercase letters keep theirs; blank and empty
    // texts pass unchanged.
    const struct {
        const char* texto;
        bool guion;
        const char* limpio;
    } casos[] = {
        {"Ángel O'Neil", true, "Ángel_O Neil"},
        {"Hora Entrada", true, "Hora_Entrada"},
        {"Hora Entrada", false, "Hora Entrada"},
        {"àéèíìóòúù ñ ÉÑ", false, "aeeiioouu ñ ÉÑ"},
        {"   ", true, "   "},
        {"", true, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(LimpiaNombreXML(QString::fromUtf8(c.texto), c.guion), QString::fromUtf8(c.limpio)) << c.texto;
}

TEST(Conversiones, nombresDeElementoXMLSiempreValidos)
{
    // Each character that is not a letter, digit or dot becomes "_", accents are dropped, a
    // leading digit gets a "_" in front, and an empty name becomes "_".
    const std::pair<const char*, const char*> casos[] = {
        {"Hora Entrada", "Hora_Entrada"}, {"% Falta", "__Falta"},   {"7o. Día", "_7o._Dia"},
        {"CLAVEEMPLEADO", "CLAVEEMPLEADO"}, {"A/B (c)", "A_B__c_"}, {"", "_"},
    };
    for (const auto& [campo, nombre] : casos)
        EXPECT_EQ(NombreDeElementoXML(QString::fromUtf8(campo)), QString::fromUtf8(nombre)) << campo;
}

TEST(Conversiones, usuarioYComputadora)
{
    // Only checked for being non-empty, as the values depend on the machine.
    EXPECT_FALSE(UsuarioWindows().isEmpty());
    EXPECT_FALSE(NombreComputadora().isEmpty());
}
