#pragma once

#include "db/Conexion.h"

#include <QDate>
#include <QString>

class ContextoDeVentana;

// The answer of the incident rules for one employee and date: whether the
// incident may be applied and, when refused, the message to show (empty
// when the refusal is silent).
struct ResultadoDeReglas {
    bool aplica = false;
    QString mensaje;
};

inline const QString kReglaAnual = QStringLiteral("¡La regla anual no permite aplicar esta incidencia!");
inline const QString kReglaMensual = QStringLiteral("¡La regla mensual no permite aplicar esta incidencia!");
inline const QString kReglaQuincenal = QStringLiteral("¡La regla quincenal no permite aplicar esta incidencia!");
inline const QString kReglaSemanal = QStringLiteral("¡La regla semanal no permite aplicar esta incidencia!");
inline const QString kReglaConsecutivos =
    QStringLiteral("¡La regla de días consecutivos no permite aplicar esta incidencia!");
inline const QString kErrorEnConsultaDeIncidencias = QStringLiteral("Error en la consulta de la tabla de incidencias");
inline const QString kComandoNoPermitido = QStringLiteral("Este comando no esta permitido:");

// "La clave de incidencia 99 no ha sido registrada"
QString MensajeIncidenciaNoRegistrada(int clave);
// "¡El día domingo no se puede aplicar esta incidencia!"
QString MensajeDiaNoPermitido(const QDate& fecha);
// "Este comando no esta permitido:\r\r" + the query.
QString MensajeComandoNoPermitido(const QString& consulta);

// The weekday's long name as the program's locale writes it, in lower case.
QString nombreDelDia(const QDate& fecha);

// The counting windows around a date: the fortnight (1 to 15, 16 to the
// month's end) and the week (Monday to Sunday) that contain it.
struct Intervalo {
    QDate desde;
    QDate hasta;
};
Intervalo quincenaDe(const QDate& fecha);
Intervalo semanaDe(const QDate& fecha);

// A custom rule as it will be sent to the server: empty when its text may
// not run. It may not name a writing command (the plain word test, also
// inside longer names), must be one statement beginning, after blanks and
// comments, with SELECT or WITH, and may not move a sequence. A final ";"
// is dropped.
QString consultaDeReglaPermitida(const QString& texto);

// The rules of the incident's catalogue row, in their order: yearly,
// monthly, fortnightly, weekly and consecutive-day limits, the weekday, then
// the custom queries. Each query runs in a read-only transaction of its own,
// rolled back, and gets only the parameters it names (ClaveIncidencia,
// ClaveEmpleado, Fecha). A key of 0 answers no without a message. Database
// errors (a rule without the column Valor, a syntax error) are thrown.
ResultadoDeReglas EvaluaReglasIncidencia(const Conexion& cx, int incidencia, int empleado, const QDate& fecha);

// The same, showing the refusal's message (title "Chelvo", "Aceptar").
bool ChecaReglasIncidencia(ContextoDeVentana& ctx, int incidencia, int empleado, const QDate& fecha);
