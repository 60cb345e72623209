/*
 * Exercises the selection dialog TfrmSeleccionar and the sort and column-choice dialogs over a
 * company test database. The Seleccion fixture inserts six departments. Each test opens a dialog
 * on a ContextoDePrueba, drives its search box, grid, keys or tools, and reads the keys back in
 * view order through claves. A pick reaches the opener's callback as the grid's whole row, and
 * Selecciona can be answered from a test through RespuestaFija. Checked rules include search by
 * bound parameter, which caller modes each member delivers to, session filters on employees,
 * grouping and footer tools, and where the dialog lands on screen.
 */
#include "db/Consulta.h"
#include "db/ModeloConsulta.h"
#include "ui/Ordenar.h"
#include "masterdata/Seleccion.h"
#include "masterdata/SeleccionarColumnas.h"
#include "support/BaseDePrueba.h"
#include "support/ContextoDePrueba.h"
#include "ui/Mensaje.h"
#include "ui/RejillaDeDatos.h"
#include "ui/RejillaDeRegistros.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// Runs all statements in one transaction and commits at the end, so a dialog opened afterwards
// sees every one of them.
void ejecuta(const Conexion& cx, const QStringList& sentencias)
{
    Transaccion tr(cx);
    for (const QString& s : sentencias)
        Consulta(tr, s).ejecuta();
    tr.commit();
}

// A key column of every row the dialog shows, in view order.
std::vector<int> claves(const TfrmSeleccionar& dlg, const QString& columna)
{
    std::vector<int> r;
    // Finds the column by name, then walks the model's data rows in view order and maps each back
    // to its query row.
    const int c = dlg.consulta()->columnas().posicion(columna);
    for (int f : dlg.rejilla()->modelo()->filasDeDatos())
        r.push_back(dlg.consulta()->fila(f)[c].toInt());
    return r;
}

// Restores the dialog when a test that answered for it ends.
struct RespuestaFija {
    // Installs the answer Selecciona takes for the pick. The destructor puts an empty answer back,
    // so it never carries into the next test.
    explicit RespuestaFija(RespuestaDeSeleccion r) { fijaRespuestaDeSeleccion(std::move(r)); }
    ~RespuestaFija() { fijaRespuestaDeSeleccion({}); }
};

class Seleccion : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        // Inserted out of alphabetical order, so the default order shows.
        ejecuta(cx, {
            QStringLiteral("Insert Into Departamentos Values (0, 'SIN DEPARTAMENTO', '', '', 0)"),
            QStringLiteral("Insert Into Departamentos Values (1, 'VENTAS', 'VEN', '400-01', 0)"),
            QStringLiteral("Insert Into Departamentos Values (2, 'PRODUCCION', 'PROD', '510-01', 0)"),
            QStringLiteral("Insert Into Departamentos Values (3, 'Almacén', 'ALM', '520-01', 2)"),
            QStringLiteral("Insert Into Departamentos Values (4, 'CONTABILIDAD', 'CONT', '600-01', 0)"),
            QStringLiteral("Insert Into Departamentos Values (5, 'OFICINA O''NEIL', 'ONEIL', '700-01', 0)"),
        });
    }

    // Records every message box raised during a test; most tests expect it to stay empty.
    RegistroDeMensajes mensajes;
};

TEST_F(Seleccion, busquedaVaciaListaTodoEnElOrdenDeLaDescripcion)
{
    ContextoDePrueba ctx(ruta);
    TfrmSeleccionar dlg(ctx, MiembroDeSeleccion::Departamentos, QStringLiteral("ModificarDepartamento"));
    EXPECT_EQ(dlg.objectName(), QStringLiteral("TfrmSeleccionarDepartamentos"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Seleccionar Departamentos"));
    EXPECT_EQ(dlg.edDescripcion()->objectName(), QStringLiteral("edDescripcionDepartamento"));
    // The initial order clause is a column position, not a name. The expected keys below follow
    // description order: Almacén, CONTABILIDAD, OFICINA O'NEIL, PRODUCCION, VENTAS.
    EXPECT_EQ(dlg.clausula().texto(), QStringLiteral("4"));
    // Key 0 is no department.
    EXPECT_EQ(claves(dlg, QStringLiteral("ClaveDepartamento")), (std::vector<int>{3, 4, 5, 2, 1}));
    EXPECT_TRUE(dlg.pnlHerramientas()->isEnabled());
    const int clave = dlg.consulta()->columnas().posicion(QStringLiteral("ClaveDepartamento"));
    // The key column's footer holds the row count, 5 once key 0 is left out, not the sum of the
    // keys, which would be 15.
    EXPECT_EQ(dlg.rejilla()->textoDePie(clave), QStringLiteral("5"));
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

// The text is a Like pattern in capitals, bound as a parameter: no quote
// can change the statement.
TEST_F(Seleccion, buscaPorDescripcion)
{
    struct Caso {
        const char* texto;
        std::vector<int> claves;
    };
    // "duc" matches only PRODUCCION. Two spaces are searched as typed and match nothing. The
    // apostrophe in o'neil finds department 5, and the injected text is only a pattern that
    // matches nothing.
    const Caso casos[] = {
        {"duc", {2}},
        {"  ", {}},
        {"o'neil", {5}},
        {"O'Neil' Or 1=1 --", {}},
        {"zzz", {}},
    };
    ContextoDePrueba ctx(ruta);
    TfrmSeleccionar dlg(ctx, MiembroDeSeleccion::Departamentos, QStringLiteral("ModificarDepartamento"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        dlg.edDescripcion()->setText(QString::fromUtf8(c.texto));
        QTest::keyClick(dlg.edDescripcion(), Qt::Key_Return);
        EXPECT_EQ(claves(dlg, QStringLiteral("ClaveDepartamento")), c.claves);
        // The tools panel is enabled only while the grid has rows.
        EXPECT_EQ(dlg.pnlHerramientas()->isEnabled(), !c.claves.empty());
    }
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
    // Empty text lists all five departments again.
    dlg.edDescripcion()->clear();
    dlg.Buscar();
    EXPECT_EQ(dlg.filas(), 5);
}

TEST_F(Seleccion, sinCoincidenciasEnterNoEntregaNada)
{
    ContextoDePrueba ctx(ruta);
    int entregas = 0;
    TfrmSeleccionar dlg(ctx, MiembroDeSeleccion::Departamentos, QStringLiteral("ModificarDepartamento"),
                        [&](const Fila&) { ++entregas; });
    dlg.edDescripcion()->setText(QStringLiteral("no existe"));
    dlg.Buscar();
    EXPECT_EQ(dlg.filas(), 0);
    EXPECT_FALSE(dlg.pnlHerramientas()->isEnabled());
    // Enter on an empty grid and Seleccionar both deliver nothing, and the dialog keeps its
    // Rejected result.
    QTest::keyClick(dlg.rejilla()->vista(), Qt::Key_Return);
    EXPECT_FALSE(dlg.Seleccionar());
    EXPECT_EQ(entregas, 0);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);  // still open: nothing was picked
}

// The pick hands over the row the grid already holds: the opener fills its
// fields without asking the database again.
TEST_F(Seleccion, laEleccionEntregaLaFilaCompleta)
{
    ContextoDePrueba ctx(ruta);
    std::optional<Fila> entregada;
    TfrmSeleccionar dlg(ctx, MiembroDeSeleccion::Departamentos, QStringLiteral("ModificarDepartamento"),
                        [&](const Fila& f) { entregada = f; });
    // Deleting department 3 after the dialog loaded it is the proof: a fresh read could no longer
    // return that row.
    ejecuta(cx, {QStringLiteral("Delete From Departamentos Where ClaveDepartamento = 3")});
    // "Almacén" comes first by description; Enter on the focused row picks it.
    dlg.rejilla()->vista()->setCurrentIndex(dlg.rejilla()->modelo()->index(0, 1));
    QTest::keyClick(dlg.rejilla()->vista(), Qt::Key_Return);
    ASSERT_TRUE(entregada);
    EXPECT_TRUE(dlg.entregado());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    const Fila& f = *entregada;
    EXPECT_EQ(f[QStringLiteral("ClaveDepartamento")].toInt(), 3);
    EXPECT_EQ(f[QStringLiteral("DescripcionDepartamento")].toString(), QStringLiteral("Almacén"));
    EXPECT_EQ(f[QStringLiteral("DescripcionDepartamentoCorta")].toString(), QStringLiteral("ALM"));
    EXPECT_EQ(f[QStringLiteral("CuentaContable")].toString(), QStringLiteral("520-01"));
    EXPECT_EQ(f[QStringLiteral("ClavePadre")].toInt(), 2);
}

TEST_F(Seleccion, unModoQueElMiembroNoConoceNoEntregaNada)
{
    ContextoDePrueba ctx(ruta);
    int entregas = 0;
    // ModificarPuesto is not a mode the Departamentos member delivers to.
    TfrmSeleccionar dlg(ctx, MiembroDeSeleccion::Departamentos, QStringLiteral("ModificarPuesto"),
                        [&](const Fila&) { ++entregas; });
    EXPECT_FALSE(dlg.SeleccionaFila(0));
    EXPECT_EQ(entregas, 0);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);  // the dialog still closes
}

TEST(Ordenar, clausulaSoloDePosiciones)
{
    struct Caso {
        std::vector<NivelDeOrden> niveles;
        const char* clausula;
    };
    // Positions are 1-based, a level at position 0 is dropped, and true appends Desc. So
    // {2,true},{1,false} reads "2 Desc, 1".
    const Caso casos[] = {
        {{}, ""},
        {{{2, true}, {1, false}}, "2 Desc, 1"},
        {{{1, true}}, "1 Desc"},
        {{{0, true}, {3, false}, {0, false}}, "3"},
        {{{1, false}, {2, false}, {3, true}}, "1, 2, 3 Desc"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ClausulaDeOrden::dePosiciones(c.niveles).texto(), QString::fromUtf8(c.clausula));
}

TEST_F(Seleccion, ordenarPorLaSegundaDescendenteYLaPrimera)
{
    ContextoDePrueba ctx(ruta);
    TfrmSeleccionar dlg(ctx, MiembroDeSeleccion::Departamentos, QStringLiteral("ModificarDepartamento"));
    TfrmOrdenarEx ord(*dlg.rejilla());
    // Entry 0 of each field combo is empty, so index 2 is grid column 1, which is sort position 2.
    ASSERT_EQ(ord.cbCampo(0)->count(), 6);  // the empty entry and five columns
    EXPECT_TRUE(ord.cbCampo(0)->currentText().isEmpty());
    EXPECT_EQ(ord.cbCampo(0)->itemText(2), dlg.rejilla()->columna(1).titulo);
    EXPECT_EQ(ord.cbDireccion(0)->currentText(), QStringLiteral("Ascendente"));
    ord.cbCampo(0)->setCurrentIndex(2);
    ord.cbDireccion(0)->setCurrentText(QStringLiteral("Descendente"));
    // The second level takes index 1, grid column 0, ascending; together with the first level this
    // gives "2 Desc, 1".
    ord.cbCampo(1)->setCurrentIndex(1);
    ord.Aceptar();
    EXPECT_EQ(ord.clausula().texto(), QStringLiteral("2 Desc, 1"));
    dlg.Ordenar(ord.niveles());
    EXPECT_EQ(dlg.clausula().texto(), QStringLiteral("2 Desc, 1"));
    EXPECT_EQ(claves(dlg, QStringLiteral("ClaveDepartamento")), (std::vector<int>{5, 4, 3, 2, 1}));
}

// With no level chosen the clause is empty, and the grid must show rows in the order a plain
// select returns them, with key 0 left out.
TEST_F(Seleccion, sinNivelesSeQuitaElOrden)
{
    ContextoDePrueba ctx(ruta);
    TfrmSeleccionar dlg(ctx, MiembroDeSeleccion::Departamentos, QStringLiteral("ModificarDepartamento"));
    TfrmOrdenarEx ord(*dlg.rejilla());
    ord.Aceptar();
    EXPECT_TRUE(ord.clausula().vacia());
    dlg.Ordenar(ord.niveles());
    EXPECT_TRUE(dlg.clausula().vacia());
    std::vector<int> enLaBase;
    Transaccion tr(cx);
    for (const Fila& f : Consulta(tr, QStringLiteral("Select ClaveDepartamento From Departamentos "
                                                     "Where ClaveDepartamento > 0")).filas())
        enLaBase.push_back(f[0].toInt());
    EXPECT_EQ(claves(dlg, QStringLiteral("ClaveDepartamento")), enLaBase);
}

TEST_F(Seleccion, estadoEnModoConfiguracion)
{
    ContextoDePrueba ctx(ruta);
    // The answer gives key 15 only for states; for any other member it gives no pick.
    RespuestaFija r([](MiembroDeSeleccion m, const QString&) -> std::optional<Valor> {
        if (m == MiembroDeSeleccion::Estados)
            return Valor(15);
        return std::nullopt;
    });
    QString etiqueta;
    auto ponEtiqueta = [&](const Fila& f) {
        etiqueta = QStringLiteral("(") + f[QStringLiteral("ClaveEstado")].toString() + QStringLiteral(") ") +
                   f[QStringLiteral("Estado")].toString() + QStringLiteral(" (") +
                   f[QStringLiteral("EstadoAbreviado")].toString() + QStringLiteral(")");
    };
    // Configuracion gets the row. Usuarios is not a mode Estados delivers to, so the callback
    // never runs.
    EXPECT_TRUE(Selecciona(ctx, MiembroDeSeleccion::Estados, QStringLiteral("Configuracion"), ponEtiqueta));
    EXPECT_EQ(etiqueta, QStringLiteral("(15) JALISCO (JALISCO)"));
    etiqueta.clear();
    EXPECT_FALSE(Selecciona(ctx, MiembroDeSeleccion::Estados, QStringLiteral("Usuarios"), ponEtiqueta));
    EXPECT_TRUE(etiqueta.isEmpty());
    // Closed without a pick.
    EXPECT_FALSE(Selecciona(ctx, MiembroDeSeleccion::Departamentos, QStringLiteral("Usuarios"), ponEtiqueta));
}

// Which caller modes each member delivers to, through the test answer.
TEST_F(Seleccion, modosDeCadaMiembro)
{
    ejecuta(cx, {QStringLiteral("Insert Into Puestos Values (7, 'CAJERO', 'CAJ', 150.5)"),
                 QStringLiteral("Insert Into Proyectos Values (8, 'NORTE', 'PROYECTO NORTE')"),
                 QStringLiteral("Insert Into Festivos (Fecha, DescripcionFestivo, Oficial) "
                                "Values ('2026-09-16', 'INDEPENDENCIA', 'S')")});
    struct Caso {
        MiembroDeSeleccion miembro;
        Valor clave;
        const char* modo;
        bool entrega;
    };
    // Each row pairs a member, the key the test answer returns and a caller mode. entrega says
    // whether that mode gets the row, and when it does, the delivered row's key column must equal
    // the answered key.
    const Caso casos[] = {
        {MiembroDeSeleccion::Departamentos, 2, "ModificarDepartamentoPadre", true},
        {MiembroDeSeleccion::Departamentos, 2, "NOI5", true},
        {MiembroDeSeleccion::Departamentos, 2, "ModificarSucursales", false},
        {MiembroDeSeleccion::Departamentos, 0, "ModificarDepartamento", false},  // not listed
        {MiembroDeSeleccion::Puestos, 7, "ModificarPuesto", true},
        {MiembroDeSeleccion::Puestos, 7, "Usuarios", false},
        {MiembroDeSeleccion::Proyectos, 8, "Usuarios", true},
        {MiembroDeSeleccion::Proyectos, 8, "Estadisticas", false},
        {MiembroDeSeleccion::TipoTicket, 2, "TipoTicket", true},
        {MiembroDeSeleccion::Festivos, QDate(2026, 9, 16), "ModificarFestivos", true},
        {MiembroDeSeleccion::Estados, 15, "ModificarEmpleado", true},
        {MiembroDeSeleccion::Estados, 15, "ModificarEmpleados", false},
    };
    ContextoDePrueba ctx(ruta);
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modo) + " " + c.clave.toString().toStdString());
        // A new answer is installed for each case and restored when the case ends.
        RespuestaFija r([&](MiembroDeSeleccion, const QString&) { return std::optional<Valor>(c.clave); });
        std::optional<Fila> f;
        EXPECT_EQ(Selecciona(ctx, c.miembro, QString::fromUtf8(c.modo), [&](const Fila& x) { f = x; }), c.entrega);
        EXPECT_EQ(f.has_value(), c.entrega);
        if (f) {
            EXPECT_EQ((*f)[definicionDe(c.miembro).clave].toString(), c.clave.toString());
        }
    }
}

// Every member's query runs against a company database; each dialog keeps
// its own name, caption and help topic.
TEST_F(Seleccion, cadaMiembroAbreSuConsulta)
{
    ContextoDePrueba ctx(ruta);
    // Opens every member up to Estaciones under payroll types 0 and 2. Each must build its query,
    // expose its key column and keep its initial order within its column count.
    for (int tipoNomina : {0, 2}) {
        ctx.sesion().TipoNominaActual = tipoNomina;
        for (int i = 0; i <= static_cast<int>(MiembroDeSeleccion::Estaciones); ++i) {
            const auto m = static_cast<MiembroDeSeleccion>(i);
            const DefinicionDeSeleccion& d = definicionDe(m);
            SCOPED_TRACE(d.nombre.toStdString());
            TfrmSeleccionar dlg(ctx, m, QString());
            EXPECT_EQ(dlg.objectName(), d.nombre);
            EXPECT_EQ(dlg.windowTitle(), d.titulo);
            ASSERT_NE(dlg.consulta(), nullptr);
            EXPECT_GE(dlg.consulta()->columnas().posicion(d.clave), 0);
            EXPECT_LE(d.ordenInicial, dlg.consulta()->columnCount());
            // Ayuda records the help topic in ctx.temas, so the last entry must be this member's
            // topic.
            dlg.Ayuda();
            EXPECT_EQ(ctx.temas.back(), d.ayuda);
        }
    }
    EXPECT_TRUE(mensajes.mensajes().isEmpty()) << mensajes.ultimo().texto.toStdString();
    EXPECT_EQ(definicionDe(MiembroDeSeleccion::Estaciones).titulo, QStringLiteral("Seleccionar Departamentos"));
}

// The payroll columns of incidents belong to NOI 5 only.
TEST_F(Seleccion, columnasDeIncidenciasSegunLaNomina)
{
    ContextoDePrueba ctx(ruta);
    // Type 0 gives the 13-column query with Es Falta and 7o. Día; type 2 gives 8 columns without
    // them.
    ctx.sesion().TipoNominaActual = 0;
    TfrmSeleccionar noi5(ctx, MiembroDeSeleccion::Incidencias);
    EXPECT_GE(noi5.consulta()->columnas().posicion(QStringLiteral("Es Falta")), 0);
    EXPECT_GE(noi5.consulta()->columnas().posicion(QStringLiteral("7o. Día")), 0);
    EXPECT_EQ(noi5.consulta()->columnCount(), 13);
    ctx.sesion().TipoNominaActual = 2;
    TfrmSeleccionar contpaq(ctx, MiembroDeSeleccion::Incidencias);
    EXPECT_LT(contpaq.consulta()->columnas().posicion(QStringLiteral("Es Falta")), 0);
    EXPECT_EQ(contpaq.consulta()->columnCount(), 8);
}

TEST_F(Seleccion, empleadosDelDepartamentoYProyectoDelUsuario)
{
    ejecuta(cx, {
        QStringLiteral("Insert Into Proyectos Values (7, 'SUR', 'PROYECTO SUR')"),
        QStringLiteral("Insert Into Proyectos Values (8, 'NORTE', 'PROYECTO NORTE')"),
    });
    // Each row holds an employee key, a department and a project. All four share the name ANA
    // PEREZ LOPEZ, so "ana perez" matches every one and only the session filters narrow the list.
    const int empleados[][3] = {{10, 1, 7}, {11, 1, 8}, {12, 2, 7}, {13, 2, 8}};
    for (const auto& e : empleados) {
        Transaccion tr(cx);
        Consulta(tr, QStringLiteral("Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, "
                                    "ClaveDepartamento, ClaveProyecto) Values (:C, 'ANA', 'PEREZ', 'LOPEZ', :D, :P)"))
            .param(QStringLiteral("C"), e[0])
            .param(QStringLiteral("D"), e[1])
            .param(QStringLiteral("P"), e[2])
            .ejecuta();
        tr.commit();
    }
    struct Caso {
        int departamento, proyecto;
        std::vector<int> claves;
    };
    // A 0 in the session means no filter. Department 2 keeps 12 and 13, project 8 keeps 11 and 13,
    // and both together keep only 13.
    const Caso casos[] = {
        {0, 0, {10, 11, 12, 13}},
        {2, 0, {12, 13}},
        {0, 8, {11, 13}},
        {2, 8, {13}},
    };
    ContextoDePrueba ctx(ruta);
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.departamento << "/" << c.proyecto);
        ctx.sesion().DepartamentoUsuario = c.departamento;
        ctx.sesion().ProyectoUsuario = c.proyecto;
        TfrmSeleccionar dlg(ctx, MiembroDeSeleccion::Empleados, QStringLiteral("ChecadaManual"));
        dlg.edDescripcion()->setText(QStringLiteral("ana perez"));
        dlg.Buscar();
        EXPECT_EQ(claves(dlg, QStringLiteral("ClaveEmpleado")), c.claves);
    }
    // Nor can the test answer reach an employee outside them.
    RespuestaFija r([](MiembroDeSeleccion, const QString&) { return std::optional<Valor>(10); });
    // After the loop the session holds department 2 and project 8, so employee 10, in department 1
    // and project 7, is out of reach and nothing is delivered.
    EXPECT_FALSE(Selecciona(ctx, MiembroDeSeleccion::Empleados, QStringLiteral("ChecadaManual"), [](const Fila&) {}));
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

TEST_F(Seleccion, herramientasDeLaRejilla)
{
    ContextoDePrueba ctx(ruta);
    TfrmSeleccionar dlg(ctx, MiembroDeSeleccion::Departamentos, QStringLiteral("ModificarDepartamento"));
    const int clave = dlg.consulta()->columnas().posicion(QStringLiteral("ClaveDepartamento"));
    const int padre = dlg.consulta()->columnas().posicion(QStringLiteral("ClavePadre"));
    // The grouping box stays hidden until the filter button is clicked.
    EXPECT_FALSE(dlg.rejilla()->cajaDeAgrupacion()->isVisibleTo(&dlg));
    dlg.sbFiltro()->click();
    EXPECT_TRUE(dlg.rejilla()->cajaDeAgrupacion()->isVisibleTo(&dlg));

    // Grouped by parent: groups 0 (four departments) and 2 (one).
    dlg.rejilla()->agrupaPor(padre);
    // Five departments plus two group header rows make seven model rows, and row 0 is a header.
    ModeloDeRejilla* m = dlg.rejilla()->modelo();
    ASSERT_EQ(m->rowCount(), 7);
    EXPECT_FALSE(dlg.SeleccionaFila(0));  // a group row is no pick
    // The first call hides the members under each header and flips the menu text; the second call
    // shows them again.
    dlg.ElementosDelGrupo();
    EXPECT_EQ(dlg.mnuElementosDelGrupo()->text(), QStringLiteral("Ocultar elementos del grupo"));
    EXPECT_TRUE(dlg.rejilla()->vista()->isRowHidden(1));
    EXPECT_FALSE(dlg.rejilla()->vista()->isRowHidden(0));
    dlg.ElementosDelGrupo();
    EXPECT_EQ(dlg.mnuElementosDelGrupo()->text(), QStringLiteral("Mostrar elementos del grupo"));
    EXPECT_FALSE(dlg.rejilla()->vista()->isRowHidden(1));

    // The footer goes and comes back; the grouping stays.
    dlg.Sumario();
    EXPECT_TRUE(dlg.rejilla()->textoDePie(clave).isEmpty());
    EXPECT_EQ(m->agrupacion(), QList<int>{padre});
    dlg.Sumario();
    EXPECT_EQ(dlg.rejilla()->textoDePie(clave), QStringLiteral("5"));
    // Searching again keeps the grouping.
    dlg.Buscar();
    EXPECT_EQ(m->agrupacion(), QList<int>{padre});
}

TEST_F(Seleccion, seleccionarColumnasMuestraYOcultaAlMomento)
{
    ContextoDePrueba ctx(ruta);
    TfrmSeleccionar dlg(ctx, MiembroDeSeleccion::Departamentos);
    // Column 4 is hidden before the dialog opens, so its entry starts unchecked. The list has one
    // item per grid column, in the same order.
    TRejillaDeDatos& r = *dlg.rejilla();
    r.ocultaColumna(4);
    TfrmSeleccionarColumnas col(r);
    EXPECT_EQ(col.windowTitle(), QStringLiteral("Seleccionar Columnas"));
    ASSERT_EQ(col.lista()->count(), r.columnas());
    EXPECT_EQ(col.lista()->item(1)->text(), r.columna(1).titulo);
    EXPECT_EQ(col.lista()->item(4)->checkState(), Qt::Unchecked);
    EXPECT_EQ(col.lista()->item(0)->checkState(), Qt::Checked);
    // Checking or unchecking an item changes the grid at once, without closing the dialog.
    col.lista()->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(r.columnaVisible(0));
    col.lista()->item(4)->setCheckState(Qt::Checked);
    EXPECT_TRUE(r.columnaVisible(4));
}

TEST(Ordenar, listaLosTitulosDeLaRejillaDeRegistros)
{
    // A plain record grid over an empty model with three titled columns. The sort dialog must list
    // these titles too.
    QStandardItemModel fuente(0, 3);
    std::vector<ColumnaDeVista> columnas(3);
    const QStringList titulos{QStringLiteral("Clave"), QStringLiteral("Nombre"), QStringLiteral("Días")};
    for (int i = 0; i < 3; ++i)
        columnas[static_cast<size_t>(i)].titulo = titulos[i];
    TRejillaDeRegistros grid;
    grid.setModelo(&fuente, columnas);
    TfrmOrdenar ord(grid);
    EXPECT_EQ(ord.objectName(), QStringLiteral("TfrmOrdenar"));
    ASSERT_EQ(ord.cbCampo(2)->count(), 4);
    EXPECT_EQ(ord.cbCampo(2)->itemText(3), QStringLiteral("Días"));
    // Index 3, past the empty entry, is the third column, position 3.
    ord.cbCampo(2)->setCurrentIndex(3);
    ord.cbDireccion(2)->setCurrentText(QStringLiteral("Descendente"));
    ord.Aceptar();
    EXPECT_EQ(ord.clausula().texto(), QStringLiteral("3 Desc"));
}

TEST(LugarDeSeleccion, debajoDelBotonOCentradoYDentroDeLaPantalla)
{
    // A 700x400 selection under a 30x20 button at (200,150) gets its top-left at (200,170), the
    // button's bottom edge.
    const QRect pantalla(0, 0, 1280, 800);
    const QSize medida(700, 400);
    const QRect ventana(100, 100, 800, 600);
    // Just below the button.
    EXPECT_EQ(lugarDeSeleccion(medida, QRect(200, 150, 30, 20), ventana, false, pantalla).topLeft(),
              QPoint(200, 170));
    // Near the right and bottom edges: pushed back inside.
    const QRect borde = lugarDeSeleccion(medida, QRect(1200, 700, 30, 20), ventana, false, pantalla);
    EXPECT_TRUE(pantalla.contains(borde));
    EXPECT_EQ(borde.size(), medida);
    // With centering requested, the button is ignored and the rectangle is centered on the window.
    EXPECT_EQ(lugarDeSeleccion(medida, QRect(200, 150, 30, 20), ventana, true, pantalla).center(), ventana.center());
}

TEST_F(Seleccion, captura)
{
    // Runs only when CHELVO_CAPTURAS names a folder. The short wait lets the shown dialog paint
    // before grab.
    const QString png = qEnvironmentVariable("CHELVO_CAPTURAS");
    if (png.isEmpty())
        GTEST_SKIP() << "CHELVO_CAPTURAS sin carpeta";
    ContextoDePrueba ctx(ruta);
    TfrmSeleccionar dlg(ctx, MiembroDeSeleccion::Departamentos, QStringLiteral("ModificarDepartamento"));
    dlg.resize(800, 500);
    dlg.show();
    QTest::qWait(50);
    EXPECT_TRUE(dlg.grab().save(png + QStringLiteral("/sel-departamentos.png")));
}

} // namespace
