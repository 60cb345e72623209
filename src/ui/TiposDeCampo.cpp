/*
 * Maps Firebird column metadata to a TipoCampo, and derives from that kind the buffer size,
 * text-export width, alignment, default display format and display text. tipoDeCampo is the entry
 * point; every other function takes the kind it returns. textoDeValor applies a dictionary-style
 * format when one is given. For dates it converts the letters to Qt's notation; for numbers it
 * splits the pattern into a prefix, a count of decimals and a grouping choice. Without a format it
 * falls back to each kind's default text.
 */
#include "ui/TiposDeCampo.h"

#include "ui/Formatos.h"

#include <ibase.h>

TipoCampo tipoDeCampo(const Columna& c)
{
    switch (c.tipo) {
    case SQL_TEXT:
    case SQL_VARYING:
        return TipoCampo::Texto;
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // The scale is minus the number of decimals. Scale -2 (for example NUMERIC(12,2)) gives
        // Moneda, -6 gives Real, and 0 keeps the integer kind of the storage type.
        if (c.escala < -4)
            return TipoCampo::Real;
        if (c.escala < 0)
            return TipoCampo::Moneda;
        return c.tipo == SQL_SHORT ? TipoCampo::EnteroCorto
               : c.tipo == SQL_LONG ? TipoCampo::Entero
                                    : TipoCampo::EnteroGrande;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return TipoCampo::Real;
    case SQL_TYPE_DATE:
        return TipoCampo::Fecha;
    case SQL_TYPE_TIME:
        return TipoCampo::Hora;
    case SQL_TIMESTAMP:
        return TipoCampo::FechaHora;
    case SQL_BLOB:
        // Only a blob of the text subtype becomes Memo.
        return c.subtipo == isc_blob_text ? TipoCampo::Memo : TipoCampo::Binario;
    case SQL_BOOLEAN:
        return TipoCampo::Logico;
    default:
        // Any other type code becomes Binario, which textoDeValor shows as empty text.
        return TipoCampo::Binario;
    }
}

int tamanoDeDatos(TipoCampo tipo, unsigned longitud)
{
    switch (tipo) {
    // The extra byte is added to the declared length, so VARCHAR(10) gives 11.
    case TipoCampo::Texto: return static_cast<int>(longitud) + 1;
    case TipoCampo::EnteroCorto: return 2;
    case TipoCampo::Entero: return 4;
    case TipoCampo::EnteroGrande:
    case TipoCampo::Real:
    case TipoCampo::Moneda: return 8;
    case TipoCampo::Fecha:
    case TipoCampo::Hora: return 4;
    case TipoCampo::FechaHora: return 8;
    case TipoCampo::MarcaDeTiempo: return 16;
    case TipoCampo::Logico: return 2;
    case TipoCampo::Memo:
    case TipoCampo::Binario: return 0;
    }
    return 0;
}

int anchoTXT(TipoCampo tipo, unsigned longitud, const QString& campo)
{
    // The width is the larger of the data size and the field name, plus 10. Fecha named "FECHA": 4
    // < 5, so 15. FechaHora named "ALTA": 8 + 7 = 15, so 25. Texto of length 30 named "NOMBRE": 31
    // + 10 = 41.
    int ancho = tamanoDeDatos(tipo, longitud);
    if (tipo == TipoCampo::FechaHora)
        ancho += 7;
    const int nombre = static_cast<int>(campo.trimmed().size());
    if (ancho < nombre)
        ancho = nombre;
    return ancho + 10;
}

Alineacion alineacionDe(TipoCampo tipo)
{
    switch (tipo) {
    case TipoCampo::EnteroCorto:
    case TipoCampo::Entero:
    case TipoCampo::Fecha:
    case TipoCampo::Hora:
    case TipoCampo::FechaHora:
    case TipoCampo::MarcaDeTiempo: return Alineacion::Centro;
    case TipoCampo::Real:
    case TipoCampo::Moneda: return Alineacion::Derecha;
    default: return Alineacion::Izquierda;
    }
}

Qt::Alignment alineacionQt(Alineacion a)
{
    switch (a) {
    case Alineacion::Centro: return Qt::AlignCenter;
    case Alineacion::Derecha: return Qt::AlignRight | Qt::AlignVCenter;
    case Alineacion::Izquierda: break;
    }
    // Izquierda, and any value outside the enum, aligns left.
    return Qt::AlignLeft | Qt::AlignVCenter;
}

QString formatoDeVista(TipoCampo tipo)
{
    switch (tipo) {
    // These patterns use the dictionary's letters (n for minutes); formatoQtDeFecha converts them
    // before they are used.
    case TipoCampo::Fecha: return QStringLiteral("dd/mm/yy");
    case TipoCampo::FechaHora:
    case TipoCampo::MarcaDeTiempo: return QStringLiteral("dd/mm/yy hh:nn");
    case TipoCampo::Hora: return QStringLiteral("hh:nn");
    case TipoCampo::Real:
    case TipoCampo::Moneda: return QStringLiteral("###,###,##0.00");
    default: return {};
    }
}

bool esNumerico(TipoCampo tipo)
{
    switch (tipo) {
    case TipoCampo::EnteroCorto:
    case TipoCampo::Entero:
    case TipoCampo::EnteroGrande:
    case TipoCampo::Real:
    case TipoCampo::Moneda: return true;
    default: return false;
    }
}

namespace {

// The dictionary's date letters (m month, n minute) in Qt's notation.
QString formatoQtDeFecha(const QString& formato)
{
    QString r;
    for (QChar c : formato) {
        // The input is read case-insensitively, so "DD/MM/YY HH:NN" becomes "dd/MM/yy HH:mm".
        // Hours always come out as 24-hour H, and separators are copied as they are.
        switch (c.toLower().unicode()) {
        case 'm': r += u'M'; break;
        case 'n': r += u'm'; break;
        case 'h': r += u'H'; break;
        case 'd':
        case 'y':
        case 's': r += c.toLower(); break;
        default:
            r += c;
        }
    }
    return r;
}

// "###,###,##0.00": its decimals and whether thousands are grouped.
QString formatoNumerico(const Valor& v, const QString& formatoDado)
{
    // A literal before the digits ("$###,##0.00") is written in front.
    qsizetype inicio = 0;
    // The prefix is every leading character that is not #, 0, a comma or a point. "$###,##0.00"
    // splits into "$" and "###,##0.00".
    while (inicio < formatoDado.size() && !QStringLiteral("#0,.").contains(formatoDado[inicio]))
        ++inicio;
    const QString prefijo = formatoDado.left(inicio);
    const QString formato = formatoDado.mid(inicio);
    const qsizetype punto = formato.indexOf(u'.');
    // The decimals are the characters after the point: "###,##0.00" gives 2, and a pattern with no
    // point gives 0.
    const int decimales = punto < 0 ? 0 : static_cast<int>(formato.size() - punto - 1);
    QString texto = v.tipo() == Valor::Tipo::Decimal
                        ? formatoNumero(v.toDecimal().unscaled(), v.toDecimal().escala(), decimales)
                        : formatoNumero(v.toDouble(), decimales);
    // If the pattern has no comma, every comma is removed from the formatted text.
    if (!formato.contains(u','))
        texto.remove(u',');
    // The minus sign goes before the prefix: text "-5.00" with prefix "$" gives "-$5.00".
    if (texto.startsWith(u'-'))
        return u'-' + prefijo + texto.mid(1);
    return prefijo + texto;
}

QDateTime comoFechaHora(const Valor& v)
{
    // A date becomes its midnight. A time is placed on 1899-12-30 so that a date-time pattern can
    // format it.
    if (v.tipo() == Valor::Tipo::Fecha)
        return instante(v.toDate());
    if (v.tipo() == Valor::Tipo::Hora)
        return instante(QDate(1899, 12, 30), v.toTime());
    return v.toDateTime();
}

} // namespace

QString textoDeValor(const Valor& v, TipoCampo tipo, const QString& formato)
{
    // Null returns "" before any format is considered.
    if (v.isNull())
        return {};
    // A format is used only for date/time kinds and numeric kinds. A format given for Texto, Memo
    // or Logico is ignored and the default text follows.
    if (!formato.isEmpty()) {
        switch (tipo) {
        case TipoCampo::Fecha:
        case TipoCampo::Hora:
        case TipoCampo::FechaHora:
        case TipoCampo::MarcaDeTiempo:
            return comoFechaHora(v).toString(formatoQtDeFecha(formato));
        default:
            if (esNumerico(tipo))
                return formatoNumerico(v, formato);
        }
    }
    switch (tipo) {
    case TipoCampo::Fecha: return formatoFecha(v.toDate());
    case TipoCampo::Hora: return formatoHoraLarga(v.toTime());
    case TipoCampo::FechaHora:
    case TipoCampo::MarcaDeTiempo: return formatoFechaHora(comoFechaHora(v));
    case TipoCampo::Real:
        // A Decimal value keeps its exact text; a double is written with 15 significant digits.
        return v.tipo() == Valor::Tipo::Decimal ? v.toString() : QString::number(v.toDouble(), 'g', 15);
    case TipoCampo::Logico:
        // Logico is shown as the literal words True and False.
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TipoCampo::Binario: return {};
    default: return v.toString();
    }
}
