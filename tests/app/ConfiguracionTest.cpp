/*
 * Exercises the company configuration dialog, the missing-data message and the user access-rights
 * grid against a test company database. The fixture runs SQL in its own committed transactions and
 * reads the Empresa row back, while a message recorder captures what the dialogs would show. Each
 * test builds a test context on the database path and opens a window. It then sets the widgets
 * directly and calls the save routines. Finally it checks both the stored rows and the session
 * kept by the context.
 */
#include "app/Accesos.h"
#include "app/Configuracion.h"
#include "db/Consulta.h"
#include "support/BaseDePrueba.h"
#include "support/ContextoDePrueba.h"
#include "ui/Mensaje.h"
#include "ui/RejillaEditable.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QApplication>
#include <QWidget>

namespace {

class VentanasDeEmpresa : public PruebaConEmpresa {
protected:
    // Runs one statement in a read-write transaction and commits it, so windows opened afterwards
    // see the change.
    void ejecuta(const QString& sql)
    {
        Transaccion tr(cx);
        Consulta(tr, sql).ejecuta();
        tr.commit();
    }
    // Reads the first Empresa row in a read-only transaction; value() assumes the table has a row.
    Fila empresa()
    {
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        return Consulta(tr, QStringLiteral("Select * From Empresa")).primera().value();
    }
    // Collects the messages shown during a test. ultimo() gives the latest one and limpia()
    // empties the list.
    RegistroDeMensajes mensajes;
};

TEST(FaltanDatos, textoDeLoQueFalta)
{
    // A name that is only a space counts as missing. RFC and CURP pass when both are empty, but
    // the empty one is listed when the other is filled. Lines are separated by "\n\r" and the
    // message closes with a warning.
    EXPECT_TRUE(faltanDatosDeEmpresa(QStringLiteral("ACME"), {}, {}).isEmpty());
    EXPECT_EQ(faltanDatosDeEmpresa(QStringLiteral(" "), {}, QStringLiteral("X")),
              QStringLiteral("Faltan los siguientes datos:\n\rLa Razón Social\n\rEl RFC\n\r\n\r¡¡La Operación no podrá completarse!!"));
}

TEST_F(VentanasDeEmpresa, periodoRaroSeMuestraSemanalYSeGuardaSiete)
{
    // Stores an unusual delay period of 10, plus values for fields the dialog keeps hidden, to
    // show that they survive a save.
    ejecuta(QStringLiteral("Update Empresa Set PeriodoRetardos = 10, MinutosRetardo = 12, EstanciaMinima = 9, "
                           "EntradaSalidaManual = 1, TipoNomina = 1, ToleranciaEntradaComida = 10"));
    QWidget principal;
    // ventanaPrincipal() is pointed at a local widget so the title that saving sets can be read.
    struct Contexto : ContextoDePrueba {
        using ContextoDePrueba::ContextoDePrueba;
        QWidget* w = nullptr;
        QWidget* ventanaPrincipal() override { return w; }
    } c2(ruta);
    c2.w = &principal;
    // Matches the stored payroll type, so the check after saving shows that the session keeps its
    // own value.
    c2.sesion().TipoNominaActual = 1;
    TfrmConfiguracion w(c2);
    // The period 10 is shown as "Semanal", and saving writes 7.
    EXPECT_EQ(w.cbPeriodo()->currentText(), QStringLiteral("Semanal"));
    EXPECT_EQ(w.numero(QStringLiteral("ToleranciaEntradaComida"))->maximum(), 15);
    EXPECT_FALSE(w.especialVisible());
    // The special section toggles both by call and by Ctrl+Alt+A sent to the dialog as a key
    // press.
    w.alternaConfiguracionEspecial();
    EXPECT_TRUE(w.especialVisible());
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
    QApplication::sendEvent(&w, &tecla);
    EXPECT_FALSE(w.especialVisible());

    w.campo(QStringLiteral("RazonSocial"))->setText(QStringLiteral("Nueva Razón, S.A."));
    w.cbTipoNomina()->setCurrentIndex(2);
    w.cbBitacora()->setChecked(true);
    // A successful save returns true, shows kDatosActualizados and accepts the dialog.
    ASSERT_TRUE(w.Guardar());
    EXPECT_EQ(mensajes.ultimo().texto, kDatosActualizados);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    const Fila f = empresa();
    EXPECT_EQ(f["PeriodoRetardos"].toInt(), 7);
    EXPECT_EQ(f["TipoNomina"].toInt(), 2);
    // The hidden fields go back as they came.
    EXPECT_EQ(f["MinutosRetardo"].toInt(), 12);
    EXPECT_EQ(f["EstanciaMinima"].toInt(), 9);
    EXPECT_EQ(f["EntradaSalidaManual"].toInt(), 1);
    EXPECT_EQ(f["ToleranciaEntradaComida"].toInt(), 10);
    EXPECT_EQ(f["RazonSocial"].toString(), QStringLiteral("Nueva Razón, S.A."));
    // The session follows at once, except the payroll type.
    EXPECT_EQ(c2.sesion().EmpresaActual.RazonSocial, QStringLiteral("Nueva Razón, S.A."));
    EXPECT_EQ(c2.sesion().EmpresaActual.PeriodoRetardos, 7);
    EXPECT_EQ(c2.sesion().BitacoraActiva, 1);
    EXPECT_EQ(c2.sesion().TipoNominaActual, 1);
    // The main window title is rebuilt from the version text and the new company name.
    EXPECT_EQ(principal.windowTitle(), QStringLiteral("Chelvo 2.5.60 Nueva Razón, S.A."));
}

TEST_F(VentanasDeEmpresa, sinRazonSocialOSinDerechoNoSeGuarda)
{
    // The default context user may save, so the first refusal comes from missing data alone.
    ContextoDePrueba ctx(ruta);
    TfrmConfiguracion w(ctx);
    const QString antes = empresa()["RazonSocial"].toString();
    w.campo(QStringLiteral("RazonSocial"))->clear();
    w.campo(QStringLiteral("RFC"))->setText(QStringLiteral("AAA010101AAA"));
    w.campo(QStringLiteral("CURP"))->clear();
    EXPECT_FALSE(w.Guardar());
    // The message equals the helper's text for an empty name, a filled RFC and an empty CURP, so
    // CURP is listed and RFC is not.
    EXPECT_EQ(mensajes.ultimo().texto, faltanDatosDeEmpresa({}, QStringLiteral("x"), {}));
    EXPECT_TRUE(mensajes.ultimo().texto.contains(QStringLiteral("El CURP")));
    EXPECT_FALSE(mensajes.ultimo().texto.contains(QStringLiteral("El RFC")));
    EXPECT_EQ(w.result(), QDialog::Rejected);

    // As user CAPTURA with normal rights the save is refused with kSinAcceso, and the stored name
    // stays as it was.
    ctx.comoUsuario(QStringLiteral("CAPTURA"), AccesosNormal());
    w.campo(QStringLiteral("RazonSocial"))->setText(QStringLiteral("Otra"));
    EXPECT_FALSE(w.Guardar());
    EXPECT_EQ(mensajes.ultimo().texto, kSinAcceso);
    EXPECT_EQ(empresa()["RazonSocial"].toString(), antes);
}

TEST_F(VentanasDeEmpresa, rejillaDeDerechos)
{
    // An 80-character access string of zeros with 'F' first gives the new user pedro, at level 0,
    // known rights.
    QString cadena(80, u'0');
    cadena[0] = u'F';
    ejecuta(QStringLiteral("Insert Into Usuarios (Login, Nivel, Nombre, ApellidoPaterno, ApellidoMaterno, Accesos) "
                           "Values ('pedro', 0, 'Pedro', 'Ruiz', 'Gil', '%1')").arg(cadena));
    ContextoDePrueba ctx(ruta);
    TfrmAccesos w(ctx);
    TRejillaEditable* r = w.rejilla();
    // filaDePosicion() maps a position in the access string to its grid row.
    EXPECT_EQ(r->rowCount(), 55);
    // Without a user nothing toggles.
    w.cambiaCelda(w.filaDePosicion(23), TfrmAccesos::ColAcceso);
    EXPECT_EQ(mensajes.ultimo().texto, kSeleccioneUsuarioValido);

    // The login is found as "PEDRO" although it is stored in lower case.
    ASSERT_TRUE(w.TraeUsuario(QStringLiteral("PEDRO")));
    EXPECT_EQ(w.lblNombre()->text(), QStringLiteral("Pedro Ruiz Gil"));
    EXPECT_EQ(w.lblNivel()->text(), QStringLiteral("Normal"));
    const int empleados = w.filaDePosicion(1);
    const int deptos = w.filaDePosicion(23);
    const int reporte = w.filaDePosicion(8);
    // A right that is on reads "Si" in green (0,128,0); one that is off reads "No" in red
    // (200,0,0).
    EXPECT_EQ(r->texto(empleados, TfrmAccesos::ColSuprimir), QStringLiteral("Si"));
    EXPECT_EQ(r->item(empleados, TfrmAccesos::ColSuprimir)->foreground().color(), QColor(0, 128, 0));
    EXPECT_EQ(r->texto(deptos, TfrmAccesos::ColAcceso), QStringLiteral("No"));
    EXPECT_EQ(r->item(deptos, TfrmAccesos::ColAcceso)->foreground().color(), QColor(200, 0, 0));
    // A report row has only its "Acceso" cell; its blanks do nothing.
    EXPECT_TRUE(r->texto(reporte, TfrmAccesos::ColAnadir).isEmpty());
    w.cambiaCelda(reporte, TfrmAccesos::ColModificar);
    EXPECT_TRUE(r->texto(reporte, TfrmAccesos::ColModificar).isEmpty());

    // "Modificar" brings "Acceso" along; "Acceso" off takes the others.
    w.cambiaCelda(deptos, TfrmAccesos::ColModificar);
    EXPECT_EQ(r->texto(deptos, TfrmAccesos::ColAcceso), QStringLiteral("Si"));
    w.cambiaCelda(empleados, TfrmAccesos::ColAcceso);
    for (int c = TfrmAccesos::ColAcceso; c <= TfrmAccesos::ColSuprimir; ++c)
        EXPECT_EQ(r->texto(empleados, c), QStringLiteral("No")) << c;
    w.cambiaCelda(reporte, TfrmAccesos::ColAcceso);

    // Ctrl+G only while "Modificar" is on.
    mensajes.limpia();
    // The save action stays disabled until ponModificar(true), and triggering it while disabled
    // shows nothing.
    EXPECT_FALSE(w.accionGuardar()->isEnabled());
    w.accionGuardar()->trigger();
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
    w.ponModificar(true);
    w.accionGuardar()->trigger();
    EXPECT_EQ(mensajes.ultimo().texto, kDerechosActualizados);
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    const QString guardada = Consulta(tr, QStringLiteral("Select Accesos From Usuarios Where Login = 'pedro'"))
                                 .primera()
                                 .value()[0]
                                 .toString();
    // After the toggles, the stored string holds '0' at position 1 for employees, '8' at position
    // 8 for the report and 'A' at position 23 for departments, and its length stays 80.
    EXPECT_EQ(guardada.mid(0, 1), QStringLiteral("0"));
    EXPECT_EQ(guardada.mid(7, 1), QStringLiteral("8"));
    EXPECT_EQ(guardada.mid(22, 1), QStringLiteral("A"));
    EXPECT_EQ(guardada.size(), 80);
    tr.commit();

    // Deleted by someone else since it was loaded: nothing is reported saved.
    ejecuta(QStringLiteral("Delete From Usuarios Where Login = 'pedro'"));
    mensajes.limpia();
    w.accionGuardar()->trigger();
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Este login no ha sido registrado"));
}

} // namespace
