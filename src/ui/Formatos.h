#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// The program's fixed formats, the same on every machine whatever its
// locale: "." decimals, "," thousands, dd/MM/yyyy dates, 24-hour times.

QString formatoFecha(const QDate& fecha);             // "16/12/2026"
QString formatoHora(const QTime& hora);               // "07:05"
QString formatoHoraLarga(const QTime& hora);          // "07:05:09"
QString formatoFechaHora(const QDateTime& fechaHora);  // "16/12/2026 07:05:09"

// "1,234,567.50"
QString formatoNumero(double valor, int decimales);
// An exact decimal kept as a scaled integer (12345678 with escala 4 is
// 1234.5678), for money. Rounds half away from zero when decimales < escala;
// never goes through double.
QString formatoNumero(qint64 sinEscala, int escala, int decimales);

// "16/12/2026" (also "1/2/2026"); anything else gives an invalid date.
QDate leeFecha(const QString& texto);
// "07:05", "7:05" or "07:05:09"; anything else gives an invalid time.
QTime leeHora(const QString& texto);

// "miércoles, 16 de diciembre de 2026", for the date panel.
QString fechaLarga(const QDate& fecha);

// Called once at start-up so Qt's own widgets (spin boxes, calendars) agree
// with the formats above and speak Spanish (installs Qt's own translations).
void fijaLocale();

// Qt's own Spanish texts (standard buttons, file, print, page-setup and
// colour dialogs) from Qt's translations folder; nothing when they are not
// installed. Needs the application object; a second call does nothing.
// True when the translations were found.
bool instalaTraduccionesQt();
