/*
 * Pins the text formatting and parsing helpers: numbers with comma thousands and a point decimal,
 * from doubles and from scaled 64-bit integers, day/month/year dates, times, and long Spanish
 * dates. The tests that change the default QLocale save it first and restore it at the end, so
 * later tests see the same default. The dialog test needs the QApplication from the global test
 * environment and Qt's translations to be installed.
 */
#include "ui/Formatos.h"

#include "support/ImprimeQt.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

#include <limits>

namespace {

// Each case rounds a double to the given decimals; -0.001 to two decimals expects "0.00" with no
// minus sign, and 1e15 is still grouped in threes.
TEST(FormatoNumero, Flotantes)
{
    const struct { double valor; int decimales; const char* esperado; } casos[] = {
        {0.0, 2, "0.00"},
        {1234567.5, 2, "1,234,567.50"},
        {-1234567.5, 2, "-1,234,567.50"},
        {999.999, 2, "1,000.00"},
        {100000.0, 0, "100,000"},
        {123.0, 0, "123"},
        {0.5, 3, "0.500"},
        {-0.001, 2, "0.00"},
        {1e15, 1, "1,000,000,000,000,000.0"},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(formatoNumero(caso.valor, caso.decimales), caso.esperado)
            << caso.valor << " a " << caso.decimales;
}

// The value is sinEscala / 10^escala, rounded to decimales half away from zero. For example,
// 12345678 at scale 4 is 1234.5678, and to two decimals the 7 rounds up to give 1,234.57. -5 at
// scale 4 is -0.0005, which rounds to zero and loses its sign. The qint64 extremes expect every
// digit, including for min, whose magnitude is one more than max.
TEST(FormatoNumero, EscaladosExactos)
{
    const struct { qint64 sinEscala; int escala; int decimales; const char* esperado; } casos[] = {
        {12345678, 4, 4, "1,234.5678"},
        {12345678, 4, 2, "1,234.57"},
        {-12345678, 4, 2, "-1,234.57"},
        {-5, 4, 4, "-0.0005"},
        {-5, 4, 2, "0.00"},
        {0, 4, 2, "0.00"},
        {125, 2, 1, "1.3"},     // half away from zero
        {-125, 2, 1, "-1.3"},
        {124, 2, 1, "1.2"},
        {9999995, 4, 2, "1,000.00"},  // the carry runs into the integer part
        {99995, 4, 0, "10"},
        {150000, 4, 6, "15.000000"},
        {1234, 0, 2, "1,234.00"},
        {7, 0, 0, "7"},
        {10005, 3, 2, "10.01"},  // as a double 10.005 is 10.00499…, which would give 10.00
        {std::numeric_limits<qint64>::max(), 4, 2, "922,337,203,685,477.58"},
        {std::numeric_limits<qint64>::min(), 4, 4, "-922,337,203,685,477.5808"},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(formatoNumero(caso.sinEscala, caso.escala, caso.decimales), caso.esperado)
            << caso.sinEscala << " escala " << caso.escala << " a " << caso.decimales;
}

// formatoHora drops the seconds without rounding, so 23:59:59 gives 23:59. An invalid QDate gives
// an empty string.
TEST(Formatos, FechasYHoras)
{
    const QDate fecha(2026, 3, 5);
    const QTime hora(7, 5, 9);
    EXPECT_EQ(formatoFecha(fecha), "05/03/2026");
    EXPECT_EQ(formatoHora(hora), "07:05");
    EXPECT_EQ(formatoHora(QTime(23, 59, 59)), "23:59");
    EXPECT_EQ(formatoHoraLarga(hora), "07:05:09");
    EXPECT_EQ(formatoFechaHora(QDateTime(fecha, hora)), "05/03/2026 07:05:09");
    EXPECT_EQ(formatoFecha(QDate()), "");
}

// Day and month may have one or two digits and the text may have outer spaces, but the year needs
// four digits and the separators must be slashes. An impossible date, such as 29 February in 2026
// or month 16, gives an invalid QDate.
TEST(Formatos, LeeFecha)
{
    const struct { const char* texto; QDate esperada; } casos[] = {
        {"16/12/2026", QDate(2026, 12, 16)},
        {"1/2/2026", QDate(2026, 2, 1)},
        {" 05/03/2026 ", QDate(2026, 3, 5)},
        {"29/02/2028", QDate(2028, 2, 29)},
        {"29/02/2026", QDate()},
        {"31/04/2026", QDate()},
        {"12/16/2026", QDate()},
        {"2026-12-16", QDate()},
        {"16/12/26", QDate()},
        {"", QDate()},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(leeFecha(caso.texto), caso.esperada) << caso.texto;
}

// Hours run from 0 to 23 and minutes from 0 to 59. A point as separator, or empty text, gives an
// invalid QTime.
TEST(Formatos, LeeHora)
{
    const struct { const char* texto; QTime esperada; } casos[] = {
        {"07:05", QTime(7, 5)},
        {"7:05", QTime(7, 5)},
        {"23:59:58", QTime(23, 59, 58)},
        {"00:00", QTime(0, 0)},
        {"24:00", QTime()},
        {"12:60", QTime()},
        {"7.05", QTime()},
        {"", QTime()},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(leeHora(caso.texto), caso.esperada) << caso.texto;
}

// Weekday and month names are lower-case Spanish with their accents, so the expected text is
// decoded from UTF-8.
TEST(Formatos, FechaLarga)
{
    const struct { QDate fecha; const char* esperada; } casos[] = {
        {QDate(2026, 12, 16), "miércoles, 16 de diciembre de 2026"},
        {QDate(2026, 1, 4), "domingo, 4 de enero de 2026"},
        {QDate(2026, 2, 28), "sábado, 28 de febrero de 2026"},
        {QDate(2025, 9, 1), "lunes, 1 de septiembre de 2025"},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(fechaLarga(caso.fecha), QString::fromUtf8(caso.esperada));
    EXPECT_EQ(fechaLarga(QDate()), "");
}

// The German default locale would swap point and comma, so equal results show the helpers' output
// does not follow QLocale's default.
TEST(Formatos, NoDependenDelLocaleDeLaMaquina)
{
    // A default-constructed QLocale copies the current default, so setDefault(anterior) at the end
    // undoes the German setting.
    const QLocale anterior;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(formatoNumero(1234567.5, 2), "1,234,567.50");
    EXPECT_EQ(formatoNumero(qint64(12345678), 4, 2), "1,234.57");
    EXPECT_EQ(formatoFecha(QDate(2026, 12, 16)), "16/12/2026");
    EXPECT_EQ(formatoHoraLarga(QTime(18, 30, 0)), "18:30:00");
    EXPECT_EQ(leeFecha("16/12/2026"), QDate(2026, 12, 16));
    EXPECT_EQ(fechaLarga(QDate(2026, 12, 16)), "miércoles, 16 de diciembre de 2026");
    QLocale::setDefault(anterior);
}

TEST(Formatos, FijaLocaleDaPuntoYComa)
{
    const QLocale anterior;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // fijaLocale replaces the default, even the German one set just before, with one that writes
    // and reads comma thousands and a point decimal.
    fijaLocale();
    const QLocale locale;
    EXPECT_EQ(locale.toString(1234567.5, 'f', 2), "1,234,567.50");
    EXPECT_EQ(locale.toDouble("1,234.5"), 1234.5);
    QLocale::setDefault(anterior);
}

// Qt's own dialogs and widgets speak Spanish once the program has set its
// locale: standard buttons, the file dialog and the calendar's names.
TEST(Formatos, DialogosDeQtEnEspanol)
{
    const QLocale anterior;
    fijaLocale();
    // Without the translations installed, Qt's widgets keep their English texts, so every later
    // check would fail for that reason alone.
    ASSERT_TRUE(instalaTraduccionesQt()) << "faltan las traducciones de Qt (qt6-translations-l10n)";

    QMessageBox caja;
    caja.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(caja.button(QMessageBox::Cancel)->text(), "Cancelar");
    // remove(u'&') strips the mnemonic marker that a translated label may carry.
    EXPECT_EQ(caja.button(QMessageBox::Yes)->text().remove(u'&'), "Sí");

    QFileDialog dialogo(nullptr, QString(), QString(), QStringLiteral("*.txt"));
    // DontUseNativeDialog forces Qt's own widget dialog, whose QDialogButtonBox can be found with
    // findChild.
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    const QDialogButtonBox* botones = dialogo.findChild<QDialogButtonBox*>();
    ASSERT_NE(botones, nullptr);
    EXPECT_EQ(botones->button(QDialogButtonBox::Cancel)->text().remove(u'&'), "Cancelar");
    EXPECT_EQ(botones->button(QDialogButtonBox::Save)->text().remove(u'&'), "Guardar");

    QCalendarWidget calendario;
    calendario.setSelectedDate(QDate(2026, 12, 16));
    // The month tool button is found by its internal Qt object name and shows the selected month's
    // name.
    const QToolButton* mes = calendario.findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(mes, nullptr);
    EXPECT_EQ(mes->text(), "diciembre");
    // QLocale numbers days from Monday as 1, so 3 is Wednesday.
    EXPECT_EQ(calendario.locale().dayName(3, QLocale::LongFormat), "miércoles");
    QLocale::setDefault(anterior);
}

}  // namespace
