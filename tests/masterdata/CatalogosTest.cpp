/*
 * Tests the shared catalogue window, TfrmCatalogo, for every catalogue member by driving its
 * commands as a user would. Each step checks two things: the message the window shows, which
 * RegistroDeMensajes records, and the rows in the database. The fixture's helpers each open their
 * own transaction on cx and commit it, so every check reads committed data. One table-driven test
 * runs the common save, add and delete paths for all seven members, described by
 * MiembroDeCatalogo. The other tests cover list picks, the search dialog hook, the detail jump,
 * money text, a department's parent, the project supervisor grid, function keys, button rights and
 * screenshots.
 */
#include "db/Consulta.h"
#include "masterdata/CatalogoMiembros.h"
#include "masterdata/Catalogos.h"
#include "support/BaseDePrueba.h"
#include "support/ContextoDePrueba.h"
#include "ui/Mensaje.h"
#include "ui/RejillaDeDatos.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <memory>

namespace {

// Fixture shared by the catalogue tests and by Proyectos, which extends it with supervisor and
// project seed rows.
class Catalogos : public PruebaConEmpresa {
protected:
    // The base SetUp runs first so the company state that cx and ruta refer to exists. Only then
    // are the catalogue windows registered, so creaCatalogo and ctx.abreOpcion can build them
    // afterwards.
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        registraVentanasDeCatalogos();
    }

    // Runs one statement in its own write transaction and commits it, so the change is committed
    // before any window under test reads the table.
    void ejecuta(const QString& sql)
    {
        Transaccion tr(cx);
        Consulta(tr, sql).ejecuta();
        tr.commit();
    }

    // Reads the first column of the first row as an int inside a read-only transaction. It
    // dereferences primera() unchecked, so the query must return a row; every caller passes a
    // Count(*), which always does.
    int cuenta(const QString& sql)
    {
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        return Consulta(tr, sql).primera()->operator[](0).toInt();
    }

    // Unlike cuenta, a missing row is handled: it gives an empty QString, so a deleted record
    // compares equal to an empty expectation.
    QString texto(const QString& sql)
    {
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        auto f = Consulta(tr, sql).primera();
        return f ? (*f)[0].toString() : QString();
    }

    // The company's activity log on, in the database and in the session.
    void activaBitacora(ContextoDePrueba& ctx)
    {
        // The flag is set in two places, the Empresa row and the already-open session's copy,
        // because ctx is created before this call and would otherwise keep the value it loaded.
        ejecuta(QStringLiteral("Update Empresa Set Bitacora = 1"));
        ctx.sesion().BitacoraActiva = 1;
    }

    // Counts log rows whose Referencia matches exactly; callers build it as the member's prefix
    // plus the verb and key, for example prefix + "Añadió: 1".
    int bitacora(const QString& referencia)
    {
        return cuenta(QStringLiteral("Select Count(*) From Bitacora Where Referencia = '%1'").arg(referencia));
    }

    // creaCatalogo returns a plain widget; the static_cast assumes every member's window derives
    // from TfrmCatalogo, and the unique_ptr destroys the window when the test scope ends.
    static std::unique_ptr<TfrmCatalogo> abre(ContextoDePrueba& ctx, const MiembroDeCatalogo& m)
    {
        return std::unique_ptr<TfrmCatalogo>(static_cast<TfrmCatalogo*>(creaCatalogo(ctx, m.ventana)));
    }

    // Records every message shown and supplies scripted answers through responde(); tests call
    // limpia() before a step so ultimo() belongs to that step.
    RegistroDeMensajes mensajes;
};

// One row of the skeleton table: how to get the member and which short-description column to
// overfill.
struct Caso {
    // A function rather than a reference, so each member description is fetched inside the loop.
    const MiembroDeCatalogo& (*miembro)();
    const char* corta;  // short description column; null when the member has none
};

// The skeleton's paths and edge cases, the same for every member.
TEST_F(Catalogos, esqueletoEnCadaMiembro)
{
    // Seven members in all; TipoTicket has no short column, so the length-error block is skipped
    // for it.
    const Caso casos[] = {
        {miembroDepartamentos, "DescripcionDepartamentoCorta"},
        {miembroSucursales, "DescripcionSucursalCorta"},
        {miembroPuestos, "DescripcionPuestoCorta"},
        {miembroCentrosDeCosto, "DescripcionCorta"},
        {miembroProyectos, "DescripcionProyectoCorta"},
        {miembroSupervisores, "NombreCorto"},
        {miembroTipoTicket, nullptr},
    };
    // One context serves every member, so the log flag set on the next line applies to all of
    // them.
    ContextoDePrueba ctx(ruta);
    activaBitacora(ctx);
    for (const Caso& caso : casos) {
        const MiembroDeCatalogo& m = caso.miembro();
        SCOPED_TRACE(m.ventana.toStdString());
        const QString& t = m.tabla;
        const QString& k = m.columnaClave;
        const QString& d = m.descripcion.columna;
        // Deletions are logged under their own prefix when the member defines one, and under the
        // general prefix otherwise.
        const QString baja = m.prefijoBitacoraBaja.isEmpty() ? m.prefijoBitacora : m.prefijoBitacoraBaja;
        // Emptying the table makes the proposed key 1 and leaves keys 1 and 5 as the only rows the
        // steps below create.
        ejecuta(QStringLiteral("Delete From %1").arg(t));

        // Nothing loaded: nothing to save or delete.
        auto w = abre(ctx, m);
        // With no record loaded, Guardar and Suprimir each only show a message and touch no row.
        mensajes.limpia();
        w->Guardar();
        EXPECT_EQ(mensajes.ultimo().texto, kSeleccioneModificar);
        w->Suprimir();
        EXPECT_EQ(mensajes.ultimo().texto, kSeleccioneSuprimir);

        // An empty table proposes 1; a blank description is refused.
        w->btnNuevoClick();
        // With the table empty the proposed key is 1, which the later steps rely on.
        EXPECT_EQ(w->edClave()->text(), QStringLiteral("1"));
        mensajes.limpia();
        w->Guardar();
        // The blank description is rejected before any write, as a warning rather than an
        // information message.
        EXPECT_EQ(mensajes.ultimo().texto, m.faltaDescripcion);
        EXPECT_EQ(mensajes.ultimo().tipo, TipoMensaje::Advertencia);
        w->edCampo(d)->setText(QStringLiteral("Uno"));
        w->Guardar();
        EXPECT_EQ(mensajes.ultimo().texto, kRegistroAnadido);
        // The key label now holds 1, showing the new record is loaded; the later step that reloads
        // key 1 depends on this.
        EXPECT_EQ(w->lblClave()->text(), QStringLiteral("1"));
        EXPECT_EQ(bitacora(m.prefijoBitacora + QStringLiteral("Añadió: 1")), 1);
        // The window's list is refreshed after adding, so it shows the one row just written.
        EXPECT_EQ(w->lista()->modelo()->rowCount(), 1);

        // Load 5, type 9 without Enter: record 5 is updated.
        ejecuta(QStringLiteral("Insert Into %1 (%2, %3) Values (5, 'Cinco')").arg(t, k, d));
        w->edClave()->setText(QStringLiteral("5"));
        // Simulates Enter in the key edit, which loads record 5 into the fields and the key label.
        w->edClaveKeyDown();
        EXPECT_EQ(w->edCampo(d)->text(), QStringLiteral("Cinco"));
        // The key edit is changed without Enter, so the loaded key stays 5. The save therefore
        // updates row 5, and no row 9 appears.
        w->edClave()->setText(QStringLiteral("9"));
        w->edCampo(d)->setText(QStringLiteral("Cambiado"));
        mensajes.limpia();
        w->Guardar();
        EXPECT_EQ(mensajes.ultimo().texto, kRegistroModificado);
        EXPECT_EQ(texto(QStringLiteral("Select %1 From %2 Where %3 = 5").arg(d, t, k)), QStringLiteral("Cambiado"));
        EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From %1 Where %2 = 9").arg(t, k)), 0);
        EXPECT_EQ(bitacora(m.prefijoBitacora + QStringLiteral("Modificó: 5")), 1);

        // Adding over an existing key: refused, nothing written, no log row.
        w->btnNuevoClick();
        w->edClave()->setText(QStringLiteral("5"));
        w->edCampo(d)->setText(QStringLiteral("Otro"));
        w->Guardar();
        // The refusal text is "La clave 5" followed by the member's own suffix.
        EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("La clave 5") + m.claveDuplicada);
        EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From %1 Where %2 = 5").arg(t, k)), 1);
        EXPECT_EQ(bitacora(m.prefijoBitacora + QStringLiteral("Añadió: 5")), 0);

        // Enter in the key edit while adding loads the record but keeps adding.
        w->edClaveKeyDown();
        EXPECT_EQ(w->edCampo(d)->text(), QStringLiteral("Cambiado"));
        w->Guardar();
        EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("La clave 5") + m.claveDuplicada);

        // Too long a short description: the server refuses, the log row stays.
        if (caso.corta) {
            // A fresh window loads key 5 directly, so no adding state is left over from the steps
            // above.
            auto w2 = abre(ctx, m);
            w2->Trae(5);
            // 21 characters is meant to exceed the short column, so the database rejects the
            // update.
            w2->edCampo(QString::fromLatin1(caso.corta))->setText(QString(21, u'x'));
            mensajes.limpia();
            w2->Guardar();
            // The message starts with the fixed error text followed by two carriage returns. The
            // next check requires it to be longer than kErrorAlActualizar, meaning the server's
            // detail is appended.
            EXPECT_TRUE(mensajes.ultimo().texto.startsWith(QStringLiteral("Error al actualizar los datos \r\r")))
                << mensajes.ultimo().texto.toStdString();
            EXPECT_GT(mensajes.ultimo().texto.size(), kErrorAlActualizar.size());
            // The log row is written even though the update failed, so "Modificó: 5" now counts 2:
            // one from the earlier save and one from this attempt.
            EXPECT_EQ(bitacora(m.prefijoBitacora + QStringLiteral("Modificó: 5")), 2);
            // The rejected text stays in the edit so the user can correct it, while the stored
            // description is still "Cambiado".
            EXPECT_EQ(w2->edCampo(QString::fromLatin1(caso.corta))->text(), QString(21, u'x'));
            EXPECT_EQ(texto(QStringLiteral("Select %1 From %2 Where %3 = 5").arg(d, t, k)), QStringLiteral("Cambiado"));
        }

        // Deleting: "No" keeps it, "Si" removes it and logs.
        auto w3 = abre(ctx, m);
        w3->Trae(5);
        // responde() queues the answer for the next question; "No" leaves row 5 in place.
        mensajes.responde({QStringLiteral("No")});
        w3->Suprimir();
        EXPECT_EQ(mensajes.ultimo().texto, kSeguroDeSuprimir);
        EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From %1 Where %2 = 5").arg(t, k)), 1);
        mensajes.responde({QStringLiteral("Si")});
        w3->Suprimir();
        EXPECT_EQ(mensajes.ultimo().texto, kRegistroSuprimido);
        EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From %1 Where %2 = 5").arg(t, k)), 0);
        // Uses baja, so members with a separate delete prefix are checked under that prefix.
        EXPECT_EQ(bitacora(baja + QStringLiteral("Suprimió: 5")), 1);
        // After deletion nothing is loaded, so the key label is empty.
        EXPECT_TRUE(w3->lblClave()->text().isEmpty());

        // Deleted by someone else after loading.
        auto w4 = abre(ctx, m);
        // Key 1 is loaded and then deleted behind the window's back; both commands must detect the
        // missing row and report the member's suprimido text.
        w4->Trae(1);
        ejecuta(QStringLiteral("Delete From %1 Where %2 = 1").arg(t, k));
        mensajes.limpia();
        w4->Guardar();
        EXPECT_EQ(mensajes.ultimo().texto, m.suprimido);
        w4->Suprimir();
        EXPECT_EQ(mensajes.ultimo().texto, m.suprimido);
    }
}

// A list row loads as a pick does and ends adding.
TEST_F(Catalogos, laListaCargaComoUnaSeleccion)
{
    ContextoDePrueba ctx(ruta);
    auto w = abre(ctx, miembroTipoTicket());
    // ASSERT, because the pick below reads row index 1 of this list.
    ASSERT_EQ(w->lista()->modelo()->rowCount(), 4);  // the seeded ticket types
    EXPECT_EQ(w->lista()->modelo()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descripción Tipo Ticket"));
    w->btnNuevoClick();
    // Starting from adding mode, picking row index 1 loads key 2 and ends adding, just as a pick
    // from the selection dialog would.
    w->seleccionaDeLista(1);
    EXPECT_EQ(w->lblClave()->text(), QStringLiteral("2"));
    EXPECT_EQ(w->edCampo(QStringLiteral("DescripcionTipoTicket"))->text(), QStringLiteral("Cortesía"));
    EXPECT_FALSE(w->nucleo().agregando);
    // Ticket types forget an unknown key without a word.
    w->edClave()->setText(QStringLiteral("77"));
    mensajes.limpia();
    w->edClaveKeyDown();
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
    EXPECT_EQ(w->edClave()->text(), QStringLiteral("0"));
    EXPECT_TRUE(w->lblClave()->text().isEmpty());
}

// The search button opens the member's own selection dialog in the member's
// mode, and the pick lands in the window: key edit, key label and fields,
// out of adding mode. Closing the dialog without a pick changes nothing.
TEST_F(Catalogos, elBotonDeBusquedaEntregaLaSeleccion)
{
    // Key 6 is seeded in six tables so a pick of 6 loads a real row; ticket types use the seeded
    // key 2 instead.
    ejecuta(QStringLiteral("Insert Into Departamentos (ClaveDepartamento, DescripcionDepartamento, "
                           "DescripcionDepartamentoCorta) Values (6, 'Taller', 'Tall')"));
    ejecuta(QStringLiteral("Insert Into Supervisores (ClaveSupervisor, Nombre, NombreCorto) Values (6, 'Rosa', 'Ros')"));
    ejecuta(QStringLiteral("Insert Into Proyectos (ClaveProyecto, DescripcionProyecto, DescripcionProyectoCorta) "
                           "Values (6, 'Mesa', 'Mes')"));
    ejecuta(QStringLiteral("Insert Into Sucursales (ClaveSucursal, DescripcionSucursal, DescripcionSucursalCorta) "
                           "Values (6, 'Zapopan', 'Zap')"));
    ejecuta(QStringLiteral("Insert Into Puestos (ClavePuesto, DescripcionPuesto, DescripcionPuestoCorta) "
                           "Values (6, 'Tornero', 'Torn')"));
    ejecuta(QStringLiteral("Insert Into CentrosDeCosto (ClaveCentroDeCosto, DescripcionCentroDeCosto, DescripcionCorta) "
                           "Values (6, 'Taller', 'Tall')"));
    // Per member: the selection dialog the search button must request and the mode text it must
    // pass.
    const struct {
        const MiembroDeCatalogo& (*miembro)();
        MiembroDeSeleccion seleccion;
        const char* modo;
    } casos[] = {
        {miembroDepartamentos, MiembroDeSeleccion::Departamentos, "ModificarDepartamento"},
        {miembroSucursales, MiembroDeSeleccion::Sucursales, "ModificarSucursales"},
        {miembroPuestos, MiembroDeSeleccion::Puestos, "ModificarPuesto"},
        {miembroCentrosDeCosto, MiembroDeSeleccion::CentrosDeCosto, "ModificarCentrosDeCosto"},
        {miembroProyectos, MiembroDeSeleccion::Proyectos, "ModificarProyectos"},
        {miembroSupervisores, MiembroDeSeleccion::Supervisores, "Supervisores"},
        {miembroTipoTicket, MiembroDeSeleccion::TipoTicket, "TipoTicket"},
    };
    ContextoDePrueba ctx(ruta);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modo);
        auto w = abre(ctx, c.miembro());
        // Filled by the hook below, by reference, so the test can see what the window asked for.
        MiembroDeSeleccion pedido{};
        QString modo;
        // fijaRespuestaDeSeleccion replaces the dialog with this lambda; returning nullopt plays a
        // dialog closed without a pick.
        fijaRespuestaDeSeleccion([&](MiembroDeSeleccion m, const QString& md) -> std::optional<Valor> {
            pedido = m;
            modo = md;
            return std::nullopt;  // closed without a pick
        });
        // Adding mode is entered first, so a cancelled search can be shown to leave it on and a
        // pick to turn it off.
        w->btnNuevoClick();
        w->sbSeleccionaClick();
        EXPECT_EQ(pedido, c.seleccion);
        EXPECT_EQ(modo, QString::fromLatin1(c.modo));
        EXPECT_TRUE(w->nucleo().agregando);
        EXPECT_TRUE(w->lblClave()->text().isEmpty());

        // Ticket types have no key 6, so the seeded key 2 is picked for them.
        const int clave = c.seleccion == MiembroDeSeleccion::TipoTicket ? 2 : 6;
        // The key is captured by value, since the hook is called from inside sbSeleccionaClick.
        fijaRespuestaDeSeleccion([clave](MiembroDeSeleccion, const QString&) { return std::optional<Valor>(clave); });
        mensajes.limpia();
        w->sbSeleccionaClick();
        EXPECT_EQ(w->lblClave()->text(), QString::number(clave));
        EXPECT_EQ(w->edClave()->text(), QString::number(clave));
        EXPECT_FALSE(w->nucleo().agregando);
        // The hook lives outside the window, so it is cleared before the next member and before
        // later tests open dialogs.
        fijaRespuestaDeSeleccion({});
    }
}

// The detail jump of the list windows loads a record by its key.
TEST_F(Catalogos, saltoAlDetalle)
{
    ejecuta(QStringLiteral("Insert Into Puestos (ClavePuesto, DescripcionPuesto, DescripcionPuestoCorta) "
                           "Values (6, 'Tornero', 'Torn')"));
    ContextoDePrueba ctx(ruta);
    auto w = abre(ctx, miembroPuestos());
    // The detail jump is reached through the VentanaConClave interface; ASSERT stops the test if
    // the window does not offer it.
    auto* conClave = dynamic_cast<VentanaConClave*>(w.get());
    ASSERT_NE(conClave, nullptr);
    // muestraClave takes the key as text and loads the whole record, filling the label and the
    // description.
    conClave->muestraClave(QStringLiteral("6"));
    EXPECT_EQ(w->lblClave()->text(), QStringLiteral("6"));
    EXPECT_EQ(w->edCampo(QStringLiteral("DescripcionPuesto"))->text(), QStringLiteral("Tornero"));
}

// Daily salaries stay exact and show as money.
TEST_F(Catalogos, salarioDiarioExacto)
{
    ContextoDePrueba ctx(ruta);
    auto w = abre(ctx, miembroPuestos());
    w->btnNuevoClick();
    w->edCampo(QStringLiteral("DescripcionPuesto"))->setText(QStringLiteral("Soldador"));
    // The typed text carries a currency sign, a thousands separator and four decimals; all four
    // decimals reach the column, which the next check reads back as 1234.5678.
    w->edCampo(QStringLiteral("SalarioDiario"))->setText(QStringLiteral("$1,234.5678"));
    w->Guardar();
    ASSERT_EQ(mensajes.ultimo().texto, kRegistroAnadido);
    const int clave = w->lblClave()->text().toInt();
    EXPECT_EQ(texto(QStringLiteral("Select SalarioDiario From Puestos Where ClavePuesto = %1").arg(clave)),
              QStringLiteral("1234.5678"));
    w->Trae(clave);
    // Shown with two decimals and rounded, so 1234.5678 displays as $1,234.57.
    EXPECT_EQ(w->edCampo(QStringLiteral("SalarioDiario"))->text(), QStringLiteral("$1,234.57"));
    // Read as a mantissa and a scale: -12345000 with 4 places is -1234.5, shown as -$1,234.50.
    // Reading it back yields -123450 with 2 places, the same value.
    EXPECT_EQ(TfrmCatalogo::textoMoneda(Decimal(-12345000, 4)), QStringLiteral("-$1,234.50"));
    EXPECT_EQ(TfrmCatalogo::leeMoneda(QStringLiteral("-$1,234.50")), Decimal(-123450, 2));
}

// A pick in the department window fills every field from the row itself.
TEST_F(Catalogos, entregaDeDepartamento)
{
    // Department 3 exists so parent 3 has a description to show.
    ejecuta(QStringLiteral("Insert Into Departamentos (ClaveDepartamento, DescripcionDepartamento) Values (3, 'Planta')"));
    ejecuta(QStringLiteral("Insert Into Departamentos (ClaveDepartamento, DescripcionDepartamento, "
                           "DescripcionDepartamentoCorta, CuentaContable, ClavePadre) Values (5, 'Producción', 'Prod', '510-01', 3)"));
    Fila fila;
    {
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        // The row is read before the update below, so the expectations prove Entrega shows the
        // row's values and does not fetch the record again.
        fila = *Consulta(tr, QStringLiteral("Select ClavePadre, ClaveDepartamento, DescripcionDepartamentoCorta, "
                                            "DescripcionDepartamento, CuentaContable From Departamentos "
                                            "Where ClaveDepartamento = 5"))
                    .primera();
    }
    // The table changes after the pick: the window shows the row it got.
    ejecuta(QStringLiteral("Update Departamentos Set DescripcionDepartamento = 'Otra', CuentaContable = '9' "
                           "Where ClaveDepartamento = 5"));
    ContextoDePrueba ctx(ruta);
    // The department window is built directly because the test needs its parent edit and parent
    // label.
    TfrmDepartamentos w(ctx);
    w.Entrega(fila);
    EXPECT_EQ(w.edClave()->text(), QStringLiteral("5"));
    EXPECT_EQ(w.lblClave()->text(), QStringLiteral("5"));
    EXPECT_EQ(w.edCampo(QStringLiteral("DescripcionDepartamento"))->text(), QStringLiteral("Producción"));
    EXPECT_EQ(w.edCampo(QStringLiteral("DescripcionDepartamentoCorta"))->text(), QStringLiteral("Prod"));
    EXPECT_EQ(w.edCampo(QStringLiteral("CuentaContable"))->text(), QStringLiteral("510-01"));
    EXPECT_EQ(w.edClavePadre()->text(), QStringLiteral("3"));
    // The parent's description comes from looking up key 3.
    EXPECT_EQ(w.lblDescripcionDepartamentoPadre()->text(), QStringLiteral("Planta"));

    // A parent that does not exist is stored as typed and reported on loading.
    w.edClavePadre()->setText(QStringLiteral("44"));
    w.Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, kRegistroModificado);
    mensajes.limpia();
    w.Trae(5);
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("La clave del Departamento 44 no ha sido registrada"));
    EXPECT_TRUE(w.lblDescripcionDepartamentoPadre()->text().isEmpty());
}

// Adds three supervisors, 1 Ana, 2 Beto and 3 Carla, plus project 7 with no supervisor links.
class Proyectos : public Catalogos {
protected:
    void SetUp() override
    {
        Catalogos::SetUp();
        ejecuta(QStringLiteral("Insert Into Supervisores (ClaveSupervisor, Nombre) Values (1, 'Ana')"));
        ejecuta(QStringLiteral("Insert Into Supervisores (ClaveSupervisor, Nombre) Values (2, 'Beto')"));
        ejecuta(QStringLiteral("Insert Into Supervisores (ClaveSupervisor, Nombre) Values (3, 'Carla')"));
        ejecuta(QStringLiteral("Insert Into Proyectos (ClaveProyecto, DescripcionProyecto) Values (7, 'Obra')"));
    }

    // Reads the key column, column 1, of grid rows 1 to hasta; the supervisor's name is in column
    // 2. Every one of those cells must already exist.
    static QStringList claves(TfrmProyectos& w, int hasta)
    {
        QStringList r;
        for (int f = 1; f <= hasta; ++f)
            r << w.pgSupervisores()->item(f, 1)->text();
        return r;
    }

    // Counts the links of project 7; donde is appended after the trailing space, for example "And
    // ClaveSupervisor = 2".
    int enlaces(const QString& donde = {})
    {
        return cuenta(QStringLiteral("Select Count(*) From SupervisorProyecto Where ClaveProyecto = 7 ") + donde);
    }
};

TEST_F(Proyectos, supervisoresEnLaMismaTransaccion)
{
    ContextoDePrueba ctx(ruta);
    TfrmProyectos w(ctx);
    // Loading a project with no links shows a message but still loads it.
    w.Trae(7);
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("El proyecto 7 no tiene Supervisores"));
    // TraeSupervisor(row, key) fills that grid row; afterwards the current row moves on to row 2.
    w.TraeSupervisor(1, 3);
    EXPECT_EQ(w.pgSupervisores()->currentRow(), 2);
    w.TraeSupervisor(2, 2);
    w.TraeSupervisor(3, 2);  // twice on purpose
    // An unknown key is reported and its cell left empty, so row 4 is free for the typed key
    // below.
    w.TraeSupervisor(4, 99);
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("La clave 99 no ha sido registrada"));
    EXPECT_TRUE(w.pgSupervisores()->item(4, 1)->text().isEmpty());
    // Typing a key in the cell looks it up too.
    w.pgSupervisores()->item(4, 1)->setText(QStringLiteral("1"));
    EXPECT_EQ(w.pgSupervisores()->item(4, 2)->text(), QStringLiteral("Ana"));
    w.Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, kRegistroModificado);
    // Rows 1 to 4 hold 3, 2, 2, 1, so four links are saved, two of them to supervisor 2.
    EXPECT_EQ(enlaces(), 4);
    EXPECT_EQ(enlaces(QStringLiteral("And ClaveSupervisor = 2")), 2);

    mensajes.limpia();
    w.Trae(7);
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
    // Reloaded, the links come back ordered by key (1, 2, 2, 3), and row 5 is empty.
    EXPECT_EQ(claves(w, 5), (QStringList{"1", "2", "2", "3", ""}));
    EXPECT_EQ(w.pgSupervisores()->item(1, 2)->text(), QStringLiteral("Ana"));

    // F6: later rows move up; on the last row nothing happens.
    w.SuprimeRenglon(1);
    EXPECT_EQ(claves(w, 5), (QStringList{"2", "2", "3", "", ""}));
    w.TraeSupervisor(38, 1);
    w.TraeSupervisor(39, 3);
    // Row 39 is treated as the last row: removing it leaves its key in place. Removing row 38
    // moves 39's key up while row 39 still shows it.
    w.SuprimeRenglon(39);
    EXPECT_EQ(w.pgSupervisores()->item(39, 1)->text(), QStringLiteral("3"));
    w.SuprimeRenglon(38);
    EXPECT_EQ(w.pgSupervisores()->item(38, 1)->text(), QStringLiteral("3"));
    EXPECT_EQ(w.pgSupervisores()->item(39, 1)->text(), QStringLiteral("3"));

    // An empty grid removes every link.
    for (int f = 1; f <= TfrmProyectos::kRenglones; ++f)
        w.TraeSupervisor(f, 0);
    w.Guardar();
    EXPECT_EQ(enlaces(), 0);

    // Deleting the project removes its links.
    w.TraeSupervisor(1, 1);
    w.Guardar();
    ASSERT_EQ(enlaces(), 1);
    // "Si" confirms; deleting the project removes its links in the same operation.
    mensajes.responde({QStringLiteral("Si")});
    w.Suprimir();
    EXPECT_EQ(mensajes.ultimo().texto, kRegistroSuprimido);
    EXPECT_EQ(enlaces(), 0);
    // After deletion the key column is cleared, but column 0 keeps the row number.
    EXPECT_EQ(w.pgSupervisores()->item(1, 0)->text(), QStringLiteral("1"));
    EXPECT_TRUE(w.pgSupervisores()->item(1, 1)->text().isEmpty());
}

// The function keys of cost centres and projects reach their commands.
TEST_F(Proyectos, teclasDeFuncion)
{
    ContextoDePrueba ctx(ruta);
    TfrmProyectos w(ctx);
    // The window must be shown and active, otherwise QTest key clicks reach no focused widget.
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.Trae(7);
    w.TraeSupervisor(1, 1);
    w.TraeSupervisor(2, 2);
    w.pgSupervisores()->setFocus();
    w.pgSupervisores()->setCurrentCell(1, 1);
    // F6 removes the current row, row 1, so supervisor 2 moves up into it.
    QTest::keyClick(w.pgSupervisores(), Qt::Key_F6);
    EXPECT_EQ(w.pgSupervisores()->item(1, 1)->text(), QStringLiteral("2"));
    QTest::keyClick(w.pgSupervisores(), Qt::Key_F5);
    // F5 starts a new project; with 7 as the only project the proposed key is 8.
    EXPECT_EQ(w.edClave()->text(), QStringLiteral("8"));
    EXPECT_TRUE(w.nucleo().agregando);

    auto cc = abre(ctx, miembroCentrosDeCosto());
    cc->show();
    cc->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(cc.get()));
    // With no cost centres seeded, F5 proposes key 1.
    QTest::keyClick(cc->edClave(), Qt::Key_F5);
    EXPECT_EQ(cc->edClave()->text(), QStringLiteral("1"));
    mensajes.limpia();
    // F8 saves; with a blank description it stops at the member's missing-description warning.
    QTest::keyClick(cc->edClave(), Qt::Key_F8);
    EXPECT_EQ(mensajes.ultimo().texto, miembroCentrosDeCosto().faltaDescripcion);
    // F1 opens help, which ContextoDePrueba records in temas.
    QTest::keyClick(cc->edClave(), Qt::Key_F1);
    EXPECT_EQ(ctx.temas.back(), QStringLiteral("Catálogo de Centros de Costo"));
}

// A right of Abrir only refuses the three commands, option 30 included.
TEST_F(Catalogos, derechosDeLosBotones)
{
    // An 80-character rights string; only the characters at indexes 0, 22 and 29 differ from '0',
    // and the options opened below are 23 and 30.
    QString accesos(80, u'0');
    accesos[0] = u'F';
    accesos[22] = u'8';
    accesos[29] = u'8';
    ContextoDePrueba ctx(ruta);
    ctx.comoUsuario(QStringLiteral("CAPTURA"), accesos);
    for (int opcion : {23, 30}) {
        QWidget* w = ctx.abreOpcion(opcion);
        ASSERT_NE(w, nullptr) << opcion;
        for (const char* boton : {"btnNuevo", "btnGuardar", "btnSuprimir"}) {
            mensajes.limpia();
            // Buttons are found by object name and clicked; each click must give exactly one
            // message and nothing else.
            w->findChild<QAbstractButton*>(QString::fromLatin1(boton))->click();
            ASSERT_EQ(mensajes.mensajes().size(), 1) << opcion << boton;
            EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Usted no tiene derechos para esta opción")) << boton;
        }
        // The refused Nuevo did nothing: the key edit keeps "0" and the window is not adding.
        EXPECT_EQ(static_cast<TfrmCatalogo*>(w)->edClave()->text(), QStringLiteral("0"));
        EXPECT_FALSE(static_cast<TfrmCatalogo*>(w)->nucleo().agregando);
    }
}

// Each window as a person sees it, saved when CHELVO_CAPTURAS names a folder.
TEST_F(Catalogos, capturas)
{
    // Each window gets a record with key 1, so Trae(1) shows filled fields in the image.
    ejecuta(QStringLiteral("Insert Into Departamentos (ClaveDepartamento, DescripcionDepartamento, "
                           "DescripcionDepartamentoCorta, CuentaContable, ClavePadre) Values (1, 'Dirección General', 'DG', '100-01', 0)"));
    ejecuta(QStringLiteral("Insert Into Departamentos (ClaveDepartamento, DescripcionDepartamento, "
                           "DescripcionDepartamentoCorta, CuentaContable, ClavePadre) Values (2, 'Producción', 'Prod', '510-01', 1)"));
    ejecuta(QStringLiteral("Insert Into Puestos (ClavePuesto, DescripcionPuesto, DescripcionPuestoCorta, SalarioDiario) "
                           "Values (1, 'Soldador', 'Sold', 1234.5)"));
    ejecuta(QStringLiteral("Insert Into Supervisores (ClaveSupervisor, Nombre, NombreCorto) Values (1, 'Ana López', 'Ana')"));
    ejecuta(QStringLiteral("Insert Into Proyectos (ClaveProyecto, DescripcionProyecto, DescripcionProyectoCorta) "
                           "Values (1, 'Obra Norte', 'Norte')"));
    ejecuta(QStringLiteral("Insert Into SupervisorProyecto (ClaveProyecto, ClaveSupervisor) Values (1, 1)"));
    ContextoDePrueba ctx(ruta);
    const QString carpeta = qEnvironmentVariable("CHELVO_CAPTURAS");
    for (int opcion : {23, 24, 25, 27, 28, 29, 30}) {
        auto* w = static_cast<TfrmCatalogo*>(ctx.abreOpcion(opcion));
        ASSERT_NE(w, nullptr) << opcion;
        w->Trae(1);
        // A fixed size makes images from different runs the same size.
        w->resize(1024, 720);
        w->show();
        // grab() renders the shown window; a null image would mean nothing was painted.
        const QImage imagen = w->grab().toImage();
        EXPECT_FALSE(imagen.isNull());
        // Images are written only when the environment variable names a folder, one file per
        // window, named after its objectName.
        if (!carpeta.isEmpty())
            imagen.save(carpeta + u'/' + w->objectName() + QStringLiteral(".png"));
        w->hide();
    }
}

} // namespace
