// chelvo-admin aplicar-incidencia, reprocesar and asistencia-del-dia: the
// windows' runs without a screen, by the login's own session.

#include "admin/Orden.h"
#include "engine/Fixtura.h"
#include "schema/Permisos.h"
#include "support/AsistenciaDePrueba.h"
#include "support/BaseDePrueba.h"

#include <gtest/gtest.h>

using namespace fixtura;

namespace {

// Monday and Friday of the same week; the five days between them are the range most runs use.
const QDate kLunes(2024, 2, 26);
const QDate kViernes(2024, 3, 1);

// Gives each test a company database at ruta with calendar 1 and three employees, keyed 1 to 3,
// each in the department with the same key. It adds two extra incidence types. The connection is
// closed at the end of SetUp, so each command opens the file itself.
class ProcesosOrden : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        calendario(cx, 1);
        for (int clave : {1, 2, 3}) {
            empleado(cx, {.clave = clave, .puntero = kLunes, .departamento = clave});
            initDia(cx, clave, 30);
        }
        // Incidence 5 affects the day and has MaxSemanal 3, which the first test hits as the
        // weekly rule.
        ejecuta(cx, QStringLiteral("Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, "
                                   "DescripcionCorta, Sancion, AfectarDia, MaxSemanal) "
                                   "Values (5, 'Falta justificada', 'FJ', 0, 1, 3)"));
        // Incidence 6 does not affect the day and sets EntrarTarde, so it can carry a late-arrival
        // time.
        ejecuta(cx, QStringLiteral("Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, "
                                   "DescripcionCorta, Sancion, AfectarDia, EntrarTarde) "
                                   "Values (6, 'Permiso de llegar tarde', 'PLT', 0, 0, 1)"));
        cx.cierra();
    }

    // A normal user with every right but `derecho` on option `opcion`, and
    // the grants the users window gives.
    void usuario(const QString& login, int opcion, QChar derecho, int departamento)
    {
        Conexion c = Conexion::abre(basesDePrueba::embebida(ruta));
        // Builds an access string of 80 'F' characters with position opcion, counted from 1, set
        // to derecho. For example, opcion 6 with 'D' writes D at index 5.
        QString accesos(80, u'F');
        accesos[opcion - 1] = derecho;
        // Grants the Normal role and the object grants of level 0 users, the same ones the users
        // window gives.
        ejecuta(c, QStringLiteral("Grant Normal To ") + login);
        for (const Concesion& k : concesionesDeUsuario(0))
            ejecuta(c, sqlConcesion(k, login, false));
        // The department key stored here is what the department tests below rely on to narrow the
        // user's reach.
        ejecuta(c, QStringLiteral("Insert Into Usuarios (Login, Nivel, Accesos, ClaveDepartamento) "
                                  "Values (:Login, 0, :Accesos, :Depto)"),
                {{"Login", login}, {"Accesos", accesos}, {"Depto", departamento}});
    }
    Conexion abre() { return Conexion::abre(basesDePrueba::embebida(ruta)); }
};

// Splits output into lines and drops empty ones, so a trailing newline adds no entry.
QStringList lineas(const QString& texto)
{
    return texto.split(u'\n', Qt::SkipEmptyParts);
}

TEST_F(ProcesosOrden, AplicarIncidenciaComoLaVentana)
{
    // Five days for employee 1 with incidence 5: after a two-line header, three days are processed
    // and two are refused by the weekly maximum of 3.
    const ResultadoDeOrden r = corre({"aplicar-incidencia", ruta, "--incidencia", "5", "--del", "2024-02-26", "--al",
                                      "2024-03-01", "--empleado", "1"});
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    const QStringList l = lineas(r.salida);
    EXPECT_EQ(l.value(0), QStringLiteral("Restultados del proceso:"));
    EXPECT_TRUE(l.value(1).startsWith(QStringLiteral("Fecha y Hora: ")));
    EXPECT_EQ(l.filter(QStringLiteral("Procesada = > ")).size(), 3);
    EXPECT_EQ(l.filter(QStringLiteral("¡La regla semanal no permite aplicar esta incidencia!")).size(), 2);
    // Result lines give the date as dd/MM/yy.
    EXPECT_EQ(l.value(2), QStringLiteral("Procesada = > Empleado: 1 Fecha: 26/02/24 Incidencia: 5"));

    // A group of keys 2 to 3 whose names start with "ana": every date.
    const ResultadoDeOrden g = corre({"aplicar-incidencia", ruta, "--incidencia", "5", "--del", "2024-02-26", "--al",
                                      "2024-03-01", "--grupo", "--nombre", "ana", "--claves", "2-3"});
    ASSERT_EQ(g.codigo, 0) << g.errores.toStdString();
    EXPECT_EQ(lineas(g.salida).filter(QStringLiteral("Procesada = > ")).size(), 10);
    // Applying the same incidence on a day that already has it is reported as a duplicate, with
    // exit code 0.
    const ResultadoDeOrden otra = corre({"aplicar-incidencia", ruta, "--incidencia", "5", "--del", "2024-02-26",
                                         "--al", "2024-02-26", "--grupo", "--claves", "2-2"});
    EXPECT_EQ(otra.codigo, 0);
    EXPECT_EQ(lineas(otra.salida).value(2),
              QStringLiteral("No se proceso debido a que ya hay una incidencia igual = > Empleado: 2 Fecha: 26/02/24 "
                             "Incidencia: 5"));

    // Removing an incidence that is not recorded on that day is reported on the result line.
    const ResultadoDeOrden quita = corre({"aplicar-incidencia", ruta, "--incidencia", "6", "--del", "2024-02-26",
                                          "--al", "2024-02-26", "--empleado", "2", "--suprimir"});
    EXPECT_EQ(lineas(quita.salida).value(2),
              QStringLiteral("No esta registrada = > Empleado: 2 Fecha: 26/02/24 Incidencia: 6"));

    // --llegar-tarde takes h:mm, so 1:30 becomes 90 in MinutosEntrarTarde; the folio is stored
    // with the incidence.
    ASSERT_EQ(corre({"aplicar-incidencia", ruta, "--incidencia", "6", "--del", "2024-02-27", "--al", "2024-02-27",
                     "--empleado", "2", "--llegar-tarde", "1:30", "--folio", "F-9"})
                  .codigo,
              0);
    Conexion c = abre();
    EXPECT_EQ(dia(c, 2, QDate(2024, 2, 27))["MinutosEntrarTarde"].toInt(), 90);
    EXPECT_EQ(cuenta(c, QStringLiteral("Select Count(*) From Incidencias Where Folio = 'F-9'")), 1);
    // 13 rows for incidence 5: three from the first run plus ten from the group run, with none
    // from the duplicate attempt.
    EXPECT_EQ(cuenta(c, QStringLiteral("Select Count(*) From Incidencias Where ClaveIncidencia = 5")), 13);
}

TEST_F(ProcesosOrden, AplicarIncidenciaConDatosDeNomina)
{
    {
        Conexion c = abre();
        ejecuta(c, QStringLiteral("Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, "
                                  "DescripcionCorta, Sancion, AfectarDia, EsFalta) Values (7, 'Incapacidad', 'INC', 0, 1, 1)"));
    }
    // Payroll options: absence percentage, company pays with its own percentage, certificate
    // number and IMSS percentage.
    const QStringList nomina = {"--por-cien-falta", "60", "--paga-empresa", "--por-cien-empresa", "40.12345",
                                "--certificado", "AB-123", "--por-cien-imss", "60"};
    // Only for NOI 5 companies and absences, as the window shows the group.
    const ResultadoDeOrden sinNoi = corre(QStringList{"aplicar-incidencia", ruta, "--incidencia", "7", "--del",
                                                      "2024-02-26", "--al", "2024-02-26", "--empleado", "1"}
                                          + nomina);
    EXPECT_EQ(sinNoi.codigo, 1);
    EXPECT_EQ(sinNoi.errores, QStringLiteral("Los datos de nómina sólo se registran para las faltas (Es Falta) con NOI 5\n"));
    {
        Conexion c = abre();
        ejecuta(c, QStringLiteral("Update Empresa Set TipoNomina = 0"));
    }
    // Incidence 5 lacks EsFalta, so its payroll data is refused as well.
    const ResultadoDeOrden noFalta = corre(QStringList{"aplicar-incidencia", ruta, "--incidencia", "5", "--del",
                                                       "2024-02-26", "--al", "2024-02-26", "--empleado", "1"}
                                           + nomina);
    EXPECT_EQ(noFalta.codigo, 1);
    // Two days are applied. The company percentage reads back rounded to four decimals, so
    // 40.12345 shows as 40.1235.
    const ResultadoDeOrden r = corre(QStringList{"aplicar-incidencia", ruta, "--incidencia", "7", "--del", "2024-02-26",
                                                 "--al", "2024-02-27", "--empleado", "1"}
                                     + nomina);
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    // Applied again: answer 2, and the details recorded stay as they were.
    corre(QStringList{"aplicar-incidencia", ruta, "--incidencia", "7", "--del", "2024-02-26", "--al", "2024-02-26",
                      "--empleado", "1", "--por-cien-falta", "10"});
    Conexion c = abre();
    EXPECT_EQ(foto(c, QStringLiteral("Select FechaIncidencia, PorCienFalta, PagaEmpresa, PorCienEmpresa, "
                                     "CertificadoIMSS, PorCienIMSS From Incidencias Where ClaveIncidencia = 7 "
                                     "Order By FechaIncidencia")),
              (std::vector<std::string>{
                  "FECHAINCIDENCIA=2024-02-26 PORCIENFALTA=60 PAGAEMPRESA=1 PORCIENEMPRESA=40.1235 "
                  "CERTIFICADOIMSS=AB-123 PORCIENIMSS=60 ",
                  "FECHAINCIDENCIA=2024-02-27 PORCIENFALTA=60 PAGAEMPRESA=1 PORCIENEMPRESA=40.1235 "
                  "CERTIFICADOIMSS=AB-123 PORCIENIMSS=60 "}));
    // Each is a usage error with code 2: a percentage over 100, a non-number, a 21-character
    // certificate, and paying company while removing.
    const QStringList malas[] = {{"--por-cien-falta", "101"}, {"--por-cien-imss", "x"},
                                 {"--certificado", "123456789012345678901"}, {"--paga-empresa", "--suprimir"}};
    for (const QStringList& m : malas) {
        const ResultadoDeOrden mal = corre(QStringList{"aplicar-incidencia", ruta, "--incidencia", "7", "--del",
                                                       "2024-02-26", "--al", "2024-02-26", "--empleado", "1"}
                                           + m);
        EXPECT_EQ(mal.codigo, 2) << m.join(u' ').toStdString();
    }
}

TEST_F(ProcesosOrden, UsoIncorrectoYDerechos)
{
    // Usage errors with code 2 and the usage text: no incidence, no employee or group, reversed
    // dates, a date not in ISO form, a reversed key range, a late time without h:mm, reprocesar
    // without --hasta, an unknown --tipo, day 8, --ahora with only a date, and no database at all.
    const QStringList malas[] = {
        {"aplicar-incidencia", ruta, "--del", "2024-02-26", "--al", "2024-02-26", "--empleado", "1"},
        {"aplicar-incidencia", ruta, "--incidencia", "5", "--del", "2024-02-26", "--al", "2024-02-26"},
        {"aplicar-incidencia", ruta, "--incidencia", "5", "--del", "2024-02-27", "--al", "2024-02-26", "--empleado", "1"},
        {"aplicar-incidencia", ruta, "--incidencia", "5", "--del", "26/02/2024", "--al", "2024-02-26", "--grupo"},
        {"aplicar-incidencia", ruta, "--incidencia", "5", "--del", "2024-02-26", "--al", "2024-02-26", "--grupo",
         "--claves", "9-2"},
        {"aplicar-incidencia", ruta, "--incidencia", "5", "--del", "2024-02-26", "--al", "2024-02-26", "--empleado",
         "1", "--llegar-tarde", "90"},
        {"reprocesar", ruta, "--desde", "2024-02-26"},
        {"reprocesar", ruta, "--desde", "2024-02-26", "--hasta", "2024-03-01", "--tipo", "todo"},
        {"reprocesar", ruta, "--desde", "2024-02-26", "--hasta", "2024-03-01", "--dia", "8"},
        {"asistencia-del-dia", ruta, "--ahora", "2024-02-26"},
        {"asistencia-del-dia"},
    };
    for (const QStringList& m : malas) {
        const ResultadoDeOrden r = corre(m);
        EXPECT_EQ(r.codigo, 2) << m.join(u' ').toStdString();
        EXPECT_TRUE(r.errores.contains(QStringLiteral("Uso: chelvo-admin"))) << m.join(u' ').toStdString();
    }
    // An unknown incidence key is a runtime error with code 1 and two lines of text.
    const ResultadoDeOrden desconocida = corre({"aplicar-incidencia", ruta, "--incidencia", "77", "--del",
                                                "2024-02-26", "--al", "2024-02-26", "--empleado", "1"});
    EXPECT_EQ(desconocida.codigo, 1);
    EXPECT_EQ(desconocida.errores, QStringLiteral("La clave de la Incidencia 77 no ha sido registrada\n"
                                                  "Esta clave no ha sido registrada\n"));

    // Applying needs Guardar; removing, Suprimir.
    usuario(QStringLiteral("SINGUARDAR"), 6, u'D', 0);
    const ResultadoDeOrden sin = corre({"aplicar-incidencia", ruta, "--incidencia", "5", "--del", "2024-02-26", "--al",
                                        "2024-02-26", "--empleado", "1", "--usuario", "singuardar"});
    EXPECT_EQ(sin.codigo, 1);
    EXPECT_EQ(sin.errores, QStringLiteral("Usted no tiene derechos para esta opción\n"));
    const ResultadoDeOrden quita = corre({"aplicar-incidencia", ruta, "--incidencia", "5", "--del", "2024-02-26",
                                          "--al", "2024-02-26", "--empleado", "1", "--suprimir", "--usuario",
                                          "singuardar"});
    EXPECT_EQ(quita.codigo, 0) << quita.errores.toStdString() << quita.salida.toStdString();

    // Another user than SYSDBA only regenerates, and only his department.
    usuario(QStringLiteral("DEPTO"), 54, u'F', 2);
    // Asking for a specific --tipo is refused for this user. Plain reprocessing then covers only
    // employee 2, the one in department 2, and naming employee 1 is refused.
    const ResultadoDeOrden tipo = corre({"reprocesar", ruta, "--desde", "2024-02-26", "--hasta", "2024-03-01",
                                         "--tipo", "retardos", "--usuario", "depto"});
    EXPECT_EQ(tipo.codigo, 1);
    EXPECT_EQ(tipo.errores, QStringLiteral("Usted no tiene derechos para esta opción\n"));
    const ResultadoDeOrden suyo =
        corre({"reprocesar", ruta, "--desde", "2024-02-26", "--hasta", "2024-03-01", "--usuario", "depto"});
    ASSERT_EQ(suyo.codigo, 0) << suyo.errores.toStdString();
    EXPECT_EQ(lineas(suyo.salida), (QStringList{QStringLiteral("Empleado 2: 0 registros, 5 días generados"),
                                                QStringLiteral("Fin")}));
    const ResultadoDeOrden ajeno = corre({"reprocesar", ruta, "--desde", "2024-02-26", "--hasta", "2024-03-01",
                                          "--empleado", "1", "--usuario", "depto"});
    EXPECT_EQ(ajeno.codigo, 1);
    EXPECT_EQ(ajeno.errores, QStringLiteral("¡Usted no tiene acceso a los datos de este empleado!\n"));
}

TEST_F(ProcesosOrden, ReprocesarATodosEnOrdenDeClave)
{
    {
        Conexion c = abre();
        // One punch for employee 2 at 08:30 on Monday, with the schedule entry moved to 09:00, so
        // arriving 30 minutes early gives RetardoEntrada -30.
        checa(c, 2, instante(kLunes, QTime(8, 30)));
        ejecuta(c, QStringLiteral("Update CalendarioDetalle Set Entrada = '09:00:00' Where ClaveCalendario = 1"));
    }
    // Without filters, employees are reprocessed in key order. Each line gives the punch count and
    // five generated days, and Fin closes the output.
    const ResultadoDeOrden r = corre({"reprocesar", ruta, "--desde", "2024-02-26", "--hasta", "2024-03-01"});
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    EXPECT_EQ(lineas(r.salida), (QStringList{QStringLiteral("Empleado 1: 0 registros, 5 días generados"),
                                             QStringLiteral("Empleado 2: 1 registros, 5 días generados"),
                                             QStringLiteral("Empleado 3: 0 registros, 5 días generados"),
                                             QStringLiteral("Fin")}));
    Conexion c = abre();
    EXPECT_EQ(dia(c, 2, kLunes)["RetardoEntrada"].toInt(), -30);

    // tiempo-extra reports records only, five for employee 3.
    const ResultadoDeOrden t = corre({"reprocesar", ruta, "--desde", "2024-02-26", "--hasta", "2024-03-01",
                                      "--empleado", "3", "--tipo", "tiempo-extra"});
    EXPECT_EQ(lineas(t.salida), (QStringList{QStringLiteral("Empleado 3: 5 registros"), QStringLiteral("Fin")}));
    // Reversed dates here are a runtime error with code 1, not a usage error.
    const ResultadoDeOrden fechas = corre({"reprocesar", ruta, "--desde", "2024-03-01", "--hasta", "2024-02-26"});
    EXPECT_EQ(fechas.codigo, 1);
    EXPECT_EQ(fechas.errores, QStringLiteral("Verifique en el rango de fechas\n"));
}

TEST_F(ProcesosOrden, ReprocesarLaListaDeLaVentana)
{
    {
        Conexion c = abre();
        // Employee 3's first day gets NumDia 7, making it the only shifted day, and employee 1 is
        // renamed so the name filters can tell it apart.
        ejecuta(c, QStringLiteral("Update Asistencia Set NumDia = 7 Where ClaveEmpleado = 3 And NumDia = 1"));
        ejecuta(c, QStringLiteral("Update Empleados Set Nombre = 'Beto' Where ClaveEmpleado = 1"));
    }
    // Keeps the "Empleado N" prefix of each result line and ignores the other lines.
    auto empleados = [](const ResultadoDeOrden& r) {
        QStringList l;
        for (const QString& x : lineas(r.salida))
            if (x.startsWith(QStringLiteral("Empleado ")))
                l << x.section(u':', 0, 0);
        return l;
    };
    // Name filters ignore case: "be" finds only the renamed employee, and "ANA" limited to keys
    // 1-2 finds employee 2.
    const struct {
        QStringList opciones;
        QStringList empleados;
    } casos[] = {
        {{"--claves", "2-3"}, {"Empleado 2", "Empleado 3"}},
        {{"--nombre", "be"}, {"Empleado 1"}},
        {{"--nombre", "ANA", "--claves", "1-2"}, {"Empleado 2"}},
        {{"--desplazados"}, {"Empleado 3"}},
    };
    for (const auto& c : casos) {
        const ResultadoDeOrden r = corre(QStringList{"reprocesar", ruta, "--desde", "2024-02-26", "--hasta",
                                                     "2024-03-01", "--tipo", "retardos"}
                                         + c.opciones);
        ASSERT_EQ(r.codigo, 0) << c.opciones.join(u' ').toStdString() << r.errores.toStdString();
        EXPECT_EQ(empleados(r), c.empleados) << c.opciones.join(u' ').toStdString();
    }
    // A range starting at 0, a reversed range, and --empleado combined with --nombre are usage
    // errors.
    for (const QStringList& m : {QStringList{"--claves", "0-2"}, QStringList{"--claves", "3-2"},
                                 QStringList{"--empleado", "1", "--nombre", "ana"}}) {
        const ResultadoDeOrden r =
            corre(QStringList{"reprocesar", ruta, "--desde", "2024-02-26", "--hasta", "2024-03-01"} + m);
        EXPECT_EQ(r.codigo, 2) << m.join(u' ').toStdString();
    }
    // Shifted days are a SYSDBA list.
    usuario(QStringLiteral("OTRO"), 54, u'F', 0);
    const ResultadoDeOrden otro = corre({"reprocesar", ruta, "--desde", "2024-02-26", "--hasta", "2024-03-01",
                                         "--desplazados", "--usuario", "otro"});
    EXPECT_EQ(otro.codigo, 1);
    EXPECT_EQ(otro.errores, QStringLiteral("Usted no tiene derechos para esta opción\n"));
}

TEST_F(ProcesosOrden, AsistenciaDelDiaConOtraHora)
{
    {
        Conexion c = abre();
        // All attendance is replaced by two days on 2024-01-08 that differ only in the sixth
        // argument. The lists below show employee 2 counted as arrived and employee 1 not.
        ejecuta(c, QStringLiteral("Delete From Asistencia"));
        diaDePrueba(c, 1, 1, 8, 1, false, false, 0);
        diaDePrueba(c, 2, 2, 8, 1, true, false, 0);
    }
    // At 09:05 the absent employee counts as no longer arriving, and at 08:59 no one does, so the
    // cut-off lies between those times.
    const ResultadoDeOrden r = corre({"asistencia-del-dia", ruta, "--ahora", "2024-01-08 09:05:00"});
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    EXPECT_EQ(r.salida, QStringLiteral("Por asistir: 2\nYa llegaron: 1\nNo han llegado: 1\nYa no llegaron: 1\n"));
    const ResultadoDeOrden antes = corre({"asistencia-del-dia", ruta, "--ahora", "2024-01-08 08:59:00"});
    EXPECT_TRUE(antes.salida.endsWith(QStringLiteral("Ya no llegaron: 0\n")));

    // The lists of the board, by key.
    const ResultadoDeOrden ya =
        corre({"asistencia-del-dia", ruta, "--ahora", "2024-01-08 09:05:00", "--lista", "ya-llegaron"});
    ASSERT_EQ(ya.codigo, 0) << ya.errores.toStdString();
    // Lists follow the four count lines; each row is the key, the name and the scheduled time,
    // separated by tabs, with three empty columns after them.
    EXPECT_EQ(lineas(ya.salida).mid(4), QStringList{QStringLiteral("2\tAna López Ruiz\t08:00\t\t\t")});
    const ResultadoDeOrden no =
        corre({"asistencia-del-dia", ruta, "--ahora", "2024-01-08 09:05:00", "--lista", "ya-no-llegaron"});
    EXPECT_EQ(lineas(no.salida).mid(4), QStringList{QStringLiteral("1\tAna López Ruiz\t08:00\t\t\t")});
    // Before the cut-off the list is empty, leaving only the four count lines.
    EXPECT_EQ(lineas(corre({"asistencia-del-dia", ruta, "--ahora", "2024-01-08 08:59:00", "--lista",
                            "ya-no-llegaron"})
                         .salida)
                  .size(),
              4);
    EXPECT_EQ(corre({"asistencia-del-dia", ruta, "--lista", "todos"}).codigo, 2);
}

TEST_F(ProcesosOrden, RegistroManualComoLaVentana)
{
    {
        Conexion c = abre();
        // Turns the log on so the runs below leave Bitacora rows.
        ejecuta(c, QStringLiteral("Update Empresa Set Bitacora = 1"));
    }
    // Reads an employee's punches in time order as "day HH:mm:ss origin terminal".
    auto checadas = [this](int empleado) {
        Conexion c = abre();
        std::vector<QString> r;
        for (const Fila& f : filas(c, QStringLiteral("Select Fecha, Origen, Estacion From Checadas "
                                                     "Where ClaveEmpleado = :E Order By Fecha"),
                                   {{"E", empleado}}))
            r.push_back(f[0].toDateTime().toString(QStringLiteral("dd HH:mm:ss")) + u' ' + f[1].toString() + u' '
                        + f[2].toString());
        return r;
    };

    // A typed 07:58 goes in at 07:58:01, manual, from terminal -1000.
    const ResultadoDeOrden uno =
        corre({"registro-manual", ruta, "--fecha", "2024-03-01", "--empleado", "1", "--hora", "07:58"});
    ASSERT_EQ(uno.codigo, 0) << uno.errores.toStdString();
    // The result line gives the date as dd/MM/yyyy, the time with its added second, and the punch
    // type.
    EXPECT_EQ(lineas(uno.salida), QStringList{QStringLiteral("Empleado 1 01/03/2024 07:58:01: Entrada")});
    EXPECT_EQ(checadas(1), std::vector<QString>{QStringLiteral("01 07:58:01 1 -1000")});

    // The day generated from the schedule: entry, lunch, exit plus one second.
    const ResultadoDeOrden generado =
        corre({"registro-manual", ruta, "--fecha", "2024-03-01", "--empleado", "2", "--generar"});
    ASSERT_EQ(generado.codigo, 0) << generado.errores.toStdString();
    // Four punches, one for each scheduled time, and the last one a second after the exit time.
    EXPECT_EQ(lineas(generado.salida).size(), 4);
    EXPECT_EQ(checadas(2), (std::vector<QString>{QStringLiteral("01 08:00:00 1 -1000"),
                                                 QStringLiteral("01 13:00:00 1 -1000"),
                                                 QStringLiteral("01 14:00:00 1 -1000"),
                                                 QStringLiteral("01 17:00:01 1 -1000")}));
    {
        Conexion c = abre();
        const Fila f = dia(c, 2, kViernes);
        // All four status columns of the generated day are set to S.
        for (const char* s : {"StatusEntrada", "StatusEntradaComida", "StatusSalidaComida", "StatusSalida"})
            EXPECT_EQ(f[QString::fromLatin1(s)].toString(), QStringLiteral("S")) << s;
    }
    // A date before the employee's days has nothing to generate from.
    const ResultadoDeOrden sinDias =
        corre({"registro-manual", ruta, "--fecha", "2024-02-19", "--empleado", "3", "--generar"});
    EXPECT_EQ(sinDias.codigo, 1);
    EXPECT_EQ(lineas(sinDias.salida),
              QStringList{QStringLiteral("No se ha generado el calendario del empleado 3 del día 19/02/2024")});
    // Nothing is stored for the refused date.
    EXPECT_TRUE(checadas(3).empty());

    // The block: keys 2 to 3 at 09:10, then "Fin del proceso".
    const ResultadoDeOrden bloque = corre(
        {"registro-manual", ruta, "--fecha", "2024-02-29", "--grupo", "--claves", "2-3", "--hora", "09:10"});
    ASSERT_EQ(bloque.codigo, 0) << bloque.errores.toStdString();
    // Two employee lines plus the closing line.
    EXPECT_EQ(lineas(bloque.salida).size(), 3);
    EXPECT_EQ(lineas(bloque.salida).value(2), QStringLiteral("Fin del proceso"));
    // Employee 3 gets the block punch at 09:10:01, while employee 1, outside the range, keeps only
    // its earlier punch.
    EXPECT_EQ(checadas(3), std::vector<QString>{QStringLiteral("29 09:10:01 1 -1000")});
    EXPECT_EQ(checadas(1).size(), 1u);

    // The schedule shift: 90 minutes earlier, lunch too.
    const ResultadoDeOrden recorre =
        corre({"registro-manual", ruta, "--fecha", "2024-03-01", "--empleado", "3", "--recorrer", "-1:30"});
    ASSERT_EQ(recorre.codigo, 0) << recorre.errores.toStdString();
    EXPECT_EQ(recorre.salida, QStringLiteral("Horario Modificado\n"));
    Conexion c = abre();
    const Fila f = dia(c, 3, kViernes);
    EXPECT_EQ(f["Entrada"].toDateTime(), instante(kViernes, QTime(6, 30)));
    EXPECT_EQ(f["EntradaComida"].toDateTime(), instante(kViernes, QTime(11, 30)));
    EXPECT_EQ(f["SalidaComida"].toDateTime(), instante(kViernes, QTime(12, 30)));
    EXPECT_EQ(f["Salida"].toDateTime(), instante(kViernes, QTime(15, 30)));
    // Single-employee runs and block runs log under different references; each of these two
    // references appears exactly once.
    EXPECT_EQ(cuenta(c, QStringLiteral("Select Count(*) From Bitacora Where Referencia = "
                                       "'Registro Manual de Asistencia. Empleado: 1'")),
              1);
    EXPECT_EQ(cuenta(c, QStringLiteral("Select Count(*) From Bitacora Where Referencia = "
                                       "'Registro Manual de Asistencia. Empleado:Varios'")),
              1);

    // The comments button: the block's comment, then one cleared.
    ASSERT_EQ(corre({"registro-manual", ruta, "--fecha", "2024-03-01", "--grupo", "--claves", "2-3", "--comentario",
                     "Llegó con permiso"})
                  .codigo,
              0);
    // An empty --comentario still saves, clearing employee 2's text, while employee 3 keeps the
    // block's comment; LoginAplico records SYSDBA for both.
    const ResultadoDeOrden borra =
        corre({"registro-manual", ruta, "--fecha", "2024-03-01", "--empleado", "2", "--comentario", ""});
    ASSERT_EQ(borra.codigo, 0) << borra.errores.toStdString();
    EXPECT_EQ(borra.salida, QStringLiteral("Empleado 2: comentario guardado\n"));
    EXPECT_EQ(foto(c, QStringLiteral("Select ClaveEmpleado, Fecha, LoginAplico, Comentario From Comentarios "
                                     "Order By ClaveEmpleado")),
              (std::vector<std::string>{"CLAVEEMPLEADO=2 FECHA=2024-03-01 00:00:00.000 LOGINAPLICO=SYSDBA COMENTARIO= ",
                                        "CLAVEEMPLEADO=3 FECHA=2024-03-01 00:00:00.000 LOGINAPLICO=SYSDBA "
                                        "COMENTARIO=Llegó con permiso "}));
}

TEST_F(ProcesosOrden, RegistroManualUsoYDerechos)
{
    // Usage errors: no date, no employee or group, no action, --hora with --generar, hour 25,
    // --recorrer on a group, a 9:00 shift, minute 61, --claves with --empleado, and --hora with
    // --comentario.
    const QStringList malas[] = {
        {"registro-manual", ruta, "--empleado", "1", "--hora", "08:00"},
        {"registro-manual", ruta, "--fecha", "2024-03-01", "--hora", "08:00"},
        {"registro-manual", ruta, "--fecha", "2024-03-01", "--empleado", "1"},
        {"registro-manual", ruta, "--fecha", "2024-03-01", "--empleado", "1", "--hora", "08:00", "--generar"},
        {"registro-manual", ruta, "--fecha", "2024-03-01", "--empleado", "1", "--hora", "25:00"},
        {"registro-manual", ruta, "--fecha", "2024-03-01", "--grupo", "--recorrer", "1:00"},
        {"registro-manual", ruta, "--fecha", "2024-03-01", "--empleado", "1", "--recorrer", "9:00"},
        {"registro-manual", ruta, "--fecha", "2024-03-01", "--empleado", "1", "--recorrer", "1:61"},
        {"registro-manual", ruta, "--fecha", "2024-03-01", "--empleado", "1", "--claves", "1-2", "--generar"},
        {"registro-manual", ruta, "--fecha", "2024-03-01", "--empleado", "1", "--hora", "08:00", "--comentario", "x"},
    };
    for (const QStringList& m : malas) {
        const ResultadoDeOrden r = corre(m);
        EXPECT_EQ(r.codigo, 2) << m.join(u' ').toStdString();
        EXPECT_TRUE(r.errores.contains(QStringLiteral("Uso: chelvo-admin registro-manual"))) << m.join(u' ').toStdString();
    }
    // An unknown employee is a runtime error with code 1.
    const ResultadoDeOrden nadie =
        corre({"registro-manual", ruta, "--fecha", "2024-03-01", "--empleado", "77", "--hora", "08:00"});
    EXPECT_EQ(nadie.codigo, 1);
    EXPECT_EQ(nadie.errores, QStringLiteral("La clave de Empleado 77 no ha sido registrada\n"));

    // Registering needs Guardar; a department user reaches only his own.
    usuario(QStringLiteral("SINGUARDAR"), 5, u'D', 0);
    const ResultadoDeOrden sin = corre({"registro-manual", ruta, "--fecha", "2024-03-01", "--empleado", "1", "--hora",
                                        "08:00", "--usuario", "singuardar"});
    EXPECT_EQ(sin.codigo, 1);
    EXPECT_EQ(sin.errores, QStringLiteral("Usted no tiene derechos para esta opción\n"));
    // The department-2 user is refused employee 1. The block without --claves reaches only
    // employee 2, giving one line plus the closing line and a single stored punch.
    usuario(QStringLiteral("DEPTO"), 5, u'F', 2);
    const ResultadoDeOrden ajeno = corre({"registro-manual", ruta, "--fecha", "2024-03-01", "--empleado", "1",
                                          "--hora", "08:00", "--usuario", "depto"});
    EXPECT_EQ(ajeno.codigo, 1);
    EXPECT_EQ(ajeno.errores, QStringLiteral("¡Usted no tiene acceso a los datos de este empleado!\n"));
    const ResultadoDeOrden bloque = corre({"registro-manual", ruta, "--fecha", "2024-03-01", "--grupo", "--hora",
                                           "08:00", "--usuario", "depto"});
    ASSERT_EQ(bloque.codigo, 0) << bloque.errores.toStdString();
    EXPECT_TRUE(lineas(bloque.salida).value(0).startsWith(QStringLiteral("Empleado 2 ")));
    EXPECT_EQ(lineas(bloque.salida).size(), 2);
    Conexion c = abre();
    EXPECT_EQ(cuenta(c, QStringLiteral("Select Count(*) From Checadas")), 1);
}

} // namespace
