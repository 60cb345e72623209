/*
 * Exercises TRejillaDeDatos and the ModeloDeRejilla it builds over a source model. The grid model
 * shows the source rows plus one header row per group, and filasDeDatos maps its data rows back to
 * source rows in display order. Grouping, sorting, filtering, footer and group totals, the column
 * menu, drop-to-group, saving the layout to an ini file and sizing columns at first show are
 * checked against a fixed five-row source. A separate fixture reads a large query from a database
 * connection to check that rows are fetched in batches.
 */
#include "db/ModeloConsulta.h"
#include "support/BaseDePrueba.h"
#include "ui/RejillaDeDatos.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <memory>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

// The column's title equals its field name; formato is empty unless given.
ColumnaDeVista columna(const char* campo, TipoCampo tipo, const char* formato = "")
{
    ColumnaDeVista c;
    c.campo = QString::fromLatin1(campo);
    c.titulo = QString::fromLatin1(campo);
    c.tipo = tipo;
    c.formato = QString::fromLatin1(formato);
    return c;
}

// Five employees in two departments.
class Rejilla : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Source rows 0 to 4 in insertion order. CLAVE does not follow name order, so sorting by
        // it reorders the rows. SUELDO sums to 250 for Almacén, 410.75 for Ventas and 660.75
        // overall.
        const struct {
            const char* nombre;
            const char* depto;
            int clave;
            double sueldo;
        } filas[] = {{"Ana", "Ventas", 3, 100.5},
                     {"Beto", "Almacén", 1, 200},
                     {"Carla", "Ventas", 5, 300.25},
                     {"Dario", "Almacén", 2, 50},
                     {"Elena", "Ventas", 4, 10}};
        fuente.setColumnCount(4);
        for (const auto& f : filas) {
            QList<QStandardItem*> items;
            for (const QVariant& v : {QVariant(QString::fromUtf8(f.nombre)), QVariant(QString::fromUtf8(f.depto)),
                                      QVariant(f.clave), QVariant(f.sueldo)}) {
                auto* i = new QStandardItem;
                // Values are stored in EditRole with their own types (text, int, double), not as
                // preformatted strings.
                i->setData(v, Qt::EditRole);
                items << i;
            }
            fuente.appendRow(items);
        }
        rejilla.setModelo(&fuente, {columna("NOMBRE", TipoCampo::Texto), columna("DEPTO", TipoCampo::Texto),
                                    columna("CLAVE", TipoCampo::Entero),
                                    columna("SUELDO", TipoCampo::Real, "###,###,##0.00")});
    }

    // Collects the displayed text of column c for every row of the grid model, group header rows
    // included.
    QStringList columnaMostrada(int c) const
    {
        QStringList r;
        const ModeloDeRejilla* m = rejilla.modelo();
        for (int f = 0; f < m->rowCount(); ++f)
            r << m->data(m->index(f, c)).toString();
        return r;
    }

    QStandardItemModel fuente;
    TRejillaDeDatos rejilla;
};

} // namespace

TEST_F(Rejilla, agrupaConResumenesDeGrupo)
{
    EXPECT_EQ(rejilla.cajaDeAgrupacion()->leyenda()->text(),
              QStringLiteral("Arrastre una columna aquí para agrupar por dicha columna"));
    // Summaries registered before agrupaPor appear in every group header, in the order they were
    // added.
    rejilla.agregaResumenDeGrupo(3, TipoResumen::Suma);
    rejilla.agregaResumenDeGrupo(0, TipoResumen::Cuenta);
    rejilla.agrupaPor(1);
    EXPECT_TRUE(rejilla.cajaDeAgrupacion()->leyenda()->isHidden());
    // Groups are sorted by department, so Almacén comes before Ventas. Each header shows "field :
    // value" followed by each summary. For Ventas, 100.5 + 300.25 + 10 = 410.75.
    EXPECT_EQ(columnaMostrada(0),
              (QStringList{"DEPTO : Almacén   Suma SUELDO = 250.00   Cuenta NOMBRE = 2", "Beto", "Dario",
                           "DEPTO : Ventas   Suma SUELDO = 410.75   Cuenta NOMBRE = 3", "Ana", "Carla", "Elena"}));
    const ModeloDeRejilla* m = rejilla.modelo();
    EXPECT_TRUE(m->esGrupo(0));
    // Row 3 is the Ventas header and its members are rows 4 to 6, so finDeGrupo returns an
    // exclusive end of 7.
    EXPECT_EQ(m->finDeGrupo(3), 7);
    // A header row spans all four columns starting at column 0.
    EXPECT_EQ(rejilla.vista()->columnSpan(3, 0), 4);
    // Collapsing a group hides its rows only.
    rejilla.alternaGrupo(0);
    EXPECT_TRUE(rejilla.vista()->isRowHidden(1));
    EXPECT_TRUE(rejilla.vista()->isRowHidden(2));
    EXPECT_FALSE(rejilla.vista()->isRowHidden(4));
    // Exports take the data rows in the order shown.
    EXPECT_EQ(m->filasDeDatos(), (std::vector<int>{1, 3, 0, 2, 4}));
    // Removing the only grouping restores the source order.
    rejilla.desagrupa(1);
    EXPECT_EQ(columnaMostrada(0), (QStringList{"Ana", "Beto", "Carla", "Dario", "Elena"}));
}

TEST_F(Rejilla, dosNivelesYOrden)
{
    rejilla.agrupaPor(1);
    rejilla.modelo()->ordena(2, Qt::DescendingOrder);
    // Inner groups by name are ordered by name, so the CLAVE order no longer decides the sequence:
    // Beto, Dario, then Ana, Carla, Elena.
    rejilla.agrupaPor(0);  // each name is its own inner group
    // Row 0 is the Almacén header at level 0 and row 1 is Beto's inner header at level 1.
    EXPECT_EQ(rejilla.modelo()->data(rejilla.modelo()->index(1, 0), ModeloDeRejilla::RolNivel).toInt(), 1);
    EXPECT_EQ(rejilla.modelo()->filasDeDatos(), (std::vector<int>{1, 3, 0, 2, 4}));
    rejilla.modelo()->quitaAgrupacion();
    // Removing every grouping keeps the sort, so CLAVE descending gives 5, 4, 3, 2, 1.
    EXPECT_EQ(columnaMostrada(2), (QStringList{"5", "4", "3", "2", "1"}));
}

TEST_F(Rejilla, pieConSumaYFiltro)
{
    rejilla.agregaResumen(3, TipoResumen::Suma);
    rejilla.agregaResumen(0, TipoResumen::Cuenta);
    // 100.5 + 200 + 300.25 + 50 + 10 = 660.75, written with the column's two-decimal format.
    EXPECT_EQ(rejilla.textoDePie(3), QStringLiteral("660.75"));
    EXPECT_EQ(rejilla.pie()->item(0, 3)->text(), QStringLiteral("660.75"));
    EXPECT_FALSE(rejilla.pie()->isHidden());
    // The filter matches text case-insensitively, so "ventas" keeps the rows whose department is
    // Ventas.
    rejilla.modelo()->filtra(1, QStringLiteral("ventas"));
    EXPECT_EQ(columnaMostrada(0), (QStringList{"Ana", "Carla", "Elena"}));
    // Footer totals cover only the rows that pass the filters: 410.75, and a count of 3.
    EXPECT_EQ(rejilla.textoDePie(3), QStringLiteral("410.75"));
    EXPECT_EQ(rejilla.textoDePie(0), QStringLiteral("3"));
    EXPECT_EQ(rejilla.pie()->item(0, 3)->text(), QStringLiteral("410.75"));
    // Filters on different columns must all hold. "A" matches Ana, Carla and Elena without regard
    // to case, so nothing changes here.
    rejilla.modelo()->filtra(0, QStringLiteral("A"));  // filters add up
    EXPECT_EQ(columnaMostrada(0), (QStringList{"Ana", "Carla", "Elena"}));
    rejilla.modelo()->filtra(2, QStringLiteral("5"));
    EXPECT_EQ(columnaMostrada(0), QStringList{"Carla"});
    // quitaFiltros clears every column's filter at once.
    rejilla.modelo()->quitaFiltros();
    EXPECT_EQ(rejilla.modelo()->rowCount(), 5);
    EXPECT_EQ(rejilla.textoDePie(3), QStringLiteral("660.75"));
}

TEST_F(Rejilla, menuDeLaColumna)
{
    std::unique_ptr<QMenu> m(rejilla.menuDeColumna(1));
    // Searches the top-level actions and one level of submenus, where the summary types are
    // listed.
    auto accion = [&](const QString& texto) -> QAction* {
        for (QAction* a : m->actions()) {
            if (a->text() == texto)
                return a;
            if (a->menu())
                for (QAction* b : a->menu()->actions())
                    if (b->text() == texto)
                        return b;
        }
        return nullptr;
    };
    for (const char* texto : {"Filtrar...", "Quitar filtro", "Agrupar por esta columna", "Ocultar columna",
                              "Mostrar todas las columnas", "Suma", "Máximo"})
        EXPECT_NE(accion(QString::fromUtf8(texto)), nullptr) << texto;

    // The menu built earlier still acts on the grid after the grid's own filtra call.
    rejilla.filtra(1, QStringLiteral("ventas"));
    EXPECT_EQ(columnaMostrada(0), (QStringList{"Ana", "Carla", "Elena"}));
    accion(QStringLiteral("Quitar filtro"))->trigger();
    EXPECT_EQ(rejilla.modelo()->rowCount(), 5);
    accion(QStringLiteral("Ocultar columna"))->trigger();
    EXPECT_FALSE(rejilla.columnaVisible(1));
    accion(QStringLiteral("Mostrar todas las columnas"))->trigger();
    EXPECT_TRUE(rejilla.columnaVisible(1));
    // Triggering Suma in column 3's submenu gives the same footer total as agregaResumen.
    std::unique_ptr<QMenu> importe(rejilla.menuDeColumna(3));
    for (QAction* a : importe->actions())
        if (a->menu())
            for (QAction* b : a->menu()->actions())
                if (b->text() == u"Suma")
                    b->trigger();
    EXPECT_EQ(rejilla.textoDePie(3), QStringLiteral("660.75"));
    accion(QStringLiteral("Agrupar por esta columna"))->trigger();
    // After grouping by DEPTO from the menu, row 0 is a level-0 group header.
    EXPECT_EQ(rejilla.modelo()->data(rejilla.modelo()->index(0, 0), ModeloDeRejilla::RolNivel).toInt(), 0);
}

TEST_F(Rejilla, soltarUnaColumnaEnLaCajaAgrupa)
{
    // Only mime data of the box's own type carrying a column index is accepted. Plain text with
    // the same "1" is refused and changes nothing.
    QMimeData datos;
    datos.setData(TCajaDeAgrupacion::tipoMime(), "1");
    EXPECT_TRUE(rejilla.cajaDeAgrupacion()->soltar(&datos));
    QMimeData otros;
    otros.setText(QStringLiteral("1"));
    EXPECT_FALSE(rejilla.cajaDeAgrupacion()->soltar(&otros));
    EXPECT_EQ(rejilla.modelo()->agrupacion(), QList<int>{1});
}

TEST_F(Rejilla, guardaYRestauraElDiseno)
{
    // The temporary folder and its ini file are removed when carpeta goes out of scope.
    QTemporaryDir carpeta;
    const QString ini = carpeta.filePath(QStringLiteral("Rejilla.ini"));
    QHeaderView* h = rejilla.vista()->horizontalHeader();
    // moveSection works on visual positions, but resizeSection takes a logical index, so the width
    // of 222 belongs to NOMBRE and not to the moved SUELDO.
    h->moveSection(3, 0);  // SUELDO first
    h->resizeSection(0, 222);
    rejilla.ocultaColumna(2);
    rejilla.agrupaPor(1);
    rejilla.modelo()->ordena(3, Qt::DescendingOrder);
    ASSERT_TRUE(rejilla.guardaDiseno(ini, QStringLiteral("Empleados")));

    TRejillaDeDatos otra;
    // This grid has the same columns but no format on SUELDO; only the layout comes from the file.
    otra.setModelo(&fuente, {columna("NOMBRE", TipoCampo::Texto), columna("DEPTO", TipoCampo::Texto),
                             columna("CLAVE", TipoCampo::Entero), columna("SUELDO", TipoCampo::Real)});
    otra.restauraDiseno(ini, QStringLiteral("Empleados"));
    // The grid is shown after restoring, so the saved widths must survive the sizing done at first
    // show.
    otra.show();  // the saved widths win over the grid's own sizing
    QApplication::processEvents();
    // Logical columns are listed by visual position, with SUELDO moved to the front.
    EXPECT_EQ(otra.columnasEnOrden(), (std::vector<int>{3, 0, 1, 2}));
    EXPECT_EQ(otra.vista()->horizontalHeader()->sectionSize(0), 222);
    EXPECT_FALSE(otra.columnaVisible(2));
    EXPECT_TRUE(otra.columnaVisible(3));
    EXPECT_EQ(otra.modelo()->agrupacion(), QList<int>{1});
    EXPECT_EQ(otra.modelo()->columnaDeOrden(), 3);
    EXPECT_EQ(otra.modelo()->orden(), Qt::DescendingOrder);
    // The sort by SUELDO descending is restored within each group: Beto 200 and Dario 50 give 1,
    // 3; Carla, Ana and Elena give 2, 0, 4.
    EXPECT_EQ(otra.modelo()->filasDeDatos(), (std::vector<int>{1, 3, 2, 0, 4}));
    // A section that is not there leaves the grid as it was.
    TRejillaDeDatos tercera;
    tercera.setModelo(&fuente, {columna("NOMBRE", TipoCampo::Texto)});
    tercera.restauraDiseno(ini, QStringLiteral("Otra"));
    EXPECT_TRUE(tercera.columnaVisible(0));
}

// At first show each column is as wide as its title and its texts, within
// a maximum, and the last one takes what is left of the grid.
TEST_F(Rejilla, anchosPorTituloYContenido)
{
    // One 200-character department forces column 1 past the maximum width.
    fuente.item(1, 1)->setData(QString(200, u'x'), Qt::EditRole);
    rejilla.setModelo(&fuente, {columna("NOMBRE", TipoCampo::Texto), columna("DEPTO", TipoCampo::Texto),
                                columna("CLAVE_DEL_EMPLEADO", TipoCampo::Entero),
                                columna("SUELDO", TipoCampo::Real, "###,###,##0.00")});
    rejilla.resize(900, 300);
    rejilla.show();
    QApplication::processEvents();
    const QHeaderView* h = rejilla.vista()->horizontalHeader();
    const QFontMetrics titulo(h->font());
    const QFontMetrics celda(rejilla.vista()->font());
    // NOMBRE: its title is wider than "Carla"; not much more than that.
    EXPECT_GT(h->sectionSize(0), titulo.horizontalAdvance(QStringLiteral("NOMBRE")));
    EXPECT_LT(h->sectionSize(0), titulo.horizontalAdvance(QStringLiteral("NOMBRE")) + 60);
    EXPECT_EQ(h->sectionSize(1), TRejillaDeDatos::kAnchoMaximo);  // a long text stops at the maximum
    EXPECT_GT(h->sectionSize(2), titulo.horizontalAdvance(QStringLiteral("CLAVE_DEL_EMPLEADO")));
    EXPECT_GT(h->sectionSize(3), celda.horizontalAdvance(QStringLiteral("300.25")));
    int total = 0;
    for (int c = 0; c < h->count(); ++c)
        total += h->sectionSize(c);
    // The widths sum to the viewport width because the last column takes the remainder.
    EXPECT_EQ(total, rejilla.vista()->viewport()->width());  // no empty band on the right

    // A new result is sized again.
    rejilla.setModelo(&fuente, {columna("NOMBRE_COMPLETO_DEL_EMPLEADO", TipoCampo::Texto)});
    QApplication::processEvents();
    EXPECT_EQ(h->sectionSize(0), rejilla.vista()->viewport()->width());
}

// A big result opens with its first batch; the rest comes as the grid scrolls.
class RejillaGrande : public PruebaConEmpresa {};

TEST_F(RejillaGrande, cienMilFilasAbrenSinLeerlasTodas)
{
    // The recursive query yields the digits 0 to 9. Cross-joining it five times gives 100000 rows
    // numbered 0 to 99999.
    const QString sql = QStringLiteral(
        "With Recursive D As (Select 0 As N From Rdb$Database Union All Select N + 1 From D Where N < 9) "
        "Select A.N + 10 * B.N + 100 * C.N + 1000 * E.N + 10000 * F.N As Numero, "
        "Cast('Fila ' || (A.N + 10 * B.N + 100 * C.N + 1000 * E.N + 10000 * F.N) As VarChar(20)) As Texto "
        "From D A, D B, D C, D E, D F");
    ModeloConsulta consulta(cx, sql);
    TRejillaDeDatos rejilla;
    rejilla.resize(800, 600);
    rejilla.setConsulta(&consulta);
    rejilla.show();
    QApplication::processEvents();
    // After the first show, only a first batch of fewer than 1000 rows has been read.
    const int leidas = consulta.rowCount();
    EXPECT_GT(leidas, 0);
    EXPECT_LT(leidas, 1000);
    EXPECT_EQ(rejilla.modelo()->rowCount(), leidas);
    // Scrolling to the bottom fetches more rows, but not all of them.
    rejilla.vista()->scrollToBottom();
    QApplication::processEvents();
    EXPECT_GT(consulta.rowCount(), leidas);
    EXPECT_LT(consulta.rowCount(), 100000);
    // A total speaks of every row, so it reads them all.
    rejilla.agregaResumen(0, TipoResumen::Cuenta);
    EXPECT_EQ(consulta.rowCount(), 100000);
    EXPECT_EQ(rejilla.textoDePie(0), QStringLiteral("100000"));
    EXPECT_EQ(rejilla.modelo()->rowCount(), 100000);
}
