/*
 * Tests the custom-query feature at two levels. At the first level, EjecutaConsultaPersonalizada
 * and the text checks QuitaComentarios and RevisaTextoDeConsulta decide whether SQL may run. At
 * the second, the TfrmConsultasPersonalizadas window saves, loads, deletes, runs and designs
 * stored queries. Every fixture works on a company database from PruebaConEmpresa through cx, and
 * the window tests build a ContextoDePrueba on the same path. RegistroDeMensajes captures dialog
 * text, and scripted answers are queued on it before the call that asks the question. The designer
 * test swaps the template designer for a lambda and puts the default back before it asserts.
 */
#include "app/ConsultasPersonalizadas.h"
#include "db/Consulta.h"
#include "db/ModeloConsulta.h"
#include "engine/Fixtura.h"
#include "reports/ImpresionConPlantilla.h"
#include "support/BaseDePrueba.h"
#include "support/ContextoDePrueba.h"
#include "ui/Mensaje.h"
#include "ui/RejillaDeDatos.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace {

// Runs the query in a read-only transaction and reads the first value of the first row, so the
// query must return at least one row with a numeric first column, as Count(*) does.
int cuenta(const Conexion& cx, const QString& sql)
{
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    return Consulta(tr, sql).primera()->valores().at(0).toInt();
}

class ConsultasPersonalizadas : public PruebaConEmpresa {};

TEST_F(ConsultasPersonalizadas, soloCorreUnaConsultaQueLee)
{
    // Gives the cases below a calendar and an employee, so the Empleados queries and the procedure
    // call have data to act on.
    fixtura::calendario(cx, 1);
    fixtura::empleado(cx, {});
    // An empty mensaje means the query must produce a model. error is true only when the database
    // itself rejected the statement; refusals from the text check and empty results keep it false.
    struct Caso {
        const char* sql;
        const char* mensaje;  // empty: rows come back
        bool error = false;
    };
    // The accepted forms include any letter case, leading comments and a WITH clause ahead of
    // SELECT. Forbidden words are still caught inside a string literal and inside an alias such as
    // UpdatedBy, and WITH LOCK is caught across a comment and extra spaces. Statements that are
    // not a SELECT, including blank text, get the usage hint rather than the not-allowed message.
    const Caso casos[] = {
        {"select clave_no_existe from empresa", "Error al actualizar los datos \r\r", true},
        {"select * from empresa", ""},
        {"SELECT * FROM EMPRESA", ""},
        {"  /* lista */ -- de la empresa\n with e as (select * from Empresa) select * from e", ""},
        {"select 'update' as x from Empresa", "Este comando no esta permitido"},
        {"select RazonSocial as UpdatedBy from Empresa", "Este comando no esta permitido"},
        {"delete from Empleados", "Escriba un comando SQL válido. Ejemplo: Select * From Empleados"},
        {"   ", "Escriba un comando SQL válido. Ejemplo: Select * From Empleados"},
        {"execute block as begin end /* select */", "Este comando no esta permitido"},
        {"select * from Empleados with lock", "Este comando no esta permitido"},
        {"select * from Empleados\nwith  /* x */ lock", "Este comando no esta permitido"},
        {"select gen_id(GEN_ASISTENCIA, 1) from Empresa", "Este comando no esta permitido"},
        {"select next value for GEN_ASISTENCIA from Empresa", "Este comando no esta permitido"},
        {"select * from Consultas where ClaveConsulta = -1", "Su consulta no tiene resultados"},
        {"select * from P_INIT_DIA(1, 5)", "Error al actualizar los datos \r\r", true},
    };
    for (const Caso& c : casos) {
        const QString sql = QString::fromUtf8(c.sql);
        const ResultadoDeConsulta r = EjecutaConsultaPersonalizada(cx, sql);
        const QString esperado = QString::fromUtf8(c.mensaje);
        // Success only requires a model; whatever message came with it is printed only if the
        // check fails.
        if (esperado.isEmpty()) {
            EXPECT_NE(r.modelo, nullptr) << c.sql << ": " << r.mensaje.toStdString();
        } else {
            EXPECT_EQ(r.modelo, nullptr) << c.sql;
            // A prefix match is used because database errors append the server's own text after
            // the fixed opening.
            EXPECT_TRUE(r.mensaje.startsWith(esperado)) << c.sql << ": " << r.mensaje.toStdString();
            EXPECT_EQ(r.error, c.error) << c.sql;
        }
    }
    // The procedure that writes failed in its read-only transaction: no day was added.
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Asistencia")), 0);
}

TEST(RevisaTextoDeConsulta, losComentariosNoEsconden)
{
    EXPECT_EQ(QuitaComentarios(QStringLiteral("select '--x' /* a */ from -- b\nT")),
              QStringLiteral("select '--x'   from  \nT"));
    // A SELECT hidden inside a comment does not make the following statement pass.
    EXPECT_EQ(RevisaTextoDeConsulta(QStringLiteral("/* select */ drop table x")), kComandoNoPermitido);
}

// Empties Consultas before each test so that the first Nuevo always yields query number 1.
class VentanaDeConsultas : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        fixtura::ejecuta(cx, QStringLiteral("Delete From Consultas"));
    }
    // Constructed with the fixture, before SetUp, so it captures every dialog the window shows,
    // including those raised in its constructor.
    RegistroDeMensajes mensajes;
};

TEST_F(VentanaDeConsultas, nuevoGuardaModificaCargaYSuprime)
{
    ContextoDePrueba ctx(ruta);
    TfrmConsultasPersonalizadas w(ctx);
    // A freshly opened window must raise no dialog and must fill the structure tree.
    EXPECT_TRUE(mensajes.mensajes().isEmpty()) << mensajes.ultimo().texto.toStdString();
    EXPECT_GT(w.tvEstructura()->topLevelItemCount(), 0);

    // With no current record, Guardar only warns and does not start a new one.
    w.Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Seleccione el Registro que desea Modificar"));
    w.Nuevo();
    EXPECT_EQ(w.numero(), 1);
    // Saving without a description leaves the window in adding mode and stores nothing.
    w.Guardar();  // no description
    EXPECT_TRUE(w.agregando());
    w.edDescripcionConsulta()->setText(QStringLiteral("Empresas"));
    w.mmSQL()->setPlainText(QStringLiteral("Select *\nFrom Empresa"));
    w.Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("El registro ha sido Añadido"));
    // After the first successful save the window is editing record 1, so the next Guardar modifies
    // it instead of adding another.
    EXPECT_FALSE(w.agregando());
    w.mmSQL()->setPlainText(QStringLiteral("Select RazonSocial From Empresa"));
    w.Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("El registro ha sido Modificado"));
    EXPECT_EQ(UltimaClaveDeConsulta(cx), 2);

    // Loading number 0 clears the current number.
    w.TraeConsulta(0);
    EXPECT_EQ(w.numero(), 0);
    w.TraeConsulta(1);
    EXPECT_EQ(w.edDescripcionConsulta()->text(), QStringLiteral("Empresas"));
    EXPECT_EQ(w.mmSQL()->toPlainText(), QStringLiteral("Select RazonSocial From Empresa"));
    EXPECT_EQ(LeeConsulta(cx, 1).descripcion, QStringLiteral("Empresas"));
    // An unknown number reports that it is not registered and resets the form to number 0 with
    // empty SQL.
    w.TraeConsulta(9);
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Esta Consulta no ha sido registrada"));
    EXPECT_EQ(w.numero(), 0);
    EXPECT_TRUE(w.mmSQL()->toPlainText().isEmpty());

    w.TraeConsulta(1);
    // With true the delete confirmation is declined and record 1 survives; with false it is
    // accepted.
    mensajes.respondeConElUltimo(true);
    w.Suprimir();  // "No"
    EXPECT_EQ(LeeConsulta(cx, 1).clave, 1);
    mensajes.respondeConElUltimo(false);
    w.Suprimir();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("El registro ha sido Suprimido"));
    // LeeConsulta gives clave 0 once the record is gone.
    EXPECT_EQ(LeeConsulta(cx, 1).clave, 0);
    EXPECT_EQ(w.numero(), 0);
    // With no current number, Suprimir warns instead of asking for confirmation.
    w.Suprimir();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Seleccione el Registro que desea Suprimir"));
}

TEST_F(VentanaDeConsultas, ejecutarLlenaLaRejillaYUnaConsultaVaciaLaDeja)
{
    ContextoDePrueba ctx(ruta);
    TfrmConsultasPersonalizadas w(ctx);
    // The left panel starts disabled and is enabled once a query returns rows.
    EXPECT_FALSE(w.panelIzquierdo()->isEnabled());
    w.mmSQL()->setPlainText(QStringLiteral("select RazonSocial from Empresa"));
    w.Ejecutar();
    ASSERT_TRUE(w.panelIzquierdo()->isEnabled());
    ASSERT_EQ(w.rejilla()->modelo()->rowCount(), 1);
    w.mmSQL()->setPlainText(QStringLiteral("select * from Consultas"));
    w.Ejecutar();
    // A query with no rows only shows kSinResultados: the panel stays enabled and the grid keeps
    // the previous single row.
    EXPECT_EQ(mensajes.ultimo().texto, kSinResultados);
    EXPECT_TRUE(w.panelIzquierdo()->isEnabled());
    EXPECT_EQ(w.rejilla()->modelo()->rowCount(), 1);
}

TEST_F(VentanaDeConsultas, disenarEmpiezaConElEncabezadoDeLaConsulta)
{
    ContextoDePrueba ctx(ruta);
    TfrmConsultasPersonalizadas w(ctx);
    Plantilla abierta;
    DatosDeReporte datos;
    int veces = 0;
    // The hook stands in for the interactive designer and records the template and data it was
    // handed, along with the number of calls.
    fijaDisenadorDePlantillas([&](Plantilla& p, const DatosDeReporte& d) {
        abierta = p;
        datos = d;
        ++veces;
    });
    w.mmSQL()->setPlainText(QStringLiteral("select RazonSocial from Empresa"));
    w.Ejecutar();
    w.Disenar();  // no query number: nothing
    EXPECT_EQ(veces, 0);

    // With a query number, Disenar first asks whether to save (kDeseaGuardar). The scripted "No"
    // skips the save, and the designer still opens once.
    w.Nuevo();
    w.edDescripcionConsulta()->setText(QStringLiteral("Razones sociales"));
    w.mmSQL()->setPlainText(QStringLiteral("select RazonSocial from Empresa"));
    w.Ejecutar();
    mensajes.limpia();
    mensajes.responde({QStringLiteral("No")});
    w.Disenar();
    // The hook is reset before the asserts so that a failing ASSERT cannot leave installed a
    // lambda that holds references to this test's locals.
    fijaDisenadorDePlantillas({});
    ASSERT_EQ(veces, 1);
    EXPECT_EQ(mensajes.ultimo().texto, kDeseaGuardar);
    // The query description reaches the designer as a user dataset field named
    // DescripcionConsulta.
    EXPECT_EQ(datos.usuario.value(QStringLiteral("DescripcionConsulta")), QStringLiteral("Razones sociales"));

    // Gathers object texts by band type. The page header must hold the description, the company
    // and the date and time, and the footer must hold kPiePagina.
    QStringList encabezado, pie;
    for (const BandaDeReporte& b : abierta.bandas)
        for (const ObjetoDeReporte& o : b.objetos) {
            if (b.tipo == TipoBanda::EncabezadoDePagina)
                encabezado << o.texto;
            if (b.tipo == TipoBanda::PieDePagina)
                pie << o.texto;
        }
    for (const QString& t : {QStringLiteral("[frxUserDataSet.\"DescripcionConsulta\"]"),
                             QStringLiteral("[frxUserDataSet.\"Empresa\"]"), QStringLiteral("[Date] [Time]")})
        EXPECT_TRUE(encabezado.contains(t)) << t.toStdString();
    EXPECT_TRUE(pie.contains(kPiePagina));
    // Nothing was stored: "Original" has nothing to drop and the next design
    // starts from the same layout.
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    EXPECT_FALSE(Consulta(tr, QStringLiteral("Select 1 From Reportes Where ClaveReporte = :C"))
                     .param(QStringLiteral("C"), w.numero())
                     .primera()
                     .has_value());
}

// Picks the first top-level item that has children, i.e. a table that lists fields.
TEST_F(VentanaDeConsultas, elArbolInsertaTablasYCampos)
{
    ContextoDePrueba ctx(ruta);
    TfrmConsultasPersonalizadas w(ctx);
    QTreeWidgetItem* tabla = nullptr;
    for (int i = 0; i < w.tvEstructura()->topLevelItemCount() && !tabla; ++i)
        if (w.tvEstructura()->topLevelItem(i)->childCount() > 0)
            tabla = w.tvEstructura()->topLevelItem(i);
    ASSERT_NE(tabla, nullptr);
    // Inserting a table node writes "Select * From <table> " into the SQL editor.
    w.InsertaNodo(tabla);
    EXPECT_EQ(w.mmSQL()->toPlainText(), QStringLiteral("Select * From ") + tabla->text(0) + u' ');
    // The cursor is moved to the end so that the field text lands after the table clause.
    w.mmSQL()->moveCursor(QTextCursor::End);
    // A field node adds "<field>, " at the cursor and also copies that text to the clipboard.
    w.InsertaNodo(tabla->child(0));
    EXPECT_EQ(w.mmSQL()->toPlainText(),
              QStringLiteral("Select * From ") + tabla->text(0) + u' ' + tabla->child(0)->text(0) + u',' + u' ');
    EXPECT_EQ(QApplication::clipboard()->text(), tabla->child(0)->text(0) + QStringLiteral(", "));

    // With Diccionario emptied, a new window reports the deleted dictionary and builds an empty
    // tree.
    fixtura::ejecuta(cx, QStringLiteral("Delete From Diccionario"));
    TfrmConsultasPersonalizadas vacia(ctx);
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Error: ¡El diccionario ha sido suprimido!"));
    EXPECT_EQ(vacia.tvEstructura()->topLevelItemCount(), 0);
}

} // namespace
