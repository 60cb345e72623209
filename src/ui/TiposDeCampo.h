#pragma once

#include "db/Consulta.h"

#include <Qt>
#include <QString>

// The kind of a grid field, derived once from Firebird's result metadata.
// It decides alignment, export widths, display formats and workbook cell
// types, so every grid and export agrees.
//
// Mapping of Firebird types:
//   CHAR, VARCHAR                      -> Texto
//   SMALLINT / INTEGER / BIGINT        -> EnteroCorto / Entero / EnteroGrande
//   NUMERIC, DECIMAL with 1 to 4 decimals (stored as SMALLINT, INTEGER or
//     BIGINT with a negative scale)    -> Moneda: money columns are
//     Decimal(12,4); they show and export as amounts
//   NUMERIC, DECIMAL with more decimals,
//     FLOAT, DOUBLE PRECISION          -> Real
//   NUMERIC, DECIMAL with no decimals  -> the integer kind of its storage
//   DATE / TIME / TIMESTAMP            -> Fecha / Hora / FechaHora
//   BLOB SUB_TYPE TEXT                 -> Memo
//   other BLOBs                        -> Binario
//   BOOLEAN                            -> Logico
// MarcaDeTiempo is never derived from Firebird (its TIMESTAMP is a
// date-time); a grid may declare a column of that kind itself.
enum class TipoCampo {
    Texto,
    EnteroCorto,
    Entero,
    EnteroGrande,
    Real,
    Moneda,
    Fecha,
    Hora,
    FechaHora,
    MarcaDeTiempo,
    Memo,
    Binario,
    Logico,
};

TipoCampo tipoDeCampo(const Columna& c);

// Bytes the field would take in a record buffer: declared length + 1 for
// text, 2 small integer, 4 integer, 8 big integer, float and currency,
// 4 date and time, 8 date-time, 16 timestamp, 2 boolean, 0 blobs.
int tamanoDeDatos(TipoCampo tipo, unsigned longitud);

// Width of a column in the fixed-width text export.
int anchoTXT(TipoCampo tipo, unsigned longitud, const QString& campo);

enum class Alineacion { Izquierda, Centro, Derecha };

// Centred: integers (not big ones), dates and times; right: float and
// currency; left: everything else.
Alineacion alineacionDe(TipoCampo tipo);
Qt::Alignment alineacionQt(Alineacion a);

// The display format the dictionary gives each kind ("dd/mm/yy",
// "dd/mm/yy hh:nn", "hh:nn", "###,###,##0.00"); empty: keep the default.
QString formatoDeVista(TipoCampo tipo);

// A value's display text. `formato` uses the dictionary's notation: d m y
// for dates, h n s for times, "#,##0.00"-like patterns for numbers. An
// empty format gives the kind's default text. Null gives "".
QString textoDeValor(const Valor& v, TipoCampo tipo, const QString& formato = {});

bool esNumerico(TipoCampo tipo);
