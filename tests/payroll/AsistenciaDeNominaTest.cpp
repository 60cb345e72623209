// The attendance days of a pay period read for payroll, and the files the
// command line writes from them.

#include "admin/Ordenes.h"
#include "payroll/MovimientosContPAQ.h"
#include "support/BaseDePrueba.h"
#include "ui/Sesion.h"
#include "Dias.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace fixtura;

namespace {

// Monday 4 March 2024, the first day of the pay period; domingo ends it six days later.
const QDate kLunes(2024, 3, 4);

// An instant at h:m on day d, through the fixture's instante.
QDateTime en(const QDate& d, int h, int m = 0)
{
    return instante(d, QTime(h, m));
}

class AsistenciaDeNomina : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        maestro(cx, 1);
        ejecuta(cx, QStringLiteral("Insert Into Departamentos (ClaveDepartamento, DescripcionDepartamento) Values (2, 'Ventas')"));
        // Employee 10 is in department 2 with reference A-10, employee 20 in department 3, and
        // employee 30 has status 2.
        empleado(cx, {.clave = 10, .departamento = 2, .nombre = QStringLiteral("Ana")});
        ejecuta(cx, QStringLiteral("Update Empleados Set Referencia = 'A-10' Where ClaveEmpleado = 10"));
        empleado(cx, {.clave = 20, .departamento = 3, .nombre = QStringLiteral("Beto"), .paterno = QStringLiteral("Díaz")});
        empleado(cx, {.clave = 30, .status = 2, .nombre = QStringLiteral("Baja")});
        // A vacation day at 00:00 on the first day of the period.
        nomina::dia(cx, {.empleado = 10, .entrada = en(kLunes, 0), .tipo = 3, .statusEntrada = "N", .statusSalida = "N"});
        nomina::dia(cx, {.empleado = 10, .entrada = en(kLunes.addDays(1), 8), .statusEntrada = "N", .statusSalida = "N"});
        // Wednesday's day carries 95 minutes both as extra and as late.
        nomina::dia(cx, {.empleado = 10, .entrada = en(kLunes.addDays(2), 8), .extra = 95, .retardo = 95});
        nomina::dia(cx, {.empleado = 20, .entrada = en(kLunes.addDays(1), 8), .statusEntrada = "N", .statusSalida = "N"});
        nomina::dia(cx, {.empleado = 30, .entrada = en(kLunes.addDays(1), 8), .statusEntrada = "N", .statusSalida = "N"});
        // The day after the period, at 00:00.
        nomina::dia(cx, {.empleado = 10, .entrada = en(kLunes.addDays(7), 0), .tipo = 3});
        nomina::incidencia(cx, 15, QStringLiteral("Faltas injustificadas"), QStringLiteral("FINJ"));
    }
    // The last day of the Monday–Sunday period.
    const QDate domingo = kLunes.addDays(6);
};

} // namespace

TEST_F(AsistenciaDeNomina, elPeriodoIncluyeLaMedianocheDelPrimerDiaYNoLaDelSiguiente)
{
    // Seen from Wednesday, past days with "N" statuses read as Falta, and the vacation day reads
    // as "?". Employee 30 and the next Monday's midnight row are left out.
    const auto dias = TraeAsistenciaDeNomina(cx, {}, kLunes, domingo, kLunes.addDays(2));
    std::vector<std::pair<int, QString>> v;
    for (const FilaDeAsistencia& d : dias)
        v.emplace_back(d.ClaveEmpleado, d.Dia.toString(Qt::ISODate) + u' ' + d.Estado);
    EXPECT_EQ(v, (std::vector<std::pair<int, QString>>{{10, "2024-03-04 ?"},
                                                      {10, "2024-03-05 Falta"},
                                                      {10, "2024-03-06 Asistencia"},
                                                      {20, "2024-03-05 Falta"}}));
    EXPECT_EQ(dias[0].Nombre, QStringLiteral("Ana López Ruiz"));
    EXPECT_EQ(dias[2].MinutosTrabajados, 480);
    EXPECT_EQ(dias[2].MinutosPorTrabajar, 480);

    // Today decides: the same days seen from Monday.
    const auto antes = TraeAsistenciaDeNomina(cx, {}, kLunes, domingo, kLunes.addDays(1));
    EXPECT_EQ(antes[1].Estado, kAunNoHaChecado);
    EXPECT_EQ(antes[2].Estado, kProximo);

    // Only the Monday vacation lies in the period; the next Monday's one does not.
    const auto vacaciones = VacacionesDelPeriodo(cx, {}, kLunes, domingo, kLunes);
    ASSERT_EQ(vacaciones.size(), 1u);
    EXPECT_EQ(vacaciones[0].Fecha, kLunes);
}

TEST_F(AsistenciaDeNomina, filtrosComoParametros)
{
    struct Caso {
        FiltrosDeEmpleados f;
        std::vector<int> empleados;
    };
    // Each case reads Tuesday alone. "beto d" finds Beto Díaz with different case, the quoted text
    // matches nothing, and a reversed key range applies no key filter.
    const Caso casos[] = {
        {{.ClaveDepartamento = 2}, {10}},
        {{.Nombre = QStringLiteral("beto d")}, {20}},
        {{.Nombre = QStringLiteral("x' or 1=1 --")}, {}},
        {{.ClaveEmpleadoINI = 15, .ClaveEmpleadoFIN = 40}, {20}},
        {{.ClaveEmpleadoINI = 40, .ClaveEmpleadoFIN = 15}, {10, 20}},  // a reversed range filters nothing
        {{.ClaveCalendario = 1}, {10, 20}},
        {{.TipoNomina = 2}, {}},
    };
    for (const Caso& c : casos) {
        std::vector<int> v;
        for (const FilaDeAsistencia& d : TraeAsistenciaDeNomina(cx, c.f, kLunes.addDays(1), kLunes.addDays(1), kLunes))
            v.push_back(d.ClaveEmpleado);
        EXPECT_EQ(v, c.empleados) << c.f.Nombre.toStdString();
    }
    // The list's order only takes columns of the list.
    EXPECT_NO_THROW(sentenciaDeSeleccion({}, QStringLiteral("ApellidoPaterno desc, ClaveEmpleado")));
    EXPECT_TRUE(sentenciaDeSeleccion({}, QStringLiteral("2 Desc, 1")).endsWith(QStringLiteral("Order By Nombre Desc, ClaveEmpleado")));
    EXPECT_THROW(sentenciaDeSeleccion({}, QStringLiteral("15")), ErrorBD);
    EXPECT_THROW(sentenciaDeSeleccion({}, QStringLiteral("1; Delete From Empleados")), ErrorBD);
    EXPECT_THROW(sentenciaDeSeleccion({}, QStringLiteral("Nombre Collate X")), ErrorBD);
    const CondicionDeFiltros c = condicionDeFiltros({.ClaveDepartamento = 2});
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    Consulta q(tr, sentenciaDeSeleccion(c, QStringLiteral("Nombre")));
    // The filter's parameters are bound with aplica before the rows are read.
    c.aplica(q);
    const auto filas = q.filas();
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0]["DescripcionDepartamento"].toString(), QStringLiteral("Ventas"));
}

TEST_F(AsistenciaDeNomina, laOrdenEscribeLosArchivos)
{
    QTemporaryDir dir;
    const QString salida = dir.filePath(QStringLiteral("mov.txt"));
    // Runs the "nomina contpaqi" command on the test company with the given options, capturing
    // stdout and stderr. It returns the exit code and copies stderr out if asked.
    auto corre = [&](QStringList args, QString* error = nullptr) {
        QString o, e;
        QTextStream out(&o), err(&e);
        const int r = ejecutaOrden(QStringList{QStringLiteral("nomina"), QStringLiteral("contpaqi"), ruta} + args, out, err);
        if (error)
            *error = e;
        return r;
    };
    ASSERT_EQ(corre({"--desde", "2024-03-04", "--hasta", "2024-03-10", "--salida", salida, "--hoy", "2024-03-06",
                     "--fracciones-decimales"}),
              0);
    QFile f(salida);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    AjustesContPAQ a;
    a.FraccionesDecimales = true;
    // The written file matches the bytes built directly from the same period, today and settings.
    EXPECT_EQ(bytes, ArchivoDeMovimientos(MovimientosDelPeriodo(cx, {}, kLunes, domingo, kLunes.addDays(2), a), a));
    EXPECT_TRUE(bytes.contains("Faltas injustificadas                        1.00 05/03/2024      2024"));
    // With decimal fractions, the 95 minutes of the 6th show as 1.58, that is 95/60 hours to two
    // decimals.
    EXPECT_TRUE(bytes.contains("           1.58 06/03/2024"));
    EXPECT_TRUE(bytes.startsWith("E       A-10   "));

    QString error;
    // An empty period exits with 1 and the no-records message; an invalid --redondeo value exits
    // with 2.
    EXPECT_EQ(corre({"--desde", "2024-04-01", "--hasta", "2024-04-07", "--salida", salida}, &error), 1);
    EXPECT_EQ(error.trimmed(), kNoHayRegistros);
    EXPECT_EQ(corre({"--desde", "2024-03-04", "--hasta", "2024-03-10", "--salida", salida, "--redondeo", "x"}), 2);
    // A login that is no user of the program gets no file.
    EXPECT_EQ(corre({"--desde", "2024-03-04", "--hasta", "2024-03-10", "--salida", dir.filePath("otro.txt"), "--usuario",
                     "NADIE"},
                    &error),
              1);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("otro.txt")));

    // --vacaciones writes the vacation file, and --sin-referencia puts key 10 instead of A-10.
    // Lines end in CRLF.
    ASSERT_EQ(corre({"--desde", "2024-03-04", "--hasta", "2024-03-10", "--salida", salida, "--vacaciones",
                     "--sin-referencia"}),
              0);
    QFile v(salida);
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    EXPECT_EQ(v.readAll(), QByteArray("E10     \r\nV2024|1|0.00|04/03/2024|04/03/2024||04/03/2024\r\n"));
}
