/*
 * Tests TVMDiccionario: lookup by field name, applying titles and formats to a TRejillaDeDatos
 * view, preferring the row of a column's own table, finding grid columns by their tooltip, and
 * column kinds taken from the result metadata of a test company database. The grid tests build the
 * view from a QStandardItemModel and ColumnaDeVista descriptions made by columna.
 */
#include "db/ModeloConsulta.h"
#include "support/BaseDePrueba.h"
#include "ui/Diccionario.h"
#include "ui/Mensaje.h"
#include "ui/RejillaDeDatos.h"

#include <gtest/gtest.h>

#include <QStandardItemModel>
#include <QTableWidget>

namespace {

ColumnaDeVista columna(const char* campo, const char* titulo, TipoCampo tipo, unsigned longitud = 0)
{
    ColumnaDeVista c;
    c.campo = QString::fromUtf8(campo);
    c.titulo = QString::fromUtf8(titulo);
    c.tipo = tipo;
    c.longitud = longitud;
    return c;
}

} // namespace

TEST(Diccionario, buscaElPrimeroSinImportarMayusculas)
{
    TVMDiccionario d;
    // The values fill Tabla, Campo, Titulo, Descripcion and Alineacion in that order, as the
    // checks below read them back.
    d.Agrega({"Checadas", "Fecha", "Fecha", "Fecha y hora del evento", "I"});
    d.Agrega({"Festivos", "FECHA", "Día festivo", "Fecha", "C"});
    d.Agrega({"Empleados", "Nombre", "Nombre", "Nombre del empleado", "I"});
    // "fecha" matches both "Fecha" and "FECHA"; the row added first, Checadas, wins.
    const TDic f = d.Busca(QStringLiteral("fecha"));
    EXPECT_EQ(f.Tabla, QStringLiteral("Checadas"));
    EXPECT_EQ(f.Descripcion, QStringLiteral("Fecha y hora del evento"));
    // A miss gives a TDic with every member empty instead of failing.
    const TDic nada = d.Busca(QStringLiteral("Sueldo"));
    EXPECT_TRUE(nada.Tabla.isEmpty() && nada.Campo.isEmpty() && nada.Titulo.isEmpty() && nada.Descripcion.isEmpty() &&
                nada.Alineacion.isEmpty());
    d.Limpia();
    EXPECT_EQ(d.size(), 0);
    EXPECT_TRUE(d.Busca(QStringLiteral("Nombre")).Titulo.isEmpty());
}

TEST(Diccionario, aplicaTitulosYFormatosALaVista)
{
    QStandardItemModel fuente(1, 4);
    fuente.setData(fuente.index(0, 0), QStringLiteral("Ana"));
    // UTC, so the shown text is exactly "04/03/26 08:15": day, month, two-digit year, no seconds.
    fuente.setData(fuente.index(0, 1), QDateTime(QDate(2026, 3, 4), QTime(8, 15, 30), Qt::UTC));
    fuente.setData(fuente.index(0, 2), 1234.5);
    fuente.setData(fuente.index(0, 3), QStringLiteral("x"));
    TRejillaDeDatos rejilla;
    // The last column has no field, so no dictionary row can match it and it keeps its own title.
    rejilla.setModelo(&fuente, {columna("NOMBRE", "NOMBRE", TipoCampo::Texto, 40),
                                columna("ENTRADA", "ENTRADA", TipoCampo::FechaHora),
                                columna("SALARIO", "Sueldo propio", TipoCampo::Moneda),
                                columna("", "Sin campo", TipoCampo::Texto)});
    TVMDiccionario d;
    d.Agrega({"Empleados", "Nombre", "Nombre(s)", "", "I"});
    d.Agrega({"Asistencia", "Entrada", "Hora de entrada", "", "C"});
    // Salario's row has a blank title, so the grid keeps "Sueldo propio".
    d.Agrega({"Puestos", "Salario", "   ", "", "D"});  // blank title: the grid keeps its own
    d.AplicaAVista(rejilla);
    const ModeloDeRejilla* m = rejilla.modelo();
    const auto titulo = [&](int c) { return m->headerData(c, Qt::Horizontal).toString(); };
    // The view's "NOMBRE" matches the row's "Nombre" despite the case.
    EXPECT_EQ(titulo(0), QStringLiteral("Nombre(s)"));
    EXPECT_EQ(titulo(1), QStringLiteral("Hora de entrada"));
    EXPECT_EQ(titulo(2), QStringLiteral("Sueldo propio"));
    EXPECT_EQ(titulo(3), QStringLiteral("Sin campo"));
    EXPECT_EQ(m->texto(0, 1), QStringLiteral("04/03/26 08:15"));
    // The money value shows with a thousands comma and two decimals, aligned right and centered
    // vertically.
    EXPECT_EQ(m->texto(0, 2), QStringLiteral("1,234.50"));
    EXPECT_EQ(m->data(m->index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignVCenter);
}

// A column read unchanged from a table takes that table's row; one whose
// table has no row (or an alias, or an expression) takes the field's first.
TEST(Diccionario, laFilaDeLaTablaDeLaColumnaGana)
{
    // No rows: only the header titles are checked.
    QStandardItemModel fuente(0, 4);
    const auto de = [](const char* campo, const char* tabla) {
        ColumnaDeVista c = columna(campo, campo, TipoCampo::Texto, 20);
        c.tabla = QString::fromLatin1(tabla);
        return c;
    };
    TRejillaDeDatos rejilla;
    // USERNAME comes from two tables, and the last FECHA names no table.
    rejilla.setModelo(&fuente, {de("USERNAME", "BITACORA"), de("FECHA", "BITACORA"), de("USERNAME", "CHECADAS"),
                                de("FECHA", "")});
    TVMDiccionario d;
    // In load order (by field, then table), as the program reads them.
    d.Agrega({"Bitacora", "Fecha", "Fecha", "", "I"});
    d.Agrega({"Consultas", "Fecha", "Fecha en que se definió", "", "F"});
    d.Agrega({"Consultas", "UserName", "Usuario que definió la consulta", "", "I"});
    d.Agrega({"Bitacora", "UserName", "Usuario", "", "I"});
    d.AplicaAVista(rejilla);
    const ModeloDeRejilla* m = rejilla.modelo();
    const auto titulo = [&](int c) { return m->headerData(c, Qt::Horizontal).toString(); };
    // Column 0 finds Bitacora's UserName row and column 1 its Fecha row; column 3, with no table,
    // takes the first Fecha row, which is also Bitacora's. "BITACORA" matches "Bitacora" despite
    // the case.
    EXPECT_EQ(titulo(0), QStringLiteral("Usuario"));
    EXPECT_EQ(titulo(1), QStringLiteral("Fecha"));
    EXPECT_EQ(titulo(2), QStringLiteral("Usuario que definió la consulta"));  // no Checadas row: the first one
    EXPECT_EQ(titulo(3), QStringLiteral("Fecha"));
    // Busca ignores tables: the first UserName row in load order is Consultas.
    EXPECT_EQ(d.Busca(QStringLiteral("username")).Tabla, QStringLiteral("Consultas"));
}

TEST(Diccionario, columnaPorLaPistaDelEncabezado)
{
    // TColumnName searches the tooltips of row 0 and TColumnNameOne those of row 1.
    QTableWidget grid(3, 4);
    const auto pista = [&](int fila, int c, const char* texto) {
        auto* item = new QTableWidgetItem;
        item->setToolTip(QString::fromLatin1(texto));
        grid.setItem(fila, c, item);
    };
    pista(0, 0, "Fila");
    pista(0, 1, "Lunes");
    pista(0, 2, "Martes");
    // "Lunes" sits in columns 1 and 3; the lookup gives 1, the first.
    pista(0, 3, "Lunes");
    pista(1, 1, "Entrada");
    pista(1, 3, "Salida");
    // Collects the messages raised during the lookups, so a miss can be checked for its text and
    // kind.
    RegistroDeMensajes mensajes;
    const struct {
        int fila;
        const char* nombre;
        int columna;
    } casos[] = {{0, "lunes", 1}, {0, "MARTES", 2}, {1, "Salida", 3}, {1, "entrada", 1},
                 {0, "Fila", -1},  // column 0 holds row numbers and is never searched
                 {1, "Lunes", -1}};
    for (const auto& c : casos) {
        // Cleared per case, so the single message counted belongs to that lookup.
        mensajes.limpia();
        const int r = c.fila == 0 ? TColumnName(grid).Columna(QString::fromLatin1(c.nombre))
                                  : TColumnNameOne(grid).Columna(QString::fromLatin1(c.nombre));
        EXPECT_EQ(r, c.columna) << c.nombre;
        if (c.columna < 0) {
            ASSERT_EQ(mensajes.mensajes().size(), 1);
            EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Nombre de columna no definido: ") + c.nombre);
            EXPECT_EQ(mensajes.ultimo().tipo, TipoMensaje::Informacion);
        } else {
            EXPECT_TRUE(mensajes.mensajes().isEmpty());
        }
    }
}

// The kinds come from the real result metadata of a company database.
class DiccionarioConEmpresa : public PruebaConEmpresa {};

TEST_F(DiccionarioConEmpresa, tiposDesdeLosMetadatosDeFirebird)
{
    // One row of Puestos plus a cast for each kind, each column's expected kind in the same order
    // below.
    ModeloConsulta m(cx, QStringLiteral("Select P.ClavePuesto, P.DescripcionPuesto, P.SalarioDiario, "
                                        "Cast('2026-01-02 03:04:05' As Timestamp) As Instante, "
                                        "Cast(7 As Integer) As Entero, Cast(7 As BigInt) As Grande, "
                                        "Cast('2026-01-02' As Date) As Dia, Cast('03:04' As Time) As Hora, "
                                        "Cast(1.5 As Double Precision) As Flotante, Cast('x' As Blob Sub_Type Text) As Memo "
                                        "From Puestos P Rows 1"));
    const auto columnas = TRejillaDeDatos::columnasDe(m);
    const TipoCampo esperados[] = {TipoCampo::EnteroCorto, TipoCampo::Texto, TipoCampo::Moneda,
                                   TipoCampo::FechaHora,   TipoCampo::Entero, TipoCampo::EnteroGrande,
                                   TipoCampo::Fecha,       TipoCampo::Hora,   TipoCampo::Real,
                                   TipoCampo::Memo};
    ASSERT_EQ(columnas.size(), std::size(esperados));
    for (size_t i = 0; i < columnas.size(); ++i)
        EXPECT_EQ(columnas[i].tipo, esperados[i]) << columnas[i].campo.toStdString();
    // The description column is 100 long, and anchoTXT gives it a width of 111; the timestamp
    // column gets 25.
    EXPECT_EQ(columnas[1].longitud, 100u);
    EXPECT_EQ(anchoTXT(columnas[1].tipo, columnas[1].longitud, columnas[1].campo), 111);
    EXPECT_EQ(anchoTXT(columnas[3].tipo, columnas[3].longitud, columnas[3].campo), 25);
    // Only the columns read unchanged from a table name it.
    EXPECT_EQ(columnas[0].tabla, QStringLiteral("PUESTOS"));
    EXPECT_EQ(columnas[2].tabla, QStringLiteral("PUESTOS"));
    EXPECT_TRUE(columnas[3].tabla.isEmpty());
}
