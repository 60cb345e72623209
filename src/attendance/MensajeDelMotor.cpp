/*
 * Maps an engine message code to its display text, filling in the minutes for the stay codes and
 * the lateness count for the accumulated-lateness codes.
 */
#include "attendance/MensajeDelMotor.h"

QString TextoDelMensaje(int codigo, int minutos, int retardos)
{
    // Both numbers are formatted up front; each case uses at most one of them and ignores the
    // other.
    const QString n = QString::number(minutos);
    const QString r = QString::number(retardos);
    switch (codigo) {
    // Codes 0 and 1 are refusals and take no number.
    case 0: return QStringLiteral("¡Su horario no esta definido!");
    case 1: return QStringLiteral("¡Usted esta dado de baja y no puede checar!");
    case 2: return QStringLiteral("Entrada con Horario Abierto");
    // Codes 3, 4, 21 and 22 take the minutes: TextoDelMensaje(3, 45, 0) gives "Salida con Horario
    // Abierto, estancia: 45 minutos".
    case 3: return QStringLiteral("Salida con Horario Abierto, estancia: ") + n + QStringLiteral(" minutos");
    case 4: return QStringLiteral("Horario abierto, su estancia debe ser de al menos ") + n + QStringLiteral(" minutos");
    case 5: return QStringLiteral("¡El día de hoy usted tiene una sanción!");
    case 6: return QStringLiteral("¡ Salida después de su horario !");
    case 7: return QStringLiteral("Entrada");
    case 8: return QStringLiteral("Entrada con retardo");
    case 9: return QStringLiteral("Usted ya checó su Entrada");
    case 10: return QStringLiteral("Inicia su horario de comida");
    case 11: return QStringLiteral("Usted ya inicio su horario de comida");
    case 12: return QStringLiteral("Termina su horario de comida");
    case 13: return QStringLiteral("Usted ya termino su horario de comida");
    case 14: return QStringLiteral("Salida");
    case 15: return QStringLiteral("Usted ya checo su Salida");
    case 16: return QStringLiteral("Aun no es hora de entrar");
    case 17: return QStringLiteral("Aun no es hora de ir a comer");
    case 18: return QStringLiteral("Aun no termina su horario de comida");
    case 19: return QStringLiteral("Aun no es hora de salir");
    case 20: return QStringLiteral("Entrada en día no hábil");
    case 21:
        return QStringLiteral("Entrada en día no hábil, su estancia debe ser de al menos ") + n +
               QStringLiteral(" minutos");
    case 22: return QStringLiteral("Salida en día no hábil, estancia: ") + n + QStringLiteral(" minutos");
    case 23: return QStringLiteral("Su entrada en día no hábil no esta autorizada");
    // Codes 24, 26, 30–32 and 36–38 take the lateness count: code 24 with a count of 3 gives "¡¡ 3
    // RETARDOS ES FALTA !!".
    case 24: return QStringLiteral("¡¡ ") + r + QStringLiteral(" RETARDOS ES FALTA !!");
    case 25: return QStringLiteral("Entrada ¡¡ TIENES UN RETARDO ACUMULADO !!");
    case 26: return QStringLiteral("Entrada ¡¡ TIENES ") + r + QStringLiteral(" RETARDOS ACUMULADOS !!");
    // Codes 27–29 (late entry) and 33–35 (on-time entry) are the single-lateness forms for week,
    // fortnight and month and take no count. Codes 30–32 and 36–38 are the counted forms for the
    // same periods.
    case 27: return QStringLiteral("Entrada tarde. Tienes un retardo en la semana.");
    case 28: return QStringLiteral("Entrada tarde. Tienes un retardo en la quincena.");
    case 29: return QStringLiteral("Entrada tarde. Tienes un retardo en el mes.");
    case 30: return QStringLiteral("Entrada tarde. Tienes ") + r + QStringLiteral(" retardos en la semana.");
    case 31: return QStringLiteral("Entrada tarde. Tienes ") + r + QStringLiteral(" retardos en la quincena.");
    case 32: return QStringLiteral("Entrada tarde. Tienes ") + r + QStringLiteral(" retardos en el mes.");
    case 33: return QStringLiteral("Entrada a tiempo. Tienes un retardo en la semana.");
    case 34: return QStringLiteral("Entrada a tiempo. Tienes un retardo en la quincena.");
    case 35: return QStringLiteral("Entrada a tiempo. Tienes un retardo en el mes.");
    case 36: return QStringLiteral("Entrada a tiempo. Tienes ") + r + QStringLiteral(" retardos en la semana.");
    case 37: return QStringLiteral("Entrada a tiempo. Tienes ") + r + QStringLiteral(" retardos en la quincena.");
    case 38: return QStringLiteral("Entrada a tiempo. Tienes ") + r + QStringLiteral(" retardos en el mes.");
    case 39: return QStringLiteral("Entrada a tiempo.");
    case 40: return QStringLiteral("¡¡ Usted no ha checado su entrada !!");
    case 41: return QStringLiteral("Entrada Tiempo Extra");
    case 42: return QStringLiteral("Salida Tiempo Extra");
    // The codes jump from 42 to 100, so 43 to 99 fall to the default.
    case 100: return QStringLiteral("Inicio Receso");
    case 101: return QStringLiteral("Fin Receso");
    // Negative codes also land here.
    default: return QStringLiteral("?");
    }
}
