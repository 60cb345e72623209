// The manual-punch window over a company database, driven as a person
// would: typed punches, the generated day, the schedule shift, comments,
// the block of employees, the file tab, and the user's reach and rights.

#include "attendance/ChecadaManual.h"
#include "attendance/VentanasDeAsistencia.h"
#include "engine/Fixtura.h"
#include "support/BaseDePrueba.h"
#include "support/ContextoDePrueba.h"
#include "support/ImprimeQt.h"
#include "ui/Mensaje.h"
#include "ui/RejillaDeDatos.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>

#include <memory>

using namespace fixtura;

namespace {

// Both dates fall in one week: 2024 is a leap year, so Monday 26 February plus 4 days is Friday 1
// March. Each employee's days start at `kLunes`.
const QDate kLunes(2024, 2, 26);
const QDate kViernes(2024, 3, 1);

QDateTime en(const QDate& d, int h, int m, int s = 0)
{
    return instante(d, QTime(h, m, s));
}

class ChecadaManual : public PruebaConEmpresa {
protected:
    // The attendance windows are registered so that option 5 can build the manual-punch window.
    // Calendar 2 makes days 1–5 type 0 and days 6–7 type 1 with no lunch minutes. Employees 123
    // and 124 are in department 1, with 124 on calendar 2; employee 200 is in department 2.
    // `Bitacora = 1` makes saves write the log entries that `bitacora()` counts.
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        registraVentanasDeAsistencia();
        calendario(cx, 1);
        // Calendar 2: the same days without lunch.
        maestro(cx, 2);
        for (int dia = 1; dia <= 7; ++dia)
            detalle(cx, 2, {.numDia = dia, .tipo = dia <= 5 ? 0 : 1, .minutosComida = 0});
        empleado(cx, {.clave = 123, .puntero = kLunes, .departamento = 1, .nombre = QStringLiteral("Ana")});
        empleado(cx, {.clave = 124, .calendario = 2, .puntero = kLunes, .departamento = 1,
                      .nombre = QStringLiteral("Beto")});
        empleado(cx, {.clave = 200, .puntero = kLunes, .departamento = 2, .nombre = QStringLiteral("Carla")});
        ejecuta(cx, QStringLiteral("Update Empresa Set Bitacora = 1"));
        abre();
    }
    // The window goes before its context, and the context before the base database, because each
    // uses the next.
    void TearDown() override
    {
        w.reset();
        ctx.reset();
        PruebaConEmpresa::TearDown();
    }
    void abre()
    {
        w.reset();
        ctx = std::make_unique<ContextoDePrueba>(ruta);
        // The cast takes option 5 to be the manual-punch window. Clearing the parent leaves the
        // `unique_ptr` as sole owner, since a Qt parent would also delete its children.
        w.reset(static_cast<TfrmChecadaManual*>(ctx->abreOpcion(5)));
        ASSERT_NE(w, nullptr);
        w->setParent(nullptr);
        mensajes.limpia();
    }
    // Logs in again as a normal user with this right on manual punches.
    void comoUsuario(QChar derecho, int departamento = 0)
    {
        // The access string is 80 'F' characters with only index 4, the manual-punch slot,
        // replaced. `sinElDerechoDeGuardar` puts '8' there and expects every save to be refused.
        QString accesos(80, u'F');
        accesos[4] = derecho;
        w.reset();
        ctx = std::make_unique<ContextoDePrueba>(ruta);
        ctx->comoUsuario(QStringLiteral("CAPTURA"), accesos);
        // A nonzero department limits which employees the user may reach; 0 leaves the default.
        ctx->sesion().DepartamentoUsuario = departamento;
        w.reset(static_cast<TfrmChecadaManual*>(ctx->abreOpcion(5)));
        w->setParent(nullptr);
        mensajes.limpia();
    }
    void trae(int empleado, const QDate& fecha = kViernes)
    {
        // The date is set before `TraeEmpleado`, so the schedule loaded is that day's. The assert
        // shows the last message if the load fails.
        w->dtFecha()->setDate(fecha);
        ASSERT_TRUE(w->TraeEmpleado(empleado)) << mensajes.ultimo().texto.toStdString();
    }
    std::vector<std::string> checadas(int empleado)
    {
        return foto(cx, QStringLiteral("Select Fecha, Origen, Estacion From Checadas Where ClaveEmpleado = %1 "
                                       "Order By Fecha").arg(empleado));
    }
    // Builds one row of `foto` output as text, including its trailing space. Typed punches default
    // to station -1000, and every expected punch has origin 1.
    static std::string checada(const QDateTime& hora, int estacion = -1000)
    {
        return (QStringLiteral("FECHA=") + Valor(hora).toString() + QStringLiteral(" ORIGEN=1 ESTACION=")
                + QString::number(estacion) + u' ').toStdString();
    }
    Fila dia(int empleado, const QDate& fecha = kViernes)
    {
        // Picks the one `Asistencia` row whose `Entrada` falls within the given day, from midnight
        // up to the next midnight.
        return una(cx, QStringLiteral("Select * From Asistencia Where ClaveEmpleado = :E And Entrada >= :D "
                                      "And Entrada < :S"),
                   {{"E", empleado}, {"D", instante(fecha)}, {"S", instante(fecha.addDays(1))}});
    }
    std::vector<std::string> comentarios()
    {
        return foto(cx, QStringLiteral("Select ClaveEmpleado, Fecha, LoginAplico, Comentario From Comentarios "
                                       "Order By ClaveEmpleado, Fecha"));
    }
    int bitacora(const QString& referencia)
    {
        return cuenta(cx, QStringLiteral("Select Count(*) From Bitacora Where Referencia = :R"), {{"R", referencia}});
    }
    // Switches to the block tab, sets the name filter and runs the search. An empty name leaves
    // the filter open.
    void alBloque(const QString& nombre = {})
    {
        w->pcChecadas()->setCurrentIndex(TfrmChecadaManual::kTabBloque);
        w->edNombre()->setText(nombre);
        w->bbBuscarClick();
    }

    RegistroDeMensajes mensajes;
    std::unique_ptr<ContextoDePrueba> ctx;
    std::unique_ptr<TfrmChecadaManual> w;
};

TEST_F(ChecadaManual, unaChecadaTecleadaLlevaElSegundo1)
{
    trae(123);
    EXPECT_EQ(w->lblClaveEmpleado()->text(), QStringLiteral("123"));
    EXPECT_EQ(w->lblNombre()->text(), QStringLiteral("Ana López Ruiz"));
    // Calendar 1's Friday runs 08:00, lunch at 13:00, 17:00. Labels show an abbreviated day and
    // month, two spaces, then hours and minutes.
    EXPECT_EQ(w->lblEntrada()->text(), QStringLiteral("vie 01 de mar  08:00"));
    EXPECT_EQ(w->lblEntradaComida()->text(), QStringLiteral("vie 01 de mar  13:00"));
    EXPECT_EQ(w->lblSalida()->text(), QStringLiteral("vie 01 de mar  17:00"));
    EXPECT_TRUE(w->lblRegistroEntrada()->text().isEmpty());

    // A punch typed as 07:58 is stored as 07:58:01.
    w->dtHora()->setTime(QTime(7, 58));
    w->btnGuardarClick();
    EXPECT_EQ(checadas(123), std::vector<std::string>{checada(en(kViernes, 7, 58, 1))});
    EXPECT_EQ(w->lblStatus()->text(), QStringLiteral("Entrada"));
    EXPECT_EQ(w->lblRegistroEntrada()->text(), QStringLiteral("vie 01 de mar  07:58"));
    EXPECT_EQ(dia(123)["RegistroEntrada"].toDateTime(), en(kViernes, 7, 58, 1));
    // Each save writes one log entry naming the employee.
    EXPECT_EQ(bitacora(QStringLiteral("Registro Manual de Asistencia. Empleado: 123")), 1);
}

TEST_F(ChecadaManual, generarLaAsistenciaDelDia)
{
    const struct {
        int empleado;
        std::vector<std::string> checadas;
        const char* comida;
    } casos[] = {
        {123,
         {checada(en(kViernes, 8, 0)), checada(en(kViernes, 13, 0)), checada(en(kViernes, 14, 0)),
          checada(en(kViernes, 17, 0, 1))},
         "S"},
        {124, {checada(en(kViernes, 8, 0)), checada(en(kViernes, 17, 0, 1))}, "N"},
    };
    for (const auto& c : casos) {
        trae(c.empleado);
        w->cbGenerarAsistencia()->setChecked(true);
        w->btnGuardarClick();
        EXPECT_EQ(checadas(c.empleado), c.checadas) << c.empleado << diferencias(checadas(c.empleado), c.checadas);
        const Fila f = dia(c.empleado);
        EXPECT_EQ(f["StatusEntrada"].toString(), QStringLiteral("S")) << c.empleado;
        EXPECT_EQ(f["StatusSalida"].toString(), QStringLiteral("S")) << c.empleado;
        EXPECT_EQ(f["StatusEntradaComida"].toString(), QString::fromLatin1(c.comida)) << c.empleado;
        EXPECT_EQ(f["StatusSalidaComida"].toString(), QString::fromLatin1(c.comida)) << c.empleado;
        EXPECT_EQ(f["StatusAsistencia"].toInt(), 0) << c.empleado;
    }

    // A date before the employee's days: nothing to generate from.
    mensajes.limpia();
    // A week before `kLunes` is 19/02/2024, before the employee's first day. The save reports the
    // missing calendar and writes no punch.
    const QDate antes = kLunes.addDays(-7);
    trae(123, antes);
    w->btnGuardarClick();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("No se ha generado el calendario del empleado 123 del día 19/02/2024"));
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Checadas Where Fecha < :D"), {{"D", instante(kLunes)}}), 0);
}

TEST_F(ChecadaManual, recorrerElHorario)
{
    for (int empleado : {123, 124}) {
        trae(empleado);
        const Fila antes = dia(empleado);
        // A shift of -1 h and -30 min moves 08:00 to 06:30 and 17:00 to 15:30. Only 123's lunch
        // moves, by -90 × 60 = -5400 s. Thursday stays at 08:00.
        w->seHoras()->setValue(-1);
        w->seMinutos()->setValue(-30);
        w->btnRecorrerHorarioClick();
        EXPECT_EQ(w->lblStatus()->text(), QStringLiteral("Horario Modificado")) << empleado;
        const Fila despues = dia(empleado);
        EXPECT_EQ(despues["Entrada"].toDateTime(), en(kViernes, 6, 30)) << empleado;
        EXPECT_EQ(despues["Salida"].toDateTime(), en(kViernes, 15, 30)) << empleado;
        const int corrimiento = empleado == 123 ? -90 * 60 : 0;  // 124's day has no lunch
        EXPECT_EQ(despues["EntradaComida"].toDateTime(), antes["EntradaComida"].toDateTime().addSecs(corrimiento));
        EXPECT_EQ(despues["SalidaComida"].toDateTime(), antes["SalidaComida"].toDateTime().addSecs(corrimiento));
        EXPECT_EQ(w->lblEntrada()->text(), QStringLiteral("vie 01 de mar  06:30"));
    }
    // The other days stay.
    EXPECT_EQ(dia(123, kViernes.addDays(-1))["Entrada"].toDateTime(), en(kViernes.addDays(-1), 8, 0));

    // After `Nuevo` no employee is loaded, so the shift asks for one from the catalogue.
    w->Nuevo();
    w->btnRecorrerHorarioClick();
    EXPECT_EQ(mensajes.ultimo().texto, kSeleccioneEmpleadoDelCatalogo);
}

TEST_F(ChecadaManual, unComentarioPorEmpleadoYDia)
{
    trae(123);
    w->mComentarios()->setPlainText(QStringLiteral("Llegó en taxi"));
    w->btnGuardarComentariosClick();
    w->mComentarios()->setPlainText(QStringLiteral("Llegó en taxi, con justificante"));
    w->btnGuardarComentariosClick();
    // A second save on the same employee and day replaces the text instead of adding a row. The
    // row is dated at midnight and carries the login that applied it.
    const std::vector<std::string> uno = {
        "CLAVEEMPLEADO=123 FECHA=" + Valor(instante(kViernes)).toString().toStdString()
        + " LOGINAPLICO=SYSDBA COMENTARIO=Llegó en taxi, con justificante "};
    EXPECT_EQ(comentarios(), uno) << diferencias(comentarios(), uno);

    // Another date shows its own (empty) comment; back again shows this one.
    w->dtFecha()->setDate(kViernes.addDays(-1));
    EXPECT_TRUE(w->mComentarios()->toPlainText().isEmpty());
    w->dtFecha()->setDate(kViernes);
    EXPECT_EQ(w->mComentarios()->toPlainText(), QStringLiteral("Llegó en taxi, con justificante"));

    // An empty memo asks first; "No" keeps the comment, "Si" clears it.
    w->mComentarios()->clear();
    mensajes.responde({QStringLiteral("No")});
    w->btnGuardarComentariosClick();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("No hay comentarios, ¿desea dejar en blanco el comentario?"));
    EXPECT_EQ(comentarios(), uno);
    mensajes.responde({QStringLiteral("Si")});
    w->btnGuardarComentariosClick();
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Comentarios Where Comentario = ''")), 1);

    // A punch saves the memo too, and an empty memo clears the day's comment.
    w->mComentarios()->setPlainText(QStringLiteral("Olvidó su gafete"));
    w->dtHora()->setTime(QTime(8, 2));
    w->btnGuardarClick();
    EXPECT_EQ(una(cx, QStringLiteral("Select Comentario From Comentarios"))[0].toString(), QStringLiteral("Olvidó su gafete"));
    w->mComentarios()->clear();
    w->dtHora()->setTime(QTime(17, 5));
    w->btnGuardarClick();
    EXPECT_EQ(una(cx, QStringLiteral("Select Comentario From Comentarios"))[0].toString(), QString());
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Comentarios")), 1);
}

TEST_F(ChecadaManual, porBloque)
{
    w->dtFecha()->setDate(kViernes);
    w->dtHora()->setTime(QTime(8, 3));
    w->pcChecadas()->setCurrentIndex(TfrmChecadaManual::kTabBloque);
    // On the block tab, saving before any search names no one.
    w->btnGuardarClick();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("No se ha seleccionado a quien se va a aplicar la incidencia"));

    // The name filter "be" selects only Beto (124).
    alBloque(QStringLiteral("be"));
    EXPECT_EQ(w->empleadosDelBloque(), std::vector<int>{124});
    alBloque(QStringLiteral("o'b"));  // bound, never spliced into the statement
    EXPECT_TRUE(w->empleadosDelBloque().empty());
    EXPECT_NE(mensajes.ultimo().tipo, TipoMensaje::Error) << mensajes.ultimo().texto.toStdString();
    // With the final key at 124 and no name, the block is 123 and 124, so 200 falls outside.
    w->seClaveFinal()->setValue(124);
    alBloque();
    EXPECT_EQ(w->empleadosDelBloque(), (std::vector<int>{123, 124}));

    w->mComentarios()->setPlainText(QStringLiteral("Comentario del bloque"));
    // A block save gives every employee in the block the same punch with second 1, writes one log
    // entry for "Varios", and saves no comment.
    w->btnGuardarClick();
    EXPECT_EQ(mensajes.ultimo().texto, kFinDelProceso);
    EXPECT_EQ(checadas(123), std::vector<std::string>{checada(en(kViernes, 8, 3, 1))});
    EXPECT_EQ(checadas(124), std::vector<std::string>{checada(en(kViernes, 8, 3, 1))});
    EXPECT_EQ(checadas(200), std::vector<std::string>{});
    EXPECT_EQ(bitacora(QStringLiteral("Registro Manual de Asistencia. Empleado:Varios")), 1);
    EXPECT_TRUE(comentarios().empty());  // a block punch saves no comment

    // The comments button comments the whole block.
    mensajes.responde({QStringLiteral("Si")});
    w->btnGuardarComentariosClick();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("¿Desea aplicar este comentario a todos los empleados seleccionados?"));
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Comentarios Where Comentario = 'Comentario del bloque'")), 2);
}

TEST_F(ChecadaManual, porArchivo)
{
    w->pcChecadas()->setCurrentIndex(TfrmChecadaManual::kTabArchivo);
    // The file tab refuses a plain save and any comment, and refuses to import with an empty or
    // missing path.
    w->btnGuardarClick();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Seleccione un archivo y oprima el botón de procesar"));
    w->btnGuardarComentariosClick();
    EXPECT_EQ(mensajes.ultimo().texto,
              QStringLiteral("No se pueden aplicar comentarios, seleccione: Por empleado o Por Bloque"));
    w->sbImportaChecadasClick();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Seleccione un archivo válido"));

    const QString archivo = basesDePrueba::carpeta() + QStringLiteral("/ventana-Checadas.dat");
    w->edArchivo()->setText(archivo);
    w->sbImportaChecadasClick();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("¡El archivo ") + archivo + QStringLiteral(" no existe!"));

    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Two records in the fixed-width layout: one for 123 and one for the unregistered 999.
    f.write("            123    3010320240759001\r\n            999    3010320240759001\r\n");
    f.close();
    auto anterior = TfrmChecadaManual::dialogoDeArchivo();
    // The file dialog is swapped for a lambda that returns the path, then restored, so other tests
    // get the real dialog.
    TfrmChecadaManual::dialogoDeArchivo() = [&](QWidget*) { return archivo; };
    w->edArchivo()->clear();
    w->sbSeleccionaChecadasClick();
    TfrmChecadaManual::dialogoDeArchivo() = anterior;
    EXPECT_EQ(w->edArchivo()->text(), archivo);
    w->sbImportaChecadasClick();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Se procesaron 2 checadas de 2 registros"));
    EXPECT_EQ(w->lblStatus()->text(), QStringLiteral("Se procesaron 2 checadas de 2 registros"));
    EXPECT_EQ(w->mInforme()->toPlainText(), QStringLiteral("Línea 2: El empleado 999 no ha sido registrado"));
    EXPECT_EQ(checadas(123), std::vector<std::string>{checada(en(kViernes, 7, 59), -3)});
}

TEST_F(ChecadaManual, unUsuarioDeUnDepartamento)
{
    // A department-1 user cannot load 200. The window clears the employee, so a following save
    // asks for one.
    comoUsuario(u'F', 1);
    w->dtFecha()->setDate(kViernes);
    EXPECT_FALSE(w->TraeEmpleado(200));
    EXPECT_EQ(mensajes.ultimo().texto, kSinAccesoAlEmpleado);
    EXPECT_EQ(w->empleado(), 0);
    EXPECT_TRUE(w->lblNombre()->text().isEmpty());
    w->btnGuardarClick();
    EXPECT_EQ(mensajes.ultimo().texto, kSeleccioneEmpleadoDelCatalogo);

    // The block search returns only department 1's employees, so 200 stays without punches.
    alBloque();
    EXPECT_EQ(w->empleadosDelBloque(), (std::vector<int>{123, 124}));
    w->btnGuardarClick();
    EXPECT_EQ(checadas(200), std::vector<std::string>{});

    // An unregistered key gets a different message from one outside the user's department.
    EXPECT_FALSE(w->TraeEmpleado(999));
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("La clave de Empleado 999 no ha sido registrada"));
}

TEST_F(ChecadaManual, sinElDerechoDeGuardar)
{
    // With '8' in the manual-punch slot, each of the four write buttons, found by object name,
    // shows `kSinAcceso`. No punch or comment is written and Friday's schedule stays at 08:00.
    comoUsuario(u'8');
    trae(123);
    w->mComentarios()->setPlainText(QStringLiteral("x"));
    for (const char* boton : {"btnGuardar", "btnRecorrerHorario", "btnGuardarComentarios", "sbImportaChecadas"}) {
        mensajes.limpia();
        w->findChild<QAbstractButton*>(QString::fromLatin1(boton))->click();
        EXPECT_EQ(mensajes.ultimo().texto, kSinAcceso) << boton;
    }
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Checadas")), 0);
    EXPECT_TRUE(comentarios().empty());
    EXPECT_EQ(dia(123)["Entrada"].toDateTime(), en(kViernes, 8, 0));
}

TEST(FormatoDelDia, diaYMesAbreviados)
{
    // Seconds are dropped (08:30:59 shows 08:30), day and month are abbreviated in Spanish with
    // accents kept, and two spaces come before the time.
    EXPECT_EQ(formatoDelDia(instante(QDate(2024, 3, 1), QTime(8, 30, 59))), QStringLiteral("vie 01 de mar  08:30"));
    EXPECT_EQ(formatoDelDia(instante(QDate(2024, 12, 29), QTime(23, 5))), QStringLiteral("dom 29 de dic  23:05"));
    EXPECT_EQ(formatoDelDia(instante(QDate(2024, 1, 3), QTime(0, 0))), QStringLiteral("mié 03 de ene  00:00"));
}

} // namespace
