/*
 * Drives the main window through login, rights, menus, tabs, the status bar and the company list,
 * each test on its own copy of a company database. The Principal fixture closes the seeding
 * connection, builds a TMainForm and points its program folder at a temporary folder, so the
 * company list file each test reads or writes lives there. `entra` goes through the login window,
 * and the session's level, user department and payroll type then decide which actions are enabled
 * and which leaves the option tree shows. RegistroDeMensajes captures the messages the windows
 * raise, so tests read the last one instead of a dialog.
 */
#include "app/Main.h"
#include "app/Password.h"
#include "app/VentanasBasicas.h"
#include "Acceso.h"
#include "platform/Cifrado.h"
#include "platform/ClavePrograma.h"
#include "platform/Preferencias.h"
#include "db/Consulta.h"
#include "payroll/NOI35.h"
#include "schema/Estadisticas.h"
#include "support/BaseDePrueba.h"
#include "support/ImprimeQt.h"
#include "ui/Mensaje.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Collects the texts of the direct children of every top-level item whose text equals `raiz`; it
// goes one level down only and returns an empty list when no root matches.
QStringList hojas(QTreeWidget* arbol, const QString& raiz)
{
    QStringList r;
    for (int i = 0; i < arbol->topLevelItemCount(); ++i) {
        QTreeWidgetItem* n = arbol->topLevelItem(i);
        if (n->text(0) != raiz)
            continue;
        for (int j = 0; j < n->childCount(); ++j)
            r << n->child(j)->text(0);
    }
    return r;
}

// A main window over its own copy of a company database; the program
// folder (company list) is a fresh temporary folder.
class Principal : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        cx.cierra();
        // The window is built after the fixture's connection is closed, so its login opens the
        // database on its own.
        main = std::make_unique<TMainForm>();
        main->sesion().DirectorioPrograma = carpeta.path() + u'/';
    }

    void TearDown() override
    {
        // The window, and whatever session it opened, is destroyed before the base fixture's own
        // teardown runs.
        main.reset();
        PruebaConEmpresa::TearDown();
    }

    // Opens a connection per statement and commits at once, so the window's next login sees the
    // change.
    void ejecuta(const QString& sql)
    {
        Conexion c = Conexion::abre(basesDePrueba::embebida(ruta));
        Transaccion tr(c);
        Consulta(tr, sql).ejecuta();
        tr.commit();
    }

    // Fills the login window and presses "Aceptar".
    void entra(const QString& login, const QString& clave = {}, bool recordar = false)
    {
        // The free function ::entra is named in full because this member has the same name; it
        // returns null on failure. A fatal assertion in a helper ends only the helper, so the
        // calling test goes on.
        ASSERT_NE(::entra(*main, ruta, login, clave, recordar), nullptr);
    }

    QTemporaryDir carpeta;
    std::unique_ptr<TMainForm> main;
    // Catches the messages the windows show, and is read through ultimo() and cleared with
    // limpia().
    RegistroDeMensajes mensajes;
};

TEST_F(Principal, antesDeEntrarNoHayMenusNiDerechos)
{
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Chelvo 2.5.60"));
    EXPECT_FALSE(main->sPageControl()->isVisibleTo(main.get()));
    // Before login, option 23 is disabled and the interface actions 38 to 42 are hidden; opening
    // option 23 anyway gives the rights message and no tab.
    EXPECT_FALSE(main->accion(23)->isEnabled());
    for (int n : {38, 39, 40, 41, 42})
        EXPECT_FALSE(main->accion(n)->isVisible()) << n;
    main->abreOpcion(23);
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Usted no tiene derechos para esta opción"));
    EXPECT_EQ(main->sPageControl()->count(), 0);
}

TEST_F(Principal, sysdbaEntraConTodo)
{
    entra(QStringLiteral("sysdba"));
    ASSERT_TRUE(mensajes.mensajes().isEmpty()) << mensajes.ultimo().texto.toStdString();
    // Level 1 is the supervisor level that sysdba receives.
    EXPECT_EQ(main->sesion().NivelUsuario, 1);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Chelvo 2.5.60  Compañía de Prueba, S.A. de C.V."));
    EXPECT_TRUE(main->btnTerminales()->isVisibleTo(main.get()));
    EXPECT_TRUE(main->accion(23)->isEnabled());
    EXPECT_EQ(main->panel(2)->text(), QStringLiteral("sysdba"));
    EXPECT_TRUE(main->panel(4)->text().startsWith(QStringLiteral("Firebird 3.")));
    EXPECT_FALSE(main->panelDeFecha()->text().isEmpty());
    EXPECT_GT(main->diccionario().size(), 280);
    EXPECT_EQ(main->sesion().TipoNominaActual, 2);
    // Payroll type 2: CONTPAQ i and NomiPAQ, then the import.
    EXPECT_EQ(hojas(main->arbolDeOpciones(), QStringLiteral("Interfaces")),
              (QStringList{"CONTPAQ I NÓMINAS", "NomiPAQ", "Importar de otros sistemas"}));
    EXPECT_TRUE(main->accion(39)->isVisible());
    // Payroll type 2 shows action 39 and hides 38, matching the leaves of the Interfaces root.
    EXPECT_FALSE(main->accion(38)->isVisible());
}

TEST_F(Principal, elBotonDeEstacionesAbreSuDialogoModal)
{
    entra(QStringLiteral("SYSDBA"));
    QString titulo;
    bool conVentana = false;
    // The dialog runs its own loop: look at it from inside and close it.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d)
            return;
        titulo = d->windowTitle();
        conVentana = d->findChild<QWidget*>(QStringLiteral("TfrmEstaciones")) != nullptr;
        d->reject();
    });
    main->btnTerminales()->click();
    EXPECT_EQ(titulo, QStringLiteral("Estaciones"));
    EXPECT_TRUE(conVentana);
    // Freed on close.
    EXPECT_EQ(main->findChild<QWidget*>(QStringLiteral("TfrmEstaciones")), nullptr);
}

TEST_F(Principal, arbolSegunElTipoDeNomina)
{
    const std::pair<int, QStringList> casos[] = {
        {0, {"NOI 5", "Importar de otros sistemas"}},
        {1, {"NOI 4", "NOI 3.5", "Importar de otros sistemas"}},
        {2, {"CONTPAQ I NÓMINAS", "NomiPAQ", "Importar de otros sistemas"}},
    };
    for (const auto& [tipo, esperado] : casos) {
        // CreaMenus rebuilds the tree from TipoNominaActual alone, so no login is needed for each
        // payroll type.
        main->sesion().TipoNominaActual = tipo;
        main->CreaMenus();
        EXPECT_EQ(hojas(main->arbolDeOpciones(), QStringLiteral("Interfaces")), esperado) << tipo;
    }
    QStringList raices;
    for (int i = 0; i < main->arbolDeOpciones()->topLevelItemCount(); ++i)
        raices << main->arbolDeOpciones()->topLevelItem(i)->text(0);
    // The root order is fixed and does not depend on the payroll type.
    EXPECT_EQ(raices, (QStringList{"Empleados", "Control de Asistencia", "Calendarios", "Catálogos", "Interfaces", "Gerencial"}));
}

TEST_F(Principal, pestanasUnaPorOpcion)
{
    entra(QStringLiteral("SYSDBA"));
    QTabWidget* tabs = main->sPageControl();
    main->abreOpcion(23);
    QWidget* primera = main->ventanaDeOpcion(23);
    main->abreOpcion(24);
    // Reopening option 23 selects its existing tab rather than adding one, so there are still two
    // tabs.
    main->abreOpcion(23);
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->currentWidget(), primera);
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("Departamentos"));

    main->cierraTab(tabs->indexOf(primera));
    // Closing a tab also clears the option's entry, so the next abreOpcion builds a new window.
    EXPECT_EQ(main->ventanaDeOpcion(23), nullptr);
    QCoreApplication::processEvents();
    main->abreOpcion(23);
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_NE(main->ventanaDeOpcion(23), nullptr);

    // NOI 4 and NOI 3.5 share one tab and switch it.
    main->abreOpcion(41);
    QWidget* noi = main->ventanaDeOpcion(41);
    EXPECT_EQ(tabs->tabText(tabs->indexOf(noi)), QStringLiteral("NOI 4.0 y 4.5"));
    EXPECT_TRUE(noi->property("paginasDeImportacion").toBool());
    auto* ventanaNOI = qobject_cast<TfrmNOI35*>(noi);
    ASSERT_NE(ventanaNOI, nullptr);
    EXPECT_TRUE(ventanaNOI->importacionesVisibles());
    main->abreOpcion(42);
    EXPECT_EQ(main->ventanaDeOpcion(42), noi);
    EXPECT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(tabs->indexOf(noi)), QStringLiteral("NOI 3.5"));
    EXPECT_FALSE(noi->property("paginasDeImportacion").toBool());
    EXPECT_FALSE(ventanaNOI->importacionesVisibles());
    main->cierraTab(tabs->indexOf(noi));
    // After the shared tab is closed, opening 42 builds a new window that is also found under 41
    // and carries the 42 title.
    main->abreOpcion(42);
    EXPECT_NE(main->ventanaDeOpcion(41), nullptr);
    EXPECT_EQ(tabs->tabText(tabs->indexOf(main->ventanaDeOpcion(41))), QStringLiteral("NOI 3.5"));

    // "Activar Usuario" with tabs open keeps the session.
    mensajes.limpia();
    // While tabs are open, ActivarUsuario refuses with a message, keeps the tabs visible and opens
    // no login window.
    main->ActivarUsuario();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Cierre las ventanas abiertas antes de cambiar de empresa"));
    EXPECT_TRUE(main->sPageControl()->isVisibleTo(main.get()));
    EXPECT_EQ(main->ventanaDeAcceso(), nullptr);
}

TEST_F(Principal, derechosDeUnUsuarioNormal)
{
    // Every flag is '0' except 'F' at position 0 and '8' at position 22. The checks below show the
    // effect: option 1 is enabled and may save, option 23 opens but refuses new, save and delete,
    // and option 24 stays disabled.
    QString accesos(80, u'0');
    accesos[0] = u'F';
    accesos[22] = u'8';
    ejecuta(QStringLiteral("Grant Normal To CAPTURA"));
    // The department key 3 becomes the session's DepartamentoUsuario.
    ejecuta(QStringLiteral("Insert Into Usuarios (Login, Nivel, Accesos, ClaveDepartamento) Values ('CAPTURA', 0, '%1', 3)")
                .arg(accesos));
    entra(QStringLiteral("captura"));
    ASSERT_TRUE(mensajes.mensajes().isEmpty()) << mensajes.ultimo().texto.toStdString();
    EXPECT_EQ(main->sesion().NivelUsuario, 0);
    EXPECT_EQ(main->sesion().DepartamentoUsuario, 3);
    EXPECT_FALSE(main->btnTerminales()->isVisibleTo(main.get()));
    EXPECT_TRUE(main->accion(1)->isEnabled());
    EXPECT_TRUE(main->accion(23)->isEnabled());
    EXPECT_FALSE(main->accion(24)->isEnabled());

    main->abreOpcion(23);
    QWidget* deptos = main->ventanaDeOpcion(23);
    ASSERT_NE(deptos, nullptr);
    for (const char* boton : {"btnNuevo", "btnGuardar", "btnSuprimir"}) {
        mensajes.limpia();
        deptos->findChild<QAbstractButton*>(QString::fromLatin1(boton))->click();
        EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Usted no tiene derechos para esta opción")) << boton;
    }
    main->abreOpcion(1);
    mensajes.limpia();
    // With the right, the employee window's own save answers.
    main->ventanaDeOpcion(1)->findChild<QAbstractButton*>(QStringLiteral("btnGuardar"))->click();
    // This message comes from the window's own check that a row is selected, which shows that the
    // rights check already passed.
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Seleccione el Registro que desea Modificar"));

    mensajes.limpia();
    main->abreOpcion(24);
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Usted no tiene derechos para esta opción"));
}

TEST_F(Principal, elAccesoDeSysdbaMideLosIndicesQueFaltan)
{
    // Attendance the optimizer has never measured.
    ejecuta(QStringLiteral("Insert Into Asistencia (NumAsistencia, ClaveEmpleado) Values (Gen_Id(NumAsistencia, 1), 1)"));
    ejecuta(QStringLiteral("Grant Normal To CAPTURA"));
    // An empty Accesos string, so this login has none of the rights.
    ejecuta(QStringLiteral("Insert Into Usuarios (Login, Nivel, Accesos) Values ('CAPTURA', 0, '')"));
    auto motivo = [&] {
        Conexion c = Conexion::abre(basesDePrueba::embebida(ruta));
        return motivoParaRecalcularEstadisticas(c);
    };
    // A login that may not measure them leaves them as they are.
    entra(QStringLiteral("captura"));
    // The window is destroyed before the reason is checked, so its session is closed when the
    // separate connection reads it.
    main.reset();
    EXPECT_FALSE(motivo().isEmpty());
    main = std::make_unique<TMainForm>();
    main->sesion().DirectorioPrograma = carpeta.path() + u'/';
    entra(QStringLiteral("SYSDBA"));
    main.reset();
    EXPECT_EQ(motivo(), QString());
}

TEST_F(Principal, mensajesDelAcceso)
{
    // A name of blanks only counts as a missing user name.
    entra(QStringLiteral("   "));
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Falta definir el Nombre del Usuario"));

    // A login the database does not know of fails and counts.
    TfrmPassword* p = main->ventanaDeAcceso();
    p->edUsuario()->setText(QStringLiteral("SYSDBA"));
    p->edBaseDeDatos()->setText(carpeta.path() + QStringLiteral("/no-existe.fdb"));
    // A missing database file fails the login, raises the failed-attempts count to 1 and does not
    // end the program.
    p->Aceptar();
    EXPECT_TRUE(mensajes.ultimo().texto.startsWith(QStringLiteral("Error en el acceso al sistema \r\r"
                                                                  "No se encontró el archivo de la base de datos «") +
                                                   carpeta.path() + QStringLiteral("/no-existe.fdb».\r")))
        << mensajes.ultimo().texto.toStdString();
    EXPECT_EQ(p->intentosFallidos(), 1);
    EXPECT_FALSE(main->programaTerminado());
}

TEST_F(Principal, versionDeLaBase)
{
    // A newer database version ends the program without updating it. An older version with a
    // non-supervisor login also ends it. An older version with sysdba runs the update hook and
    // carries on.
    struct Caso {
        const char* version;
        const char* login;
        const char* mensaje;
        bool termina;
        bool actualiza;
    } casos[] = {
        {"2.5.61", "SYSDBA", "¡La base de datos ya ha sido actualizada!\n\ra una versión más nueva\n\rVersión del Programa:2.5.60\n\rVersión de la base de datos:2.5.61", true, false},
        {"2.5.58", "CAPTURA", "¡Se detectó una nueva versión!\n\rPara actualizar la versión, ingrese\n\rcon la clave de supervisor (SYSDBA)", true, false},
        {"2.5.58", "sysdba", "Se actualizó a la versión 2.5.60", false, true},
    };
    ejecuta(QStringLiteral("Grant Normal To CAPTURA"));
    for (const Caso& c : casos) {
        ejecuta(QStringLiteral("Update Empresa Set Version = '%1'").arg(QString::fromLatin1(c.version)));
        main = std::make_unique<TMainForm>();
        main->sesion().DirectorioPrograma = carpeta.path() + u'/';
        bool llamada = false;
        // The hook is shared by every login window; the lambda captures a local by reference, so
        // it is reset to a no-op right after the login, before that local goes out of scope.
        TfrmPassword::actualizacionDeEsquema() = [&](TMainForm&) { llamada = true; };
        mensajes.limpia();
        entra(QString::fromLatin1(c.login));
        TfrmPassword::actualizacionDeEsquema() = [](TMainForm&) {};
        EXPECT_EQ(mensajes.ultimo().texto, QString::fromUtf8(c.mensaje)) << c.version << " " << c.login;
        EXPECT_EQ(main->programaTerminado(), c.termina) << c.version;
        EXPECT_EQ(llamada, c.actualiza) << c.version;
    }
}

TEST_F(Principal, empresaSinRegistro)
{
    // With no row in Empresa the login is refused and the program ends.
    ejecuta(QStringLiteral("Delete From Empresa"));
    entra(QStringLiteral("SYSDBA"));
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Error: La base de datos no ha sido inicializada"));
    EXPECT_TRUE(main->programaTerminado());
}

TEST_F(Principal, recordarLaEmpresa)
{
    const QString lista = carpeta.path() + QStringLiteral("/Empresas25.ini");
    // Remembering the same login twice keeps a single row, and the stored password is not the
    // plain text; a different password adds a second row.
    entra(QStringLiteral("SYSDBA"), QStringLiteral("clave"), true);
    entra(QStringLiteral("SYSDBA"), QStringLiteral("clave"), true);
    auto filas = LeeEmpresas(lista);
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].RazonSocial, QStringLiteral("Compañía de Prueba, S.A. de C.V."));
    EXPECT_EQ(filas[0].NombreDeUsuario, QStringLiteral("SYSDBA"));
    EXPECT_NE(filas[0].ClaveDeAcceso, QStringLiteral("clave"));
    entra(QStringLiteral("SYSDBA"), QStringLiteral("otra"), true);
    filas = LeeEmpresas(lista);
    ASSERT_EQ(filas.size(), 2u);

    // The grid shows the newest first, never the cipher text, and a click brings the password back.
    main->ActivarUsuario();
    TfrmPassword* p = main->ventanaDeAcceso();
    ASSERT_EQ(p->grid()->rowCount(), 2);
    // The grid lists the newest entry first; selecting row 0 fills in "otra", the last password
    // remembered, and column 5 never shows the stored cipher text.
    EXPECT_EQ(p->grid()->item(0, 0)->data(Qt::DisplayRole).toInt(), 1);
    EXPECT_NE(p->grid()->item(0, 5)->text(), filas[1].ClaveDeAcceso);
    p->seleccionaFila(0);
    EXPECT_EQ(p->edPassword()->text(), QStringLiteral("otra"));
    // Deleting a grid row removes its entry from the file.
    p->Suprimir(0);
    EXPECT_EQ(LeeEmpresas(lista).size(), 1u);
}

TEST_F(Principal, bitacoraSoloCuandoEstaActiva)
{
    entra(QStringLiteral("SYSDBA"));
    auto cuenta = [&] {
        Conexion c = Conexion::abre(basesDePrueba::embebida(ruta));
        Transaccion tr(c, ModoTransaccion::SoloLectura);
        return Consulta(tr, QStringLiteral("Select Count(*) From Bitacora")).primera().value()[0].toInt();
    };
    // With the log off, RegistraBitacora writes nothing; turned on, the same call adds one row.
    main->sesion().BitacoraActiva = 0;
    main->RegistraBitacora(QStringLiteral("Departamentos. Añadió: 1"));
    EXPECT_EQ(cuenta(), 0);
    main->sesion().BitacoraActiva = 1;
    main->RegistraBitacora(QStringLiteral("Departamentos. Añadió: 1"));
    EXPECT_EQ(cuenta(), 1);
}

TEST_F(Principal, serviciosDeConsulta)
{
    entra(QStringLiteral("SYSDBA"));
    ejecuta(QStringLiteral("Insert Into Puestos (ClavePuesto, DescripcionPuesto, SalarioDiario) Values (4, 'Tornero', 315.0400)"));
    TPuesto p;
    EXPECT_TRUE(main->TraePuesto(4, p));
    EXPECT_EQ(p.DescripcionPuesto, QStringLiteral("Tornero"));
    // Decimal(3150400, 4) is the unscaled value 3150400 with 4 decimals, i.e. 315.0400 as
    // inserted.
    EXPECT_EQ(p.SalarioDiario, Decimal(3150400, 4));
    mensajes.limpia();
    TDepartamento d;
    d.ClaveDepartamento = 9;
    // An unknown key resets the output to 0, even though it held 9, and the message names the key.
    EXPECT_FALSE(main->TraeDepartamento(77, d));
    EXPECT_EQ(d.ClaveDepartamento, 0);
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("La clave del Departamento 77 no ha sido registrada"));
    mensajes.limpia();
    // Key 0 returns false without any message.
    EXPECT_FALSE(main->TraeSucursal(0, *std::make_unique<TSucursal>()));
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
    EXPECT_TRUE(main->FechaServidor().isValid());
}

TEST_F(Principal, barraDeEstadoSigueElAncho)
{
    for (int ancho : {900, 1400}) {
        main->resize(ancho, 600);
        main->show();
        QCoreApplication::processEvents();
        const int w = main->statusBar()->width();
        // Integer division by ten first: a bar 900 pixels wide gives panel 0 900/10*3 = 270 and
        // panel 4 900/10 = 90.
        EXPECT_EQ(main->panel(0)->width(), w / 10 * 3) << ancho;
        EXPECT_EQ(main->panel(4)->width(), w / 10) << ancho;
    }
}

TEST(Ventanas, calculadoraYCalendario)
{
    TfrmCalculadora c;
    // The operator is applied as each key is pressed, so 12 + 30 gives 42 and then * 2 gives 84,
    // not the 72 that operator precedence would give.
    for (const char* t : {"1", "2", "+", "3", "0", "*", "2", "="})
        c.tecla(QString::fromLatin1(t));
    EXPECT_EQ(c.pantalla(), QStringLiteral("84"));
    c.tecla(QStringLiteral("C"));
    // Dividing by zero shows "Error" instead of a number.
    for (const char* t : {"1", "/", "0", "="})
        c.tecla(QString::fromLatin1(t));
    EXPECT_EQ(c.pantalla(), QStringLiteral("Error"));

    TfrmCalendario cal;
    cal.calendario()->setSelectedDate(QDate(2026, 12, 16));
    // The header spells out the selected date in Spanish, with weekday and month names.
    EXPECT_EQ(cal.encabezado()->text(), QStringLiteral("miércoles, 16 de diciembre de 2026"));
}

} // namespace

namespace {

// Pictures of the login window and of the main window after login, left in
// the temporary folder for a person to look at.
TEST_F(Principal, capturasDePantalla)
{
    // Saves two screenshots to the system temporary folder; only checks that each picture is not
    // empty.
    main->resize(1200, 760);
    main->show();
    main->ActivarUsuario();
    TfrmPassword* p = main->ventanaDeAcceso();
    p->edBaseDeDatos()->setText(ruta);
    p->edUsuario()->setText(QStringLiteral("SYSDBA"));
    QCoreApplication::processEvents();
    const QImage acceso = p->grab().toImage();
    EXPECT_FALSE(acceso.isNull());
    acceso.save(QDir::tempPath() + QStringLiteral("/chelvo-acceso.png"));
    // Accepting logs in with the database path and user typed above, before option 23 is opened
    // for the second picture.
    p->Aceptar();
    main->abreOpcion(23);
    QCoreApplication::processEvents();
    const QImage principal = main->grab().toImage();
    EXPECT_FALSE(principal.isNull());
    principal.save(QDir::tempPath() + QStringLiteral("/chelvo-principal.png"));
}

} // namespace

namespace {

// The first start after `make run`: the listed company is proposed with its
// login, and accepting it opens the session.
TEST_F(Principal, primerArranqueConLaEmpresaListada)
{
    // Stores the cipher of the empty password, the one the other tests' `entra` passes by default,
    // made with the program's key.
    const QString cifrada = cifraClave(QString(), clavePrograma());
    ASSERT_TRUE(EscribeEmpresas(carpeta.path() + QStringLiteral("/Empresas25.ini"),
                                {{1, "Compañía de Prueba, S.A. de C.V.", "", ruta, "SYSDBA", cifrada}}));
    // The preferences name the same server and database as the listed row, so the login window
    // proposes that company with its user filled in.
    Preferencias::escribe(QStringLiteral("Servidor"), QString());
    Preferencias::escribe(QStringLiteral("DataBase"), ruta);
    main->show();
    main->ActivarUsuario();
    TfrmPassword* p = main->ventanaDeAcceso();
    QCoreApplication::processEvents();
    EXPECT_EQ(p->grid()->rowCount(), 1);
    EXPECT_EQ(p->edUsuario()->text(), QStringLiteral("SYSDBA"));
    EXPECT_EQ(p->edBaseDeDatos()->text(), ruta);
    EXPECT_TRUE(p->edServidor()->text().isEmpty());
    // Accepting the proposed row logs in with no message and builds the option tree and the tab
    // area.
    p->Aceptar();
    EXPECT_TRUE(mensajes.mensajes().isEmpty()) << mensajes.ultimo().texto.toStdString();
    EXPECT_GT(main->arbolDeOpciones()->topLevelItemCount(), 0);
    EXPECT_TRUE(main->sPageControl()->isVisibleTo(main.get()));
}

} // namespace
