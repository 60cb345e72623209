/*
 * Checks, through table-driven cases, how Firebird column descriptors are classified into field
 * types and alignments, how wide a text-export column must be for a type, length and field name,
 * and how values become text under dictionary format strings. Each test fills a const array of
 * anonymous structs and loops over it with EXPECT_EQ, streaming identifying data so a failing row
 * can be found.
 */
#include "ui/TiposDeCampo.h"

#include <gtest/gtest.h>

#include <ibase.h>

namespace {

// Sets only the four members the classifier reads; the zero defaults describe an unscaled type
// with no length and subtype 0.
Columna col(unsigned tipo, int escala = 0, unsigned longitud = 0, int subtipo = 0)
{
    Columna c;
    c.tipo = tipo;
    c.escala = escala;
    c.longitud = longitud;
    c.subtipo = subtipo;
    return c;
}

} // namespace

// The cases expect a negative scale to turn an integer type into Moneda at -2 and -4 but into Real
// at -6, and a BLOB to be Memo for subtype 1 and Binario for subtype 0.
TEST(TiposDeCampo, deFirebird)
{
    const struct {
        Columna c;
        TipoCampo tipo;
        Alineacion alineacion;
    } casos[] = {
        {col(SQL_VARYING, 0, 60), TipoCampo::Texto, Alineacion::Izquierda},
        {col(SQL_TEXT, 0, 1), TipoCampo::Texto, Alineacion::Izquierda},
        {col(SQL_SHORT), TipoCampo::EnteroCorto, Alineacion::Centro},
        {col(SQL_LONG), TipoCampo::Entero, Alineacion::Centro},
        {col(SQL_INT64), TipoCampo::EnteroGrande, Alineacion::Izquierda},
        {col(SQL_INT64, -4), TipoCampo::Moneda, Alineacion::Derecha},   // Decimal(12,4)
        {col(SQL_LONG, -2), TipoCampo::Moneda, Alineacion::Derecha},    // Numeric(9,2)
        {col(SQL_INT64, -6), TipoCampo::Real, Alineacion::Derecha},     // Numeric(18,6)
        {col(SQL_DOUBLE), TipoCampo::Real, Alineacion::Derecha},
        {col(SQL_FLOAT), TipoCampo::Real, Alineacion::Derecha},
        {col(SQL_TYPE_DATE), TipoCampo::Fecha, Alineacion::Centro},
        {col(SQL_TYPE_TIME), TipoCampo::Hora, Alineacion::Centro},
        {col(SQL_TIMESTAMP), TipoCampo::FechaHora, Alineacion::Centro},
        {col(SQL_BLOB, 0, 8, 1), TipoCampo::Memo, Alineacion::Izquierda},
        {col(SQL_BLOB, 0, 8, 0), TipoCampo::Binario, Alineacion::Izquierda},
        {col(SQL_BOOLEAN), TipoCampo::Logico, Alineacion::Izquierda},
    };
    for (const auto& c : casos) {
        // The raw tipo and escala go into the failure message so the failing row can be told
        // apart.
        EXPECT_EQ(tipoDeCampo(c.c), c.tipo) << c.c.tipo << " " << c.c.escala;
        EXPECT_EQ(alineacionDe(c.tipo), c.alineacion) << c.c.tipo;
    }
}

// A name longer than the type's own width widens the column: "FechaHoraDeLaChecada" (20
// characters) expects 30 where "Fecha" expects 25, and for Entero "Clave" expects 15 against 14
// for "N".
TEST(TiposDeCampo, anchosDelTexto)
{
    const struct {
        TipoCampo tipo;
        unsigned longitud;
        const char* campo;
        int ancho;
    } casos[] = {
        {TipoCampo::FechaHora, 0, "Fecha", 25},                // 8 + 7 + 10
        {TipoCampo::FechaHora, 0, "FechaHoraDeLaChecada", 30},  // the name is longer
        {TipoCampo::Entero, 0, "Clave", 15},                   // 5 > 4
        {TipoCampo::Entero, 0, "N", 14},
        {TipoCampo::Texto, 60, "Nombre", 71},
        {TipoCampo::EnteroCorto, 0, "  Dia  ", 13},
        {TipoCampo::Fecha, 0, "F", 14},
        {TipoCampo::Memo, 0, "Obs", 13},
    };
    for (const auto& c : casos)
        EXPECT_EQ(anchoTXT(c.tipo, c.longitud, QString::fromLatin1(c.campo)), c.ancho) << c.campo;
}

TEST(TiposDeCampo, textosConFormatoDelDiccionario)
{
    // Both FechaHora rows use this one instant, so the formatted and default renderings can be
    // compared.
    const QDateTime t = instante(QDate(2026, 12, 16), QTime(7, 5, 9));
    // "nn" means minutes and "mm" means month. An empty format falls back to a default such as
    // 16/12/2026. Decimal(12345678, 4) is 1234.5678, which rounds to 1,234.57 under a two-decimal
    // mask. The minus sign goes before the currency symbol. An empty Valor gives empty text
    // whatever the format.
    const struct {
        Valor v;
        TipoCampo tipo;
        const char* formato;
        const char* texto;
    } casos[] = {
        {Valor(QDate(2026, 12, 16)), TipoCampo::Fecha, "dd/mm/yy", "16/12/26"},
        {Valor(QDate(2026, 12, 16)), TipoCampo::Fecha, "", "16/12/2026"},
        {Valor(t), TipoCampo::FechaHora, "dd/mm/yy hh:nn", "16/12/26 07:05"},
        {Valor(t), TipoCampo::FechaHora, "", "16/12/2026 07:05:09"},
        {Valor(QTime(7, 5, 9)), TipoCampo::Hora, "hh:nn", "07:05"},
        {Valor(1234567.5), TipoCampo::Real, "###,###,##0.00", "1,234,567.50"},
        {Valor(Decimal(12345678, 4)), TipoCampo::Moneda, "###,###,##0.00", "1,234.57"},
        {Valor(Decimal(12345678, 4)), TipoCampo::Moneda, "", "1234.5678"},
        {Valor(Decimal(12345678, 4)), TipoCampo::Moneda, "$###,###,##0.00", "$1,234.57"},
        {Valor(-1234.5), TipoCampo::Real, "$###,###,##0.00", "-$1,234.50"},
        {Valor(0.5), TipoCampo::Real, "", "0.5"},
        {Valor(42), TipoCampo::Entero, "", "42"},
        {Valor(), TipoCampo::Entero, "", ""},
        {Valor(), TipoCampo::Fecha, "dd/mm/yy", ""},
        {Valor(QStringLiteral("Ana")), TipoCampo::Texto, "", "Ana"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(textoDeValor(c.v, c.tipo, QString::fromLatin1(c.formato)), QString::fromLatin1(c.texto)) << c.texto;
    // Texto has no view format, so it is expected to give a null QString.
    EXPECT_EQ(formatoDeVista(TipoCampo::FechaHora), QStringLiteral("dd/mm/yy hh:nn"));
    EXPECT_EQ(formatoDeVista(TipoCampo::Texto), QString());
}
