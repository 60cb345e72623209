/*
 * Tests the employee window, TfrmEmpleados. It covers the ordered checks before saving, the
 * attendance days saved employees get, the mirror row in ASUsuarios, and loading by key or by text
 * field. It also covers look-ups, the schedule-kind interlocks, photos from a scripted image
 * source, printing with an optional stored template, keys and typed dates. The fixture opens the
 * window through option 1 of a fresh ContextoDePrueba and detaches it so a unique_ptr owns it.
 * Helpers find child widgets by object name, and the fixtura functions seed and read the database
 * directly through cx.
 */
#include "engine/Fixtura.h"
#include "masterdata/Catalogo.h"
#include "masterdata/Catalogos.h"
#include "masterdata/Empleados.h"
#include "masterdata/HojaDeEmpleado.h"
#include "masterdata/RejillaDeCalendario.h"
#include "masterdata/Seleccion.h"
#include "reports/Reportes.h"
#include "support/BaseDePrueba.h"
#include "support/ContextoDePrueba.h"
#include "ui/Formatos.h"
#include "ui/Mensaje.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <deque>
#include <memory>

using namespace fixtura;

namespace {

// A scanner that answers from a script.
class FuenteFalsa : public FuenteDeImagen {
public:
    // By default one device is offered; the test that needs no devices passes an empty list.
    explicit FuenteFalsa(std::deque<Adquisicion> respuestas, QStringList nombres = {QStringLiteral("camara:0")})
        : respuestas_(std::move(respuestas)), nombres_(std::move(nombres))
    {
    }
    QStringList fuentes() override { return nombres_; }
    // Records each requested source in pedidas and pops the next scripted answer in order. Once
    // the script is used up, it returns a value-initialised Adquisicion.
    Adquisicion adquiere(const QString& fuente) override
    {
        pedidas << fuente;
        if (respuestas_.empty())
            return {};
        Adquisicion a = respuestas_.front();
        respuestas_.pop_front();
        return a;
    }
    // Public so tests can count and compare the requests.
    QStringList pedidas;

private:
    std::deque<Adquisicion> respuestas_;
    QStringList nombres_;
};

// A not-ready answer with its image and other fields left empty.
FuenteDeImagen::Adquisicion noLista()
{
    return {FuenteDeImagen::Resultado::NoLista, {}, {}, {}};
}

// A 64×80 image in one color; the photo test checks this size and color after a JPEG round trip.
FuenteDeImagen::Adquisicion imagen(const QColor& color)
{
    QImage img(64, 80, QImage::Format_RGB32);
    img.fill(color);
    return {FuenteDeImagen::Resultado::Imagen, img, {}, {}};
}

// Sets the selection hook for one scope. The destructor clears it on every exit from the scope, so
// the hook never leaks into later steps or tests.
class RespuestaFija {
public:
    explicit RespuestaFija(RespuestaDeSeleccion r) { fijaRespuestaDeSeleccion(std::move(r)); }
    ~RespuestaFija() { fijaRespuestaDeSeleccion({}); }
};

class Empleados : public PruebaConEmpresa {
protected:
    // Departments 1 (Ventas) and 2 (Almacén) back the look-up tests, and t fixes "today" as the
    // database reports it.
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        registraVentanasDeCatalogos();
        t = hoy(cx);
        calendario(cx, 1, 1, 7);  // one week, every day worked
        calendario(cx, 2, 2, 5);  // two weeks, Monday to Friday
        ejecuta(cx, QStringLiteral("Insert Into Departamentos (ClaveDepartamento, DescripcionDepartamento) Values (1, 'Ventas')"));
        ejecuta(cx, QStringLiteral("Insert Into Departamentos (ClaveDepartamento, DescripcionDepartamento) Values (2, 'Almacén')"));
        abre();
    }
    // The window is destroyed before its context, since it was built on that context.
    void TearDown() override
    {
        w.reset();
        ctx.reset();
        PruebaConEmpresa::TearDown();
    }
    // The old window goes first, before its context is replaced. setParent(nullptr) detaches the
    // window from any parent it got, so the unique_ptr is its only owner. Messages from opening
    // are then cleared.
    void abre()
    {
        w.reset();
        ctx = std::make_unique<ContextoDePrueba>(ruta);
        w.reset(static_cast<TfrmEmpleados*>(ctx->abreOpcion(1)));
        ASSERT_NE(w, nullptr);
        w->setParent(nullptr);
        mensajes.limpia();
    }

    // EXPECT rather than ASSERT, so a missing widget is reported by name while the test goes on
    // with a null pointer.
    template <class T>
    T* c(const char* nombre)
    {
        T* x = w->findChild<T*>(QString::fromLatin1(nombre));
        EXPECT_NE(x, nullptr) << nombre;
        return x;
    }
    QLineEdit* ed(const char* nombre) { return c<QLineEdit>(nombre); }
    QLabel* lbl(const char* nombre) { return c<QLabel>(nombre); }
    QCheckBox* cb(const char* nombre) { return c<QCheckBox>(nombre); }
    // Emits returnPressed directly, so the edit's Enter handling runs without focus or key events.
    void enter(const char* nombre) { emit ed(nombre)->returnPressed(); }
    // Radio buttons are named rbTipoHorario plus the enum's integer; click() runs their handlers,
    // unlike setChecked.
    void tipo(TipoHorario t) { c<QRadioButton>(qPrintable(QStringLiteral("rbTipoHorario%1").arg(static_cast<int>(t))))->click(); }

    // A new employee with a name, on calendar 1, ready to save.
    void nuevo(const QString& nombre = QStringLiteral("Rosa"))
    {
        // The fields are set after btnNuevoClick, because new clears the employee's own fields.
        w->btnNuevoClick();
        ed("edNombre")->setText(nombre);
        ed("edApellidoPaterno")->setText(QStringLiteral("Mena"));
        ed("edApellidoMaterno")->setText(QStringLiteral("Soto"));
        w->TraeCalendario(1);
    }
    // Types the key and presses Enter, the path a user takes to load an employee.
    void carga(int clave)
    {
        ed("edClaveEmpleado")->setText(QString::number(clave));
        enter("edClaveEmpleado");
    }
    // Days of the employee from `desde` on.
    std::vector<Fila> diasDesde(int empleado, const QDate& desde)
    {
        // Desde is bound as a parameter converted by instante, and rows are ordered by Entrada, so
        // front() is the earliest day.
        return filas(cx,
                     QStringLiteral("Select * From Asistencia Where ClaveEmpleado = %1 And Entrada >= :Desde Order By Entrada")
                         .arg(empleado),
                     {{"Desde", instante(desde)}});
    }
    // una expects exactly the one row of that key.
    Fila empleadoGuardado(int clave)
    {
        return una(cx, QStringLiteral("Select * From Empleados Where ClaveEmpleado = %1").arg(clave));
    }

    // Today as the database gives it through hoy(cx); every date expectation is relative to it.
    QDate t;
    RegistroDeMensajes mensajes;
    std::unique_ptr<ContextoDePrueba> ctx;
    std::unique_ptr<TfrmEmpleados> w;
};

// --- saving ------------------------------------------------------------------

TEST_F(Empleados, guardarRevisaEnOrdenConSusTextos)
{
    // Employee 5 exists so the "deleted by other means" case has a record to load and then remove.
    empleado(cx, {.clave = 5, .calendario = 1});
    // Each case prepares a fresh window and names the single message Guardar must stop at.
    struct Caso {
        const char* nombre;
        std::function<void()> prepara;
        QString texto;
        TipoMensaje tipo;
    } casos[] = {
        {"sin empleado cargado", [] {}, kSeleccioneModificar, TipoMensaje::Informacion},
        {"normal sin calendario",
         [&] {
             w->btnNuevoClick();
             // Normal is chosen with no calendar loaded, so the calendar check fires before any
             // other.
             tipo(TipoHorario::Normal);
             ed("edNombre")->setText(QStringLiteral("Rosa"));
         },
         kFaltaCalendario, TipoMensaje::Informacion},
        {"control de asistencia sin calendario",
         [&] {
             w->btnNuevoClick();
             ed("edNombre")->setText(QStringLiteral("Rosa"));
             // Open schedule plus attendance control still needs a calendar, so this combination
             // has its own message.
             cb("cbHorarioAbierto")->setChecked(true);
             cb("cbControlDeAsistencia")->setChecked(true);
         },
         kControlSinCalendario, TipoMensaje::Informacion},
        {"sin nombre", [&] { nuevo(QString()); }, kFaltaNombre, TipoMensaje::Advertencia},
        {"comida general de menos de 60 minutos",
         [&] {
             nuevo();
             tipo(TipoHorario::Normal);
             cb("cbHorarioGeneralComida")->click();
             // 0 hours and 59 minutes is 59 minutes, one below the 60 the message requires.
             c<QSpinBox>("seHorasGeneralComida")->setValue(0);
             c<QSpinBox>("seMinutosGeneralComida")->setValue(59);
         },
         kComidaMinima, TipoMensaje::Advertencia},
        {"suprimido por otro medio",
         [&] {
             carga(5);
             // The row vanishes after loading, so the save finds nothing to update.
             ejecuta(cx, QStringLiteral("Delete From Empleados Where ClaveEmpleado = 5"));
         },
         kEmpleadoSuprimido, TipoMensaje::Informacion},
        {"clave repetida",
         [&] {
             empleado(cx, {.clave = 6, .calendario = 1});
             nuevo();
             // The proposed key is overwritten with 6, which already exists.
             ed("edClaveEmpleado")->setText(QStringLiteral("6"));
         },
         QStringLiteral("La clave 6 ya esta asignada a otro empleado"), TipoMensaje::Informacion},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // Each case gets a new window and context, so no state carries over between cases.
        abre();
        k.prepara();
        mensajes.limpia();
        const int antes = cuenta(cx, QStringLiteral("Select Count(*) From Empleados"));
        EXPECT_FALSE(w->Guardar());
        // Exactly one message: the checks stop at the first failure, so no later check adds text.
        ASSERT_EQ(mensajes.mensajes().size(), 1);
        EXPECT_EQ(mensajes.ultimo().texto, k.texto);
        EXPECT_EQ(mensajes.ultimo().tipo, k.tipo);
        // The employee count is unchanged, so no refused save wrote a row.
        EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Empleados")), antes);
    }
}

TEST_F(Empleados, nuevoGuardaYGeneraDesdeHoyConElPuntero)
{
    nuevo();
    const int clave = ed("edClaveEmpleado")->text().toInt();
    // 30 days are generated, starting with today's row.
    c<QSpinBox>("seDiasPorGenerar")->setValue(30);
    ASSERT_TRUE(w->Guardar());
    EXPECT_EQ(mensajes.ultimo().texto, kRegistroAnadido);
    EXPECT_EQ(lbl("lblClaveEmpleado")->text(), QString::number(clave));
    // After the save the window leaves adding mode, so the second Guardar below is a modification.
    EXPECT_FALSE(w->agregando());
    const Fila e = empleadoGuardado(clave);
    EXPECT_EQ(e["Nombre"].toString(), QStringLiteral("Rosa"));
    EXPECT_EQ(e["ClaveCalendario"].toInt(), 1);
    EXPECT_EQ(e["UserNameAlta"].toString(), QStringLiteral("SYSDBA"));
    const std::vector<Fila> dias = diasDesde(clave, t);
    ASSERT_EQ(dias.size(), 30u);
    EXPECT_EQ(dias.front()["Entrada"].toDate(), t);
    // On the one-week calendar 1, today's NumDia is its day of the week.
    EXPECT_EQ(dias.front()["NumDia"].toInt(), t.dayOfWeek());

    // A second save modifies.
    ed("edNombre")->setText(QStringLiteral("Rosa María"));
    ASSERT_TRUE(w->Guardar());
    EXPECT_EQ(mensajes.ultimo().texto, kRegistroModificado);
    EXPECT_EQ(empleadoGuardado(clave)["Nombre"].toString(), QStringLiteral("Rosa María"));
}

// The position says which day of the calendar today is: in week 2 of a
// two-week calendar today's row is week 2's.
TEST_F(Empleados, posicionEnLaSegundaSemana)
{
    nuevo();
    w->TraeCalendario(2);
    const int clave = ed("edClaveEmpleado")->text().toInt();
    auto* se = c<QSpinBox>("seNumDia");
    // Calendar 2 spans two weeks, so the position goes up to 14, and new employees start in week 1
    // at today's day of the week.
    EXPECT_EQ(se->maximum(), 14);
    EXPECT_EQ(se->value(), t.dayOfWeek());
    // 7 plus the weekday places today in week 2. On a Wednesday (3) the value is 10, stored as
    // Semana 2 with NumDia 3.
    se->setValue(7 + t.dayOfWeek());
    ASSERT_TRUE(w->Guardar());
    const Fila hoyRow = dia(cx, clave, t);
    EXPECT_EQ(hoyRow["Semana"].toInt(), 2);
    EXPECT_EQ(hoyRow["NumDia"].toInt(), t.dayOfWeek());
    // t + (8 − weekday) is next Monday; on a Wednesday that is 5 days on. The cycle then wraps to
    // week 1.
    const Fila siguiente = dia(cx, clave, t.addDays(8 - t.dayOfWeek()));  // next Monday: week 1 again
    EXPECT_EQ(siguiente["Semana"].toInt(), 1);
}

TEST_F(Empleados, checoHoyConservaElDiaYGeneraDesdeManana)
{
    empleado(cx, {.clave = 7, .calendario = 1});
    initDia(cx, 7, 10);
    // Today's row gets StatusEntrada 'S'; with it set, saving keeps today's row and starts
    // generating from tomorrow.
    ejecuta(cx, QStringLiteral("Update Asistencia Set StatusEntrada = 'S' Where ClaveEmpleado = 7 And Entrada >= :D And Entrada < :M"),
            {{"D", instante(t)}, {"M", instante(t.addDays(1))}});
    const int numHoy = dia(cx, 7, t)["NumAsistencia"].toInt();
    carga(7);
    c<QSpinBox>("seDiasPorGenerar")->setValue(30);
    ASSERT_TRUE(w->Guardar()) << mensajes.ultimo().texto.toStdString();
    // Same NumAsistencia, so today's row was kept rather than deleted and recreated.
    EXPECT_EQ(dia(cx, 7, t)["NumAsistencia"].toInt(), numHoy);
    const std::vector<Fila> futuros = diasDesde(7, t.addDays(1));
    ASSERT_EQ(futuros.size(), 30u);
    EXPECT_EQ(futuros.front()["Entrada"].toDate(), t.addDays(1));
    EXPECT_EQ(futuros.front()["NumDia"].toInt(), t.addDays(1).dayOfWeek());
}

TEST_F(Empleados, bajaBorraLosDiasFuturosYNoGenera)
{
    empleado(cx, {.clave = 8, .calendario = 1});
    initDia(cx, 8, 10);
    carga(8);
    // Status index 2 shows the end-of-work date edit; saving then removes every day from today on
    // and generates none.
    c<QComboBox>("cbStatus")->setCurrentIndex(2);
    EXPECT_FALSE(c<QDateEdit>("dtFechaDeFinDeLabores")->isHidden());
    ASSERT_TRUE(w->Guardar());
    EXPECT_TRUE(diasDesde(8, t).empty());
    EXPECT_EQ(empleadoGuardado(8)["Status"].toInt(), 2);
}

TEST_F(Empleados, horarioAbiertoConservaLosDiasConIncidenciaMarcadosAbiertos)
{
    empleado(cx, {.clave = 9, .calendario = 1});
    initDia(cx, 9, 10);
    // Only the day two days ahead gets an incidence; switching to the open schedule keeps just
    // that day.
    ejecuta(cx, QStringLiteral("Update Asistencia Set ClaveIncidencia = 3 Where ClaveEmpleado = 9 And Entrada >= :D And Entrada < :M"),
            {{"D", instante(t.addDays(2))}, {"M", instante(t.addDays(3))}});
    carga(9);
    tipo(TipoHorario::Abierto);
    // The open schedule drops the calendar: the label empties and the grid shrinks to its header
    // rows.
    EXPECT_EQ(lbl("lblClaveCalendario")->text(), QString());
    EXPECT_EQ(w->sgCalendario()->rowCount(), TRejillaDeCalendario::kFilasDeEncabezado);
    ASSERT_TRUE(w->Guardar()) << mensajes.ultimo().texto.toStdString();
    const std::vector<Fila> quedan = diasDesde(9, t);
    ASSERT_EQ(quedan.size(), 1u);
    EXPECT_EQ(quedan[0]["Entrada"].toDate(), t.addDays(2));
    // The kept day is re-marked as an open schedule with calendar 0, and the employee row is
    // stored the same way in week 1.
    EXPECT_EQ(quedan[0]["HorarioAbierto"].toInt(), 1);
    EXPECT_EQ(quedan[0]["ClaveCalendario"].toInt(), 0);
    const Fila e = empleadoGuardado(9);
    EXPECT_EQ(e["HorarioAbierto"].toInt(), 1);
    EXPECT_EQ(e["ClaveCalendario"].toInt(), 0);
    EXPECT_EQ(e["Semana"].toInt(), 1);
}

TEST_F(Empleados, nuevoAbiertoSeGuardaSinCalendario)
{
    w->btnNuevoClick();
    ed("edNombre")->setText(QStringLiteral("Luis"));
    tipo(TipoHorario::Abierto);
    // The open schedule shows its own group and hides the normal one, and it saves without a
    // calendar.
    EXPECT_FALSE(c<QGroupBox>("gbHorarioAbierto")->isHidden());
    EXPECT_TRUE(c<QGroupBox>("gbHorarioNormal")->isHidden());
    const int clave = ed("edClaveEmpleado")->text().toInt();
    ASSERT_TRUE(w->Guardar());
    EXPECT_EQ(mensajes.ultimo().texto, kRegistroAnadido);
    const Fila e = empleadoGuardado(clave);
    EXPECT_EQ(e["HorarioAbierto"].toInt(), 1);
    EXPECT_EQ(e["ControlDeAsistencia"].toInt(), 0);
    EXPECT_EQ(e["ClaveCalendario"].toInt(), 0);
}

// What is stored comes from the labels the look-ups and dialogs set.
TEST_F(Empleados, guardaLasClavesDeLasEtiquetas)
{
    empleado(cx, {.clave = 10, .calendario = 1, .departamento = 1});
    carga(10);
    EXPECT_EQ(lbl("lblDescripcionDepartamento")->text(), QStringLiteral("Ventas"));
    // The edit now says 2, but the label still holds 1; the stored value follows the label.
    ed("edClaveDepartamento")->setText(QStringLiteral("2"));  // typed, no Enter
    {
        // The hook checks which dialog and mode the state button requests, then plays a pick of
        // state 14.
        RespuestaFija estado([](MiembroDeSeleccion m, const QString& modo) -> std::optional<Valor> {
            EXPECT_EQ(m, MiembroDeSeleccion::Estados);
            EXPECT_EQ(modo, QStringLiteral("ModificarEmpleado"));
            return Valor(14);
        });
        c<QToolButton>("sbSeleccionaEstado")->click();
    }
    // ClaveEstadoDeEtiqueta reads the key back out of the label text, the same text that Guardar
    // stores.
    EXPECT_EQ(ClaveEstadoDeEtiqueta(lbl("lblEstado")->text()), 14);
    ASSERT_TRUE(w->Guardar());
    const Fila e = empleadoGuardado(10);
    EXPECT_EQ(e["ClaveDepartamento"].toInt(), 1);
    EXPECT_EQ(e["ClaveEstado"].toInt(), 14);

    // Loaded again, the state label reads from the table.
    abre();
    carga(10);
    // After reloading, the label is built by EtiquetaDeEstado from the state's name and
    // abbreviation in Estados.
    EXPECT_EQ(lbl("lblEstado")->text(),
              EtiquetaDeEstado(14, una(cx, QStringLiteral("Select Estado From Estados Where ClaveEstado = 14"))[0].toString(),
                               una(cx, QStringLiteral("Select EstadoAbreviado From Estados Where ClaveEstado = 14"))[0].toString()));
}

TEST_F(Empleados, errorDeBaseSeMuestraConCuatroRetornos)
{
    nuevo();
    // The database refuses the value, so the error comes from the server, not from the window's
    // own checks.
    ed("edRFC")->setText(QString(25, u'X'));  // longer than the column
    EXPECT_FALSE(w->Guardar());
    EXPECT_TRUE(mensajes.ultimo().texto.startsWith(kErrorAlGuardarEmpleado)) << mensajes.ultimo().texto.toStdString();
    EXPECT_EQ(mensajes.ultimo().tipo, TipoMensaje::Error);
    // On failure the window stays in adding mode with the typed fields intact, so the user can
    // retry.
    EXPECT_TRUE(w->agregando());
    EXPECT_EQ(ed("edNombre")->text(), QStringLiteral("Rosa"));
}

// --- the terminals' users ------------------------------------------------------

TEST_F(Empleados, espejoEnASUsuarios)
{
    nuevo();
    const int clave = ed("edClaveEmpleado")->text().toInt();
    ASSERT_TRUE(w->Guardar());
    // Saving also writes an ASUsuarios row keyed by the employee's key.
    Fila u = una(cx, QStringLiteral("Select Nombre, Foto1, ClaveDepartamento From ASUsuarios Where ID = %1").arg(clave));
    // The name is Nombre, ApellidoPaterno and ApellidoMaterno joined by spaces, and the photo is
    // the blank placeholder.
    EXPECT_EQ(u[0].toString(), QStringLiteral("Rosa Mena Soto"));
    EXPECT_EQ(u[1].toByteArray(), TfrmEmpleados::fotoEnBlanco());
    EXPECT_EQ(ctx->TraeNombreTerminal(clave), QStringLiteral("Rosa Mena Soto"));

    // With a photo and a name for the terminals, the row is updated.
    QTemporaryDir carpeta;
    const QString jpg = carpeta.filePath(QStringLiteral("cara.jpg"));
    QImage cara(50, 60, QImage::Format_RGB32);
    cara.fill(Qt::blue);
    ASSERT_TRUE(cara.save(jpg, "JPG"));
    // The file's bytes are later compared unchanged, so the JPEG must be stored as read, not
    // re-encoded.
    ASSERT_TRUE(w->AbrirFoto(jpg));
    ed("edNombreTerminal")->setText(QStringLiteral("ROSA"));
    w->TraeDepartamento(2);
    ASSERT_TRUE(w->Guardar());
    // Still one row: the second save updates the mirror row instead of adding one.
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From ASUsuarios Where ID = %1").arg(clave)), 1);
    u = una(cx, QStringLiteral("Select Nombre, Foto1, ClaveDepartamento From ASUsuarios Where ID = %1").arg(clave));
    QFile f(jpg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(u[0].toString(), QStringLiteral("ROSA"));
    EXPECT_EQ(u[1].toByteArray(), bytes);
    EXPECT_EQ(u[2].toInt(), 2);
    EXPECT_EQ(empleadoGuardado(clave)["FotoEmpleado"].toByteArray(), bytes);

    // Loading shows the terminal name stored there.
    abre();
    carga(clave);
    EXPECT_EQ(ed("edNombreTerminal")->text(), QStringLiteral("ROSA"));
    // The terminals take at most 100 characters.
    ctx->ActualizaASUsuario(clave, QString(150, u'N'), QString(), 2);
    EXPECT_EQ(ctx->TraeNombreTerminal(clave).size(), 100);
    EXPECT_TRUE(ctx->ExisteASUsuario(clave));
    EXPECT_FALSE(ctx->ExisteASUsuario(9999));
}

// --- loading ---------------------------------------------------------------------

TEST_F(Empleados, cargarPorCadaModoYSusAvisos)
{
    empleado(cx, {.clave = 11, .calendario = 2, .controlDeAsistencia = 1});
    // RFC, CURP and Referencia are set so each search mode can find employee 11 by its own field.
    ejecuta(cx, QStringLiteral("Update Empleados Set RFC = 'MERO800101AAA', CURP = 'MERO800101MJCRRS01', Referencia = 'R-11' "
                               "Where ClaveEmpleado = 11"));
    struct Caso {
        BuscaEmpleadoPor modo;
        int clave;
        const char* texto;
        QString noEncontrado;
    } casos[] = {
        {BuscaEmpleadoPor::Clave, 11, "", QStringLiteral("La clave de Empleado 99 no ha sido registrada")},
        {BuscaEmpleadoPor::RFC, 0, "MERO800101AAA", QStringLiteral("El RFC XXX no ha sido registrado")},
        {BuscaEmpleadoPor::CURP, 0, "MERO800101MJCRRS01", QStringLiteral("El CURP XXX no ha sido registrado")},
        {BuscaEmpleadoPor::Referencia, 0, "R-11", QStringLiteral("La Referencia XXX no ha sido registrada")},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(static_cast<int>(k.modo));
        mensajes.limpia();
        // Text modes pass key 0 and search by the text; the key mode ignores the text.
        ASSERT_TRUE(w->TraeEmpleado(k.clave, QString::fromLatin1(k.texto), k.modo));
        EXPECT_EQ(lbl("lblClaveEmpleado")->text(), QStringLiteral("11"));
        EXPECT_EQ(ed("edNombre")->text(), QStringLiteral("Ana"));
        EXPECT_TRUE(mensajes.mensajes().isEmpty());
        // A miss in each mode gives that mode's own wording and clears what was loaded.
        EXPECT_FALSE(w->TraeEmpleado(k.modo == BuscaEmpleadoPor::Clave ? 99 : 0, QStringLiteral("XXX"), k.modo));
        EXPECT_EQ(mensajes.ultimo().texto, k.noEncontrado);
        EXPECT_EQ(lbl("lblClaveEmpleado")->text(), QString());
        EXPECT_EQ(ed("edNombre")->text(), QString());
    }
    // The stored schedule kind, with its layout.
    carga(11);
    // Attendance control on calendar 2 loads as the open schedule with control, under that group
    // title, with the position range of the two-week calendar.
    EXPECT_EQ(w->tipoHorario(), TipoHorario::AbiertoConControl);
    EXPECT_EQ(c<QGroupBox>("gbHorarioNormal")->title(), QStringLiteral("Abierto con Control de Asistencia"));
    EXPECT_TRUE(cb("cbControlDeAsistencia")->isChecked());
    EXPECT_FALSE(cb("cbHorarioAbierto")->isChecked());
    EXPECT_EQ(lbl("lblClaveCalendario")->text(), QStringLiteral("2"));
    EXPECT_EQ(c<QSpinBox>("seNumDia")->maximum(), 14);
}

TEST_F(Empleados, usuarioRestringidoNoVeOtrosDepartamentos)
{
    empleado(cx, {.clave = 12, .calendario = 1, .departamento = 1});
    empleado(cx, {.clave = 13, .calendario = 1, .departamento = 2});
    // Firebird-style concatenation gives RFCs R12 and R13.
    ejecuta(cx, QStringLiteral("Update Empleados Set RFC = 'R' || ClaveEmpleado"));
    // With the user limited to department 1, employee 13 in department 2 is refused and the window
    // is cleared.
    ctx->sesion().DepartamentoUsuario = 1;
    EXPECT_FALSE(w->TraeEmpleado(13, QString(), BuscaEmpleadoPor::Clave));
    EXPECT_EQ(mensajes.ultimo().texto, kSinAccesoEmpleado);
    EXPECT_EQ(lbl("lblClaveEmpleado")->text(), QString());
    EXPECT_EQ(ed("edNombre")->text(), QString());
    EXPECT_TRUE(w->TraeEmpleado(12, QString(), BuscaEmpleadoPor::Clave));

    // The RFC list offers only what he may load.
    c<QToolButton>("sbRFC")->click();
    auto* claves = c<QComboBox>("cbClaves");
    ASSERT_EQ(claves->count(), 1);
    EXPECT_EQ(claves->itemText(0), QStringLiteral("R12"));
    EXPECT_TRUE(c<QToolButton>("sbRFC")->isChecked());
    EXPECT_FALSE(c<QToolButton>("sbCURP")->isChecked());
    ctx->sesion().DepartamentoUsuario = 0;
    // With the limit lifted, both RFCs are listed; choosing index 1 loads employee 13.
    c<QToolButton>("sbRFC")->click();
    EXPECT_EQ(claves->count(), 2);
    claves->setCurrentIndex(1);
    w->cbClavesElige();
    EXPECT_EQ(lbl("lblClaveEmpleado")->text(), QStringLiteral("13"));

    // Enter on a text, listed or not, loads by it once.
    for (const auto& [texto, clave] : {std::pair{QStringLiteral(" R12 "), QStringLiteral("12")}, std::pair{QStringLiteral("R99"), QString()}}) {
        mensajes.limpia();
        claves->setEditText(texto);
        emit claves->lineEdit()->returnPressed();
        EXPECT_EQ(lbl("lblClaveEmpleado")->text(), clave) << texto.toStdString();
        EXPECT_EQ(mensajes.mensajes().size(), clave.isEmpty() ? 1 : 0);
    }
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("El RFC R99 no ha sido registrado"));
}

TEST_F(Empleados, lookUpsConSusTextos)
{
    struct Caso {
        // A pointer to member, so one loop calls each look-up with the same key.
        void (TfrmEmpleados::*trae)(int);
        QString texto;
    } casos[] = {
        {&TfrmEmpleados::TraeDepartamento, QStringLiteral("La clave de departamento 77 no ha sido registrada")},
        {&TfrmEmpleados::TraePuesto, QStringLiteral("La clave de puesto 77 no ha sido registrada")},
        {&TfrmEmpleados::TraeSucursal, QStringLiteral("La clave de sucursal 77 no ha sido registrada")},
        {&TfrmEmpleados::TraeCentroDeCosto, QStringLiteral("La clave de centro de costo 77 no ha sido registrada")},
        {&TfrmEmpleados::TraeProyecto, QStringLiteral("La clave del proyecto 77 no ha sido registrada")},
        {&TfrmEmpleados::TraeSupervisor, QStringLiteral("La clave del Supervisor 77 no ha sido registrada")},
        {&TfrmEmpleados::TraeCalendario, QStringLiteral("El calendario de asistencia con clave 77 no ha sido registrado")},
        {&TfrmEmpleados::TraeVacaciones, QStringLiteral("El calendario de vacaciones con clave 77 no ha sido registrado")},
    };
    for (const Caso& k : casos) {
        mensajes.limpia();
        (w.get()->*k.trae)(77);
        ASSERT_EQ(mensajes.mensajes().size(), 1) << k.texto.toStdString();
        EXPECT_EQ(mensajes.ultimo().texto, k.texto);
    }
    mensajes.limpia();
    // Key 0 has its own message rather than the not-registered one.
    w->TraeDepartamento(0);
    EXPECT_EQ(mensajes.ultimo().texto, kClaveNoCero);
    w->TraeDepartamento(1);
    EXPECT_EQ(lbl("lblClaveDepartamento")->text(), QStringLiteral("1"));
    EXPECT_EQ(lbl("lblDescripcionDepartamento")->text(), QStringLiteral("Ventas"));
    // An unknown key empties both the key label and the description label, so stale values are not
    // saved.
    w->TraeDepartamento(55);
    EXPECT_EQ(lbl("lblClaveDepartamento")->text(), QString());
    EXPECT_EQ(lbl("lblDescripcionDepartamento")->text(), QString());

    // A calendar without days.
    maestro(cx, 3);
    mensajes.limpia();
    w->TraeCalendario(3);
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Error: La clave 3 no tiene días asignados"));
    EXPECT_EQ(lbl("lblClaveCalendario")->text(), QString());

    // Vacations of this year on.
    ejecuta(cx, QStringLiteral("Insert Into VacacionesMaestro (ClaveVacaciones, DescripcionVacaciones) Values (4, 'Verano')"));
    // One date this year and one last year; only dates from this year on are listed, so the grid
    // shows one row.
    ejecuta(cx, QStringLiteral("Insert Into VacacionesDetalle (ClaveVacaciones, Fecha) Values (4, :F)"), {{"F", QDate(t.year(), 7, 1)}});
    ejecuta(cx, QStringLiteral("Insert Into VacacionesDetalle (ClaveVacaciones, Fecha) Values (4, :F)"), {{"F", QDate(t.year() - 1, 7, 1)}});
    w->TraeVacaciones(4);
    auto* sg = c<QTableWidget>("sgVacaciones");
    ASSERT_EQ(sg->rowCount(), 1);
    EXPECT_EQ(sg->item(0, 1)->text(), fechaLarga(QDate(t.year(), 7, 1)));
    EXPECT_EQ(sg->horizontalHeaderItem(0)->text(), QStringLiteral("1"));
    EXPECT_EQ(lbl("lblDescripcionVacaciones")->text(), QStringLiteral("Verano"));
}

// --- the schedule kind and its interlocks ----------------------------------------

TEST_F(Empleados, tipoHorarioYBloqueos)
{
    nuevo();
    // A calendar given to an employee without one makes him "Normal".
    tipo(TipoHorario::AbiertoConControl);
    // Key 0 clears the calendar, so the next calendar goes to an employee without one.
    w->TraeCalendario(0);
    w->TraeCalendario(1);
    EXPECT_EQ(w->tipoHorario(), TipoHorario::Normal);
    EXPECT_TRUE(cb("cbPrimeraUltima")->isHidden());
    EXPECT_FALSE(cb("cbSalidaAutomaticaNormal")->isHidden());

    // Moving from Normal to open with control keeps the calendar and swaps which options are
    // visible.
    tipo(TipoHorario::AbiertoConControl);
    EXPECT_EQ(lbl("lblClaveCalendario")->text(), QStringLiteral("1"));  // the calendar stays
    EXPECT_FALSE(cb("cbPrimeraUltima")->isHidden());
    EXPECT_FALSE(cb("cbDescontarComida")->isHidden());
    EXPECT_TRUE(cb("cbSalidaAutomaticaNormal")->isHidden());
    EXPECT_TRUE(cb("cbHorarioEntradaAbierto")->isHidden());
    EXPECT_TRUE(c<QGroupBox>("gbTiempoExtra")->isHidden());
    EXPECT_TRUE(c<QGroupBox>("gbHorarioAbierto")->isHidden());

    // "Horario de Entrada Abierto" checked turns the open schedule and the automatic exits off.
    tipo(TipoHorario::Normal);
    cb("cbHorarioAbierto")->setChecked(true);
    cb("cbSalidaAutomatica")->setChecked(true);
    cb("cbSalidaAutomaticaNormal")->setChecked(true);
    // click() runs the handler; the open schedule and both automatic exits are then turned off.
    cb("cbHorarioEntradaAbierto")->click();
    EXPECT_FALSE(cb("cbHorarioAbierto")->isChecked());
    EXPECT_FALSE(cb("cbSalidaAutomatica")->isChecked());
    EXPECT_FALSE(cb("cbSalidaAutomaticaNormal")->isChecked());

    // "Salida Automática" with the open schedule on removes the calendar.
    cb("cbHorarioAbierto")->setChecked(true);
    cb("cbControlDeAsistencia")->setChecked(true);
    // With the open schedule on, this option removes the calendar and clears open entry and
    // attendance control, leaving the Abierto kind.
    cb("cbSalidaAutomaticaNormal")->click();
    EXPECT_EQ(lbl("lblClaveCalendario")->text(), QString());
    EXPECT_FALSE(cb("cbHorarioEntradaAbierto")->isChecked());
    EXPECT_FALSE(cb("cbControlDeAsistencia")->isChecked());
    EXPECT_EQ(w->tipoHorario(), TipoHorario::Abierto);

    // The automatic exit after the entry makes the schedule open.
    w->TraeCalendario(1);
    tipo(TipoHorario::Normal);
    // The automatic exit turns the open schedule on and drops the calendar even from a Normal
    // start.
    cb("cbSalidaAutomatica")->click();
    EXPECT_TRUE(cb("cbHorarioAbierto")->isChecked());
    EXPECT_EQ(lbl("lblClaveCalendario")->text(), QString());

    // The general lunch's time only while checked.
    auto* horas = c<QSpinBox>("seHorasGeneralComida");
    EXPECT_FALSE(horas->isEnabled());
    cb("cbHorarioGeneralComida")->click();
    EXPECT_TRUE(horas->isEnabled());
    cb("cbHorarioGeneralComida")->click();
    EXPECT_FALSE(horas->isEnabled());
}

TEST_F(Empleados, nuevoLimpiaLoDelEmpleadoYConservaLasOpciones)
{
    empleado(cx, {.clave = 14, .calendario = 1, .departamento = 1});
    carga(14);
    c<QDateEdit>("dtFechaDeNacimiento")->setDate(QDate(1990, 5, 5));
    c<QComboBox>("cbTipoContrato")->setCurrentIndex(2);
    cb("cbTiempoExtraAntes")->setChecked(true);
    c<QSpinBox>("seDiasPorGenerar")->setValue(120);
    c<QComboBox>("cbStatus")->setCurrentIndex(1);
    // With employee 14 the only one, the proposed key is 15.
    w->btnNuevoClick();
    EXPECT_TRUE(w->agregando());
    EXPECT_EQ(ed("edClaveEmpleado")->text(), QStringLiteral("15"));
    EXPECT_EQ(lbl("lblClaveEmpleado")->text(), QString());
    EXPECT_EQ(ed("edNombre")->text(), QString());
    EXPECT_EQ(ed("edClaveDepartamento")->text(), QStringLiteral("0"));
    EXPECT_EQ(lbl("lblDescripcionDepartamento")->text(), QString());
    EXPECT_EQ(lbl("lblClaveCalendario")->text(), QString());
    EXPECT_EQ(w->sgCalendario()->rowCount(), TRejillaDeCalendario::kFilasDeEncabezado);
    EXPECT_EQ(c<QComboBox>("cbStatus")->currentIndex(), 0);
    EXPECT_TRUE(c<QDateEdit>("dtFechaDeFinDeLabores")->isHidden());
    EXPECT_EQ(c<QDateEdit>("dtFechaDeContratacion")->date(), t);
    EXPECT_EQ(c<QSpinBox>("seNumDia")->value(), t.dayOfWeek());
    // Kept for the next employee.
    EXPECT_EQ(c<QDateEdit>("dtFechaDeNacimiento")->date(), QDate(1990, 5, 5));
    EXPECT_EQ(c<QComboBox>("cbTipoContrato")->currentIndex(), 2);
    EXPECT_TRUE(cb("cbTiempoExtraAntes")->isChecked());
    EXPECT_EQ(c<QSpinBox>("seDiasPorGenerar")->value(), 120);
}

TEST_F(Empleados, antiguedadYEdadEnLaVentana)
{
    auto* contrato = c<QDateEdit>("dtFechaDeContratacion");
    // A future contract date shows no seniority and is put back to today.
    contrato->setDate(t.addDays(10));
    EXPECT_EQ(lbl("lblAntiguedad")->text(), QStringLiteral("Sin antigüedad"));
    EXPECT_EQ(contrato->date(), t);
    contrato->setDate(t.addYears(-11));
    // 11 years of seniority is two whole five-year periods.
    EXPECT_EQ(c<QSpinBox>("seQuinquenios")->value(), 2);
    auto* nacimiento = c<QDateEdit>("dtFechaDeNacimiento");
    // A future birth date shows "?" and is put back to today.
    nacimiento->setDate(t.addDays(3));
    EXPECT_EQ(lbl("lblEdad")->text(), QStringLiteral("?"));
    EXPECT_EQ(nacimiento->date(), t);
}

// --- deleting ----------------------------------------------------------------------

TEST_F(Empleados, suprimirBorraSuHistorialPeroNoSuUsuarioDeTerminal)
{
    empleado(cx, {.clave = 16, .calendario = 1});
    initDia(cx, 16, 5);
    ejecuta(cx, QStringLiteral("Insert Into Checadas (NumChecada, ClaveEmpleado, Fecha) Values (900, 16, Current_Timestamp)"));
    ejecuta(cx, QStringLiteral("Insert Into Incidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia) Values (1, 16, Current_Date)"));
    ctx->ActualizaASUsuario(16, QStringLiteral("Ana"), QString(), 0);
    const auto restantes = [&] {
        int n = 0;
        // Sums the employee's rows over four tables, so one number shows whether any history
        // remains.
        for (const char* tabla : {"Empleados", "Asistencia", "Checadas", "Incidencias"})
            n += cuenta(cx, QStringLiteral("Select Count(*) From %1 Where ClaveEmpleado = 16").arg(QString::fromLatin1(tabla)));
        return n;
    };
    EXPECT_FALSE(w->Suprimir());
    EXPECT_EQ(mensajes.ultimo().texto, kSeleccioneSuprimir);
    carga(16);
    mensajes.responde({QStringLiteral("No")});
    EXPECT_FALSE(w->Suprimir());
    EXPECT_EQ(mensajes.ultimo().texto, kConfirmaSuprimirEmpleado);
    EXPECT_EQ(mensajes.ultimo().botones, (QStringList{QStringLiteral("Si"), QStringLiteral("No")}));
    // With "No", the 8 rows seeded (employee, five days, one clock-in, one incidence) all stay.
    EXPECT_GT(restantes(), 3);
    mensajes.responde({QStringLiteral("Si")});
    ASSERT_TRUE(w->Suprimir());
    EXPECT_EQ(mensajes.ultimo().texto, kRegistroSuprimido);
    EXPECT_EQ(restantes(), 0);
    // The terminal user row is kept even though the employee's history is gone.
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From ASUsuarios Where ID = 16")), 1);
    EXPECT_EQ(lbl("lblClaveEmpleado")->text(), QString());
}

// --- photo -------------------------------------------------------------------------

TEST_F(Empleados, borrarFotoGuardaNuloYEscanearGuardaLaNueva)
{
    nuevo();
    const int clave = ed("edClaveEmpleado")->text().toInt();
    // The window takes ownership through the unique_ptr; the raw pointer stays valid while the
    // window lives and is used to read pedidas.
    auto* fuente = new FuenteFalsa({imagen(Qt::red), imagen(Qt::green)});
    w->usaFuenteDeImagen(std::unique_ptr<FuenteDeImagen>(fuente));
    w->LeerDispositivos();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Se detectaron 1 disposítivos"));
    // The first scripted image (red) is taken from the only device, and the label points at the
    // saved Foto.jpg.
    w->TomarFoto();
    EXPECT_EQ(fuente->pedidas, QStringList{QStringLiteral("camara:0")});
    EXPECT_TRUE(lbl("lblArchivoFotoEmpleado")->text().endsWith(QStringLiteral("Foto.jpg")));
    ASSERT_TRUE(w->Guardar());
    EXPECT_FALSE(empleadoGuardado(clave)["FotoEmpleado"].isNull());

    // "Borrar Foto" stores nothing in its place.
    w->marcoDeFoto()->mnuBorrarFoto->trigger();
    EXPECT_TRUE(w->fotoBorrada());
    EXPECT_EQ(lbl("lblArchivoFotoEmpleado")->text(), QString());
    ASSERT_TRUE(w->Guardar());
    EXPECT_TRUE(empleadoGuardado(clave)["FotoEmpleado"].isNull());
    EXPECT_EQ(una(cx, QStringLiteral("Select Foto1 From ASUsuarios Where ID = %1").arg(clave))[0].toByteArray(),
              TfrmEmpleados::fotoEnBlanco());

    // Removed, then scanned: the new photo is stored.
    w->BorrarFoto();
    // Scanning again clears the removed mark, and the second scripted image (green) is stored.
    w->TomarFoto();
    EXPECT_FALSE(w->fotoBorrada());
    ASSERT_TRUE(w->Guardar());
    const QImage guardada = QImage::fromData(empleadoGuardado(clave)["FotoEmpleado"].toByteArray());
    ASSERT_FALSE(guardada.isNull());
    EXPECT_EQ(guardada.size(), QSize(64, 80));
    // Loose bounds allow for JPEG loss while still telling green from the earlier red.
    EXPECT_GT(qGreen(guardada.pixel(30, 40)), 200);
    EXPECT_LT(qRed(guardada.pixel(30, 40)), 60);

    // Loaded without a label, a save leaves the stored photo alone.
    abre();
    carga(clave);
    ASSERT_TRUE(w->Guardar());
    EXPECT_FALSE(empleadoGuardado(clave)["FotoEmpleado"].isNull());
}

TEST_F(Empleados, dispositivoNoListoSeReintentaSoloSiSeQuiere)
{
    auto* fuente = new FuenteFalsa({noLista(), noLista(), imagen(Qt::red)});
    w->usaFuenteDeImagen(std::unique_ptr<FuenteDeImagen>(fuente));
    w->LeerDispositivos();
    mensajes.limpia();
    // "Si" retries once after the first not-ready answer; "No" stops after the second, so two
    // requests are made and the red image is never taken.
    mensajes.responde({QStringLiteral("Si"), QStringLiteral("No")});
    w->TomarFoto();
    ASSERT_EQ(mensajes.mensajes().size(), 2);
    EXPECT_EQ(mensajes.mensajes()[0].texto, kDispositivoNoListo);
    EXPECT_EQ(mensajes.mensajes()[0].botones, (QStringList{QStringLiteral("Si"), QStringLiteral("No")}));
    EXPECT_EQ(fuente->pedidas.size(), 2);
    EXPECT_EQ(lbl("lblArchivoFotoEmpleado")->text(), QString());

    // Without devices the list says so; a source that does not open says so.
    auto* vacia = new FuenteFalsa({{FuenteDeImagen::Resultado::NoSePuedeAbrir, {}, {}, {}}}, {});
    w->usaFuenteDeImagen(std::unique_ptr<FuenteDeImagen>(vacia));
    w->LeerDispositivos();
    EXPECT_EQ(c<QComboBox>("SourceList")->currentText(), kSinDispositivos);
    w->TomarFoto();
    EXPECT_EQ(mensajes.ultimo().texto, kFuenteNoSeAbre);
}

// --- printing ------------------------------------------------------------------------

TEST_F(Empleados, imprimirLaFicha)
{
    w->Imprimir();
    EXPECT_EQ(mensajes.ultimo().texto, kSeleccioneEmpleado);
    // The company's RFC and name feed the sheet's header line, joined by a space.
    ejecuta(cx, QStringLiteral("Update Empresa Set RFC = 'EMP010101AAA', RazonSocial = 'Muebles del Sur'"));
    empleado(cx, {.clave = 17, .calendario = 1, .departamento = 1});
    carga(17);
    w->Imprimir();
    ASSERT_NE(w->ultimaHoja(), nullptr);
    const QString texto = w->ultimaHoja()->textos(0).join(u'\n');
    EXPECT_TRUE(texto.contains(QStringLiteral("EMP010101AAA Muebles del Sur"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Ana López Ruiz")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Ventas")));

    // Designed and stored as template -1, printed from it; "Original" removes it.
    TfrmEmpleados::fijaDisenador([](Plantilla& p, const DatosDeReporte&) { p.titulo = QStringLiteral("Mi ficha"); p.bandas[0].objetos[0].texto = QStringLiteral("Mi ficha"); });
    mensajes.responde({QStringLiteral("Si")});
    w->Disenar();
    TfrmEmpleados::fijaDisenador({});
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Reportes Where ClaveReporte = -1")), 1);
    // A new window prints from the stored template -1, and Original then deletes it.
    abre();
    carga(17);
    w->Imprimir();
    EXPECT_TRUE(w->ultimaHoja()->textos(0).contains(QStringLiteral("Mi ficha")));
    w->Original();
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Reportes Where ClaveReporte = -1")), 0);

    // An employee deleted meanwhile.
    ejecuta(cx, QStringLiteral("Delete From Empleados Where ClaveEmpleado = 17"));
    w->Imprimir();
    EXPECT_EQ(mensajes.ultimo().texto, kEmpleadoNoRegistrado);
    EXPECT_EQ(mensajes.ultimo().tipo, TipoMensaje::Error);

}

TEST_F(Empleados, disenarYOriginalSoloParaAdministradores)
{
    EXPECT_TRUE(c<QAction>("mnuDisenarReporte")->isEnabled());
    w.reset();
    ctx = std::make_unique<ContextoDePrueba>(ruta);
    // This user's window has design and original disabled but printing enabled.
    ctx->comoUsuario(QStringLiteral("ANA"), QString(80, u'F'));
    // The window is built directly on the new context; the old window was released before its
    // context was replaced.
    w = std::make_unique<TfrmEmpleados>(*ctx);
    EXPECT_FALSE(c<QAction>("mnuDisenarReporte")->isEnabled());
    EXPECT_FALSE(c<QAction>("mnuReporteOriginal")->isEnabled());
    EXPECT_TRUE(c<QAction>("mnuImprimir")->isEnabled());
}

TEST_F(Empleados, teclasYDerechos)
{
    w->show();
    QTabWidget* p = w->paginas();
    EXPECT_EQ(p->count(), 8);
    EXPECT_EQ(p->tabText(4), QStringLiteral("Dirección"));
    EXPECT_EQ(c<QWidget>("pnlHerramientas")->toolTip(), kPistaDeTeclas);
    EXPECT_EQ(c<QToolButton>("sbSeleccionaEmpleado")->toolTip(), QStringLiteral("Seleccionar Empleado Ctrl-B"));
    w->btnAyudaClick();
    // Help records the employee topic in the context's temas.
    EXPECT_EQ(ctx->temas.back(), QStringLiteral("Empleados"));
}

// A contract date typed day first passes through dates of this month; a
// day later than today's is not yet a future contract, so the typed date
// stands once it is complete.
TEST_F(Empleados, fechaEscritaPorPartesSeTomaCompleta)
{
    // Shown and active so the key clicks reach the date edits.
    w->show();
    QApplication::setActiveWindow(w.get());
    w->btnNuevoClick();
    auto* contrato = c<QDateEdit>("dtFechaDeContratacion");
    ASSERT_EQ(contrato->date(), t);
    // A day after today's, capped at the month's last day. On the 14th it is 15, so the partly
    // typed date passes through a future date of this month.
    const int dia = std::min(t.day() + 1, t.daysInMonth());
    const QDate buscada(2019, 3, dia);
    contrato->setFocus();
    contrato->setSelectedSection(QDateTimeEdit::DaySection);
    // Typing ddMMyyyy into the day section moves through each part as it fills, and Return then
    // commits the date.
    QTest::keyClicks(contrato, buscada.toString(QStringLiteral("ddMMyyyy")));  // each full part moves on
    QTest::keyClick(contrato, Qt::Key_Return);
    EXPECT_EQ(contrato->date(), buscada);
    EXPECT_EQ(lbl("lblAntiguedad")->text(), CalculaAntiguedad(buscada, t).texto);

    // The same for the birth date.
    auto* nacimiento = c<QDateEdit>("dtFechaDeNacimiento");
    nacimiento->setDate(t);
    const QDate nacio(1990, 7, dia);
    nacimiento->setFocus();
    nacimiento->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(nacimiento, nacio.toString(QStringLiteral("ddMMyyyy")));
    // Moving focus away commits the birth date, just as Return did for the contract date.
    ed("edNombre")->setFocus();
    EXPECT_EQ(nacimiento->date(), nacio);
    EXPECT_EQ(lbl("lblEdad")->text(), CalculaEdad(nacio, t).texto);

    // A future date still in the edit when saving goes back to today first.
    nuevo();
    const int clave = ed("edClaveEmpleado")->text().toInt();
    contrato->setFocus();
    contrato->setSelectedSection(QDateTimeEdit::DaySection);
    // A date a year ahead stays in the edit until the save.
    QTest::keyClicks(contrato, t.addYears(1).toString(QStringLiteral("ddMMyyyy")));
    EXPECT_EQ(contrato->date(), t.addYears(1));
    ASSERT_TRUE(w->Guardar());
    // Guardar first puts the future date back to today, so today is stored and no seniority is
    // shown.
    EXPECT_EQ(empleadoGuardado(clave)["FechaDeContratacion"].toDate(), t);
    EXPECT_EQ(lbl("lblAntiguedad")->text(), QStringLiteral("Sin antigüedad"));
}

} // namespace
