/*
 * Helpers for calendar periods, status-bar layout and version checks. They are independent
 * functions with no shared state: pay-period bounds, panel widths, the patch level of a "2.5.N"
 * text, and server and on-disk-structure thresholds.
 */
#include "app/Calculos.h"

#include <QRegularExpression>

bool CalculaPeriodos(const QDateTime& fecha, int periodoRetardos, QDateTime& inicio, QDateTime& fin)
{
    const QDate d = fecha.date();
    const QTime t = fecha.time();
    QDate desde, hasta;
    switch (periodoRetardos) {
    case 7:
        // dayOfWeek is 1 for Monday, so a Wednesday (3) steps back two days to Monday.
        desde = d.addDays(-(d.dayOfWeek() - 1));
        hasta = desde.addDays(6);
        break;
    case 15:
        if (d.day() > 15) {
            desde = QDate(d.year(), d.month(), 16);
            // Last day of the month: Feb 20, 2024 gives Feb 16 to Feb 29.
            hasta = QDate(d.year(), d.month(), 1).addMonths(1).addDays(-1);
        } else {
            desde = QDate(d.year(), d.month(), 1);
            hasta = QDate(d.year(), d.month(), 15);
        }
        break;
    case 30:
        desde = QDate(d.year(), d.month(), 1);
        hasta = desde.addMonths(1).addDays(-1);
        break;
    default:
        return false;
    }
    inicio = QDateTime(desde, t, fecha.timeSpec());
    fin = QDateTime(hasta, t, fecha.timeSpec());
    return true;
}

std::array<int, 5> anchosDePaneles(int w)
{
    const int decimo = w / 10;
    // w=800 gives decimo 80, so the widths are 240, 244, 84, 84, 80.
    return {decimo * 3, decimo * 3 + 4, decimo + 4, decimo + 4, decimo};
}

int NivelVersion(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return 0;
    QString mayor;
    if (const auto i = t.indexOf(QStringLiteral("1.")); i >= 0)
        mayor = t.mid(i, 3);
    // This search runs after the "1." one, so a "2." match wins. mid keeps three characters, such
    // as "2.5".
    if (const auto i = t.indexOf(QStringLiteral("2.")); i >= 0)
        mayor = t.mid(i, 3);
    bool ok = false;
    const double v = mayor.toDouble(&ok);
    if (!ok || v < 2.5)
        return 0;
    // Only an exact text matches, so "2.5.3a" returns 0.
    for (int parche = 0; parche <= 100; ++parche)
        if (t == QStringLiteral("2.5.%1").arg(parche))
            return parche;
    return 0;
}

double numeroDeVersionServidor(const QString& texto)
{
    static const QRegularExpression numero(QStringLiteral("(\\d+)\\.(\\d+)"));
    const auto m = numero.match(texto);
    if (!m.hasMatch())
        return 0;
    // "3.0" gives 3 + 0/10.0 = 3.0.
    return m.captured(1).toInt() + m.captured(2).toInt() / 10.0;
}

bool servidorCompatible(double numeroVersion)
{
    // The epsilon keeps 2 + 1/10.0 accepted despite floating-point rounding.
    return numeroVersion >= 2.1 - 1e-9;
}

bool odsCompatible(int mayor, int menor)
{
    // 11.0 fails; 11.1 and 12.0 pass.
    return mayor > 11 || (mayor == 11 && menor >= 1);
}
