// Several terminals punching at the same moment, each on its own attachment
// and each punch in its own transaction, as a plant entrance with four
// clocks sees at 08:00: embedded and over the private TCP server.

#include "engine/Fixtura.h"
#include "support/BaseDePrueba.h"
#include "support/ImprimeQt.h"
#include "support/ServidorPrueba.h"

#include <gtest/gtest.h>

#include <QFile>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace fixtura;

namespace {

const QDate kDia(2025, 3, 4);  // a Tuesday
constexpr int kEmpleados = 4;
constexpr int kTerminales = 4;

QDateTime a(int h, int m, int s = 0) { return instante(kDia, QTime(h, m, s)); }

// Each employee's punches of the day, in time order: the same instant from
// every terminal, and nearly the same instants a few seconds apart.
const std::vector<QDateTime>& checadasDelDia()
{
    static const std::vector<QDateTime> c = {a(8, 0), a(8, 0, 2), a(13, 0), a(14, 0), a(17, 0, 1), a(17, 0, 4)};
    return c;
}

// Employees on a Monday-to-Friday 08:00 schedule with their days generated.
void preparaEmpresa(const Conexion& cx)
{
    calendario(cx, 1);
    for (int e = 1; e <= kEmpleados; ++e) {
        empleado(cx, {.clave = e, .calendario = 1, .puntero = QDate(2025, 3, 3), .numDia = 1});
        initDia(cx, e, 20);
    }
}

// One punch through the entry a terminal uses: the terminal service's
// procedure for odd terminals, the engine's own entry for even ones.
void registra(const Conexion& cx, int terminal, int empleado, const QDateTime& hora)
{
    Transaccion tr(cx);
    if (terminal % 2) {
        Consulta q(tr, QStringLiteral("Execute Procedure P_R_ASISTENCIA(:E, :H, 0, 1, 0, 'SERIE', 'Modelo', "
                                      "'127.0.0.1', :T, 0, 0, 0)"));
        q.param(QStringLiteral("E"), empleado).param(QStringLiteral("H"), hora).param(QStringLiteral("T"), terminal);
        q.ejecuta();
    } else {
        Consulta q(tr, QStringLiteral("Select MENSAJE From P_REGISTRA_ASISTENCIA(:E, :H, :H, :H, 1, :T, 0)"));
        q.param(QStringLiteral("E"), empleado).param(QStringLiteral("H"), hora).param(QStringLiteral("T"), terminal);
        q.primera();
    }
    tr.commit();
}

struct Resultado {
    std::atomic<int> registradas{0};
    std::mutex mutex;
    std::vector<std::string> errores;
};

// Every terminal registers every punch of every employee, all starting
// together.
void cuatroTerminales(const std::function<Conexion()>& abre, Resultado& r)
{
    std::mutex m;
    std::condition_variable cv;
    int listos = 0;
    std::vector<std::thread> hilos;
    for (int t = 1; t <= kTerminales; ++t) {
        hilos.emplace_back([&, t] {
            Conexion cx;
            try {
                cx = abre();
            } catch (const ErrorBD& e) {
                std::lock_guard<std::mutex> g(r.mutex);
                r.errores.push_back(e.mensaje().toStdString());
            }
            {
                std::unique_lock<std::mutex> g(m);
                ++listos;
                cv.notify_all();
                cv.wait(g, [&] { return listos == kTerminales; });
            }
            if (!cx.activa())
                return;
            for (const QDateTime& hora : checadasDelDia())
                for (int e = 1; e <= kEmpleados; ++e) {
                    try {
                        registra(cx, t, e, hora);
                        ++r.registradas;
                    } catch (const ErrorBD& error) {
                        std::lock_guard<std::mutex> g(r.mutex);
                        r.errores.push_back(error.mensaje().toStdString());
                    }
                }
        });
    }
    for (std::thread& h : hilos)
        h.join();
}

// The day's rows and punches without the numbers a different arrival order
// gives them.
std::vector<std::string> elDia(const Conexion& cx, int empleado)
{
    std::vector<std::string> r =
        foto(cx,
             QStringLiteral("Select * From Asistencia Where ClaveEmpleado = %1 And Entrada >= '2025-03-04' "
                            "And Entrada < '2025-03-05'")
                 .arg(empleado),
             {QStringLiteral("NumAsistencia")});
    for (const std::string& l :
         foto(cx, QStringLiteral("Select ClaveEmpleado, Fecha, TipoChecada, Origen From Checadas "
                                 "Where ClaveEmpleado = %1 Order By Fecha")
                      .arg(empleado)))
        r.push_back(l);
    return r;
}

void compruebaUnaVezCadaUna(const Conexion& cx, const Conexion& referencia, Resultado& r)
{
    EXPECT_TRUE(r.errores.empty()) << r.errores.size() << " errores; el primero: "
                                   << (r.errores.empty() ? std::string() : r.errores.front());
    EXPECT_EQ(r.registradas.load(), kTerminales * kEmpleados * static_cast<int>(checadasDelDia().size()));
    const int distintas = static_cast<int>(checadasDelDia().size());
    for (int e = 1; e <= kEmpleados; ++e) {
        SCOPED_TRACE(e);
        // Every instant stored once, in both tables.
        EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Checadas Where ClaveEmpleado = :E"), {{"E", e}}),
                  distintas);
        EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(Distinct Fecha) From Checadas Where ClaveEmpleado = :E"),
                         {{"E", e}}),
                  distintas);
        EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) - Count(Distinct Fecha) From ASChecadas Where ID = :E"),
                         {{"E", e}}),
                  0);
        // The day is what the same punches give, each registered once in
        // time order: no slot taken back by a late twin.
        EXPECT_EQ(diferencias(elDia(referencia, e), elDia(cx, e)), "");
    }
}

class Concurrencia : public ::testing::Test {
protected:
    // A company with its employees, and a copy where the same punches were
    // registered once each, in time order, by one terminal.
    void SetUp() override
    {
        origen = basesDePrueba::copiaEmpresa(QStringLiteral("concurrencia"));
        {
            Conexion cx = Conexion::abre(basesDePrueba::embebida(origen, QStringLiteral("Administrador")));
            preparaEmpresa(cx);
        }
        const QString ref = basesDePrueba::carpeta() + QStringLiteral("/concurrencia-referencia.fdb");
        QFile::remove(ref);
        ASSERT_TRUE(QFile::copy(origen, ref));
        referencia = Conexion::abre(basesDePrueba::embebida(ref, QStringLiteral("Administrador")));
        for (const QDateTime& hora : checadasDelDia())
            for (int e = 1; e <= kEmpleados; ++e)
                registra(referencia, 2, e, hora);
    }

    QString origen;
    Conexion referencia;
};

TEST_F(Concurrencia, cadaChecadaUnaSolaVezEmbebido)
{
    const QString ruta = basesDePrueba::carpeta() + QStringLiteral("/concurrencia-embebida.fdb");
    QFile::remove(ruta);
    ASSERT_TRUE(QFile::copy(origen, ruta));
    Resultado r;
    cuatroTerminales([&] { return Conexion::abre(basesDePrueba::embebida(ruta, QStringLiteral("Administrador"))); }, r);
    const Conexion cx = Conexion::abre(basesDePrueba::embebida(ruta, QStringLiteral("Administrador")));
    compruebaUnaVezCadaUna(cx, referencia, r);
}

TEST_F(Concurrencia, cadaChecadaUnaSolaVezPorTCP)
{
    ServidorPrueba& s = ServidorPrueba::instancia();
    const QString ruta = s.carpetaDatos() + QStringLiteral("/concurrencia-tcp.fdb");
    QFile::remove(ruta);
    ASSERT_TRUE(QFile::copy(origen, ruta));
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    Resultado r;
    cuatroTerminales([&] { return Conexion::abre(s.parametros(ruta, QStringLiteral("SYSDBA"), {}, QStringLiteral("Administrador"))); },
                     r);
    const Conexion cx = Conexion::abre(s.parametros(ruta, QStringLiteral("SYSDBA"), {}, QStringLiteral("Administrador")));
    compruebaUnaVezCadaUna(cx, referencia, r);
}

} // namespace
