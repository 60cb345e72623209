/*
 * Turns day numbers, minute counts, dates and formatted text into the labels and values windows
 * show, and builds XML names from field names. No function here keeps state. NombreDeElementoXML
 * runs LimpiaNombreXML first and then the character check, and the last two functions pass
 * straight to the platform layer.
 */
#include "ui/Conversiones.h"

#include "platform/Rutas.h"

QString NombreDelDia(int dia)
{
    static const char* const nombres[] = {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo"};
    // Index dia - 1 maps 1..7 onto the array, and this range test keeps any other number from
    // reading outside it.
    if (dia < 1 || dia > 7)
        return {};
    return QString::fromLatin1(nombres[dia - 1]);
}

QString MinutosAHora(int minutos)
{
    const int horas = minutos / 60;
    const int resto = minutos % 60;
    return QString::number(horas) + (resto < 10 ? QStringLiteral(":0") : QStringLiteral(":")) + QString::number(resto);
}

int DiasEntre(const QDate& a, const QDate& b)
{
    // With a = 3 Jan 2025 (day 3) and b = 30 Dec 2024 (day 365), 3 - 365 gives -362, and adding
    // 2024's 366 days gives 4.
    int dias = a.dayOfYear() - b.dayOfYear();
    if (b.year() < a.year())
        dias += b.daysInYear();
    return dias;
}

int MinutosEntre(const QDateTime& a, const QDateTime& b)
{
    const auto minutos = [](const QDateTime& x) {
        return x.date().dayOfYear() * 1440 + x.time().hour() * 60 + x.time().minute();
    };
    return minutos(a) - minutos(b);
}

int RotaDia(int a, int b)
{
    // Wraps past Sunday: 6 moved 3 ahead gives 9, so the result is 9 - 7 = 2. A sum below 8 stays
    // as it is.
    return a + b < 8 ? a + b : a + b - 7;
}

double TextoANumero(const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return 0;
    QString limpio;
    for (QChar c : texto) {
        if (c == u'-' || c == u'.' || (c >= u'0' && c <= u'9'))
            limpio += c;
    }
    // Accounting negatives: "(15.00)" keeps "15.00", and this step adds the "-" to give -15. A
    // text that already holds "-" keeps its own sign.
    if (texto.contains(u'(') && texto.contains(u')') && !texto.contains(u'-'))
        limpio.prepend(u'-');
    bool ok = false;
    const double n = limpio.toDouble(&ok);  // QString::toDouble ignores the locale
    return ok ? n : 0;
}

QString LimpiaNombreXML(const QString& texto, bool conGuion)
{
    if (texto.trimmed().isEmpty())
        return texto;
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto) {
        switch (c.unicode()) {
        case u' ': r += conGuion ? u'_' : u' '; break;
        case u'\'': r += u' '; break;
        case u'á': case u'à': r += u'a'; break;
        case u'é': case u'è': r += u'e'; break;
        case u'í': case u'ì': r += u'i'; break;
        case u'ó': case u'ò': r += u'o'; break;
        case u'ú': case u'ù': r += u'u'; break;
        default: r += c;
        }
    }
    return r;
}

namespace {

// XML 1.0 name characters, kept to letters, digits and "_-." so any parser
// takes the name.
bool caracterDeNombre(QChar c, bool primero)
{
    if (c.isLetter() || c == u'_')
        return true;
    return !primero && (c.isDigit() || c == u'-' || c == u'.');
}

} // namespace

QString NombreDeElementoXML(const QString& campo)
{
    QString r = LimpiaNombreXML(campo.trimmed(), true);
    for (QChar& c : r) {
        if (!caracterDeNombre(c, false))
            c = u'_';
    }
    // "7o. Día" becomes "7o._Dia" and then "_7o._Dia". "% Falta" becomes "__Falta", whose first
    // "_" can already start a name, so nothing is added.
    if (r.isEmpty() || !caracterDeNombre(r[0], true))
        r.prepend(u'_');
    return r;
}

QString UsuarioWindows()
{
    return NombreUsuarioSistema();
}

QString NombreComputadora()
{
    return NombreEquipo();
}
