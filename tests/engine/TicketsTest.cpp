// Numbered tickets for the terminal service (PROCTICKETS).

#include "engine/Fixtura.h"
#include "support/BaseDePrueba.h"
#include "support/ImprimeQt.h"

#include <gtest/gtest.h>

using namespace fixtura;

namespace {

// Employee 7 has a reference, department and position, while employee 8 has only a name and key 55
// does not exist.
class Tickets : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        // fromUtf8 keeps the accented surname as written.
        for (const char* s : {
                 "Insert Into Departamentos (ClaveDepartamento, DescripcionDepartamento) Values (3, 'Pintura')",
                 "Insert Into Puestos (ClavePuesto, DescripcionPuesto) Values (4, 'Barnizador')",
                 "Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, Referencia, "
                 "  ClaveDepartamento, ClavePuesto) Values (7, 'Ana', 'López', 'Ruiz', 'R-7', 3, 4)",
                 "Insert Into Empleados (ClaveEmpleado, Nombre) Values (8, 'Luis')"})
            ejecuta(cx, QString::fromUtf8(s));
    }

    // Requests a ticket of type 2 authorised by 99, with checar 1 turning on the once-a-day check.
    // Given a transaction, the call runs inside it, so its ticket stays unseen by others until
    // commit; otherwise it runs on cx.
    std::vector<Fila> pide(int empleado, int checar, Transaccion* tr = nullptr)
    {
        const QString sql = QStringLiteral("Select * From PROCTICKETS(:E, 2, 99, :Checar)");
        if (tr) {
            Consulta q(*tr, sql);
            q.param(QStringLiteral("E"), empleado);
            q.param(QStringLiteral("Checar"), checar);
            return q.filas();
        }
        return filas(cx, sql, {{"E", empleado}, {"Checar", checar}});
    }

    // Counts the employee's stored tickets, whether or not the request returned a row.
    int emitidos(int empleado)
    {
        return cuenta(cx, QStringLiteral("Select Count(*) From Tickets Where ClaveEmpleado = :E"), {{"E", empleado}});
    }
};

TEST_F(Tickets, emiteElTicketConLosDatosDelEmpleado)
{
    // The first ticket in an empty table gets number 1.
    const std::vector<Fila> r = pide(7, 0);
    ASSERT_EQ(r.size(), 1u);
    const Fila& f = r.front();
    EXPECT_EQ(f[QStringLiteral("NUMTICKET")].toInt(), 1);
    EXPECT_EQ(f[QStringLiteral("CLAVEEMPLEADO")].toInt(), 7);
    EXPECT_EQ(f[QStringLiteral("REFERENCIA")].toString(), QStringLiteral("R-7"));
    EXPECT_EQ(f[QStringLiteral("NOMBRE")].toString(), QStringLiteral("Ana"));
    EXPECT_EQ(f[QStringLiteral("APELLIDOPATERNO")].toString(), QStringLiteral("López"));
    EXPECT_EQ(f[QStringLiteral("APELLIDOMATERNO")].toString(), QStringLiteral("Ruiz"));
    EXPECT_EQ(f[QStringLiteral("CLAVEDEPARTAMENTO")].toInt(), 3);
    EXPECT_EQ(f[QStringLiteral("DESCRIPCIONDEPARTAMENTO")].toString(), QStringLiteral("Pintura"));
    EXPECT_EQ(f[QStringLiteral("CLAVEPUESTO")].toInt(), 4);
    EXPECT_EQ(f[QStringLiteral("DESCRIPCIONPUESTO")].toString(), QStringLiteral("Barnizador"));
    EXPECT_EQ(f[QStringLiteral("CLAVETIPOTICKET")].toInt(), 2);
    EXPECT_EQ(f[QStringLiteral("DESCRIPCIONTIPOTICKET")].toString(), QStringLiteral("Cortesía"));

    // The stored row has status 0, type 2, authoriser 99, employee 7 and the same instant the
    // request returned.
    const Fila t = una(cx, QStringLiteral("Select NumTicket, Status, ClaveTipoTicket, Autorizo, ClaveEmpleado, "
                                          "FechaEmisionTicket From Tickets"));
    EXPECT_EQ(t[0].toInt(), 1);
    EXPECT_EQ(t[1].toInt(), 0);
    EXPECT_EQ(t[2].toInt(), 2);
    EXPECT_EQ(t[3].toInt(), 99);
    EXPECT_EQ(t[4].toInt(), 7);
    EXPECT_EQ(t[5].toDateTime(), f[QStringLiteral("FECHAYHORA")].toDateTime());

    // Without the daily check every request is a new ticket.
    EXPECT_EQ(pide(7, 0).front()[QStringLiteral("NUMTICKET")].toInt(), 2);
    EXPECT_EQ(pide(8, 0).front()[QStringLiteral("NUMTICKET")].toInt(), 3);
}

TEST_F(Tickets, conLaRevisionDiariaElSegundoDelDiaNoSeEmite)
{
    // The first request of the day with the check on gets a number.
    EXPECT_EQ(pide(7, 1).front()[QStringLiteral("NUMTICKET")].toInt(), 1);
    // A second one on the same day returns one row with every number 0 and every text empty, only
    // the timestamp filled, and stores nothing.
    const std::vector<Fila> r = pide(7, 1);
    ASSERT_EQ(r.size(), 1u);
    const Fila& cero = r.front();
    for (const char* c : {"NUMTICKET", "CLAVEEMPLEADO", "CLAVEDEPARTAMENTO", "CLAVEPUESTO", "CLAVETIPOTICKET"})
        EXPECT_EQ(cero[QString::fromLatin1(c)].toInt(), 0) << c;
    for (const char* c : {"REFERENCIA", "NOMBRE", "APELLIDOPATERNO", "APELLIDOMATERNO", "DESCRIPCIONDEPARTAMENTO",
                          "DESCRIPCIONPUESTO", "DESCRIPCIONTIPOTICKET"})
        EXPECT_EQ(cero[QString::fromLatin1(c)].toString(), QString()) << c;
    EXPECT_FALSE(cero[QStringLiteral("FECHAYHORA")].isNull());
    EXPECT_EQ(emitidos(7), 1);

    // Yesterday's ticket does not count; another employee is not held back.
    ejecuta(cx, QStringLiteral("Update Tickets Set FechaEmisionTicket = Current_TimeStamp - 1"));
    // Once the stored ticket is a day old, employee 7 gets 2 and employee 8 gets 3.
    EXPECT_EQ(pide(7, 1).front()[QStringLiteral("NUMTICKET")].toInt(), 2);
    EXPECT_EQ(pide(8, 1).front()[QStringLiteral("NUMTICKET")].toInt(), 3);
}

TEST_F(Tickets, unEmpleadoDesconocidoNoRecibeFilaPeroElTicketQueda)
{
    // An unknown employee gets no row, yet a ticket is stored for the key.
    EXPECT_TRUE(pide(55, 0).empty());
    EXPECT_EQ(emitidos(55), 1);
}

TEST_F(Tickets, losNumerosNuncaSeRepiten)
{
    // Tickets written by other means: the numbering carries on after them.
    ejecuta(cx, QStringLiteral("Insert Into Tickets (NumTicket, ClaveTipoTicket, ClaveEmpleado) Values (40, 2, 8)"));
    // After ticket 40 the next request gets 41.
    EXPECT_EQ(pide(7, 0).front()[QStringLiteral("NUMTICKET")].toInt(), 41);

    // Two terminals at the same moment: neither sees the other's ticket yet.
    Transaccion uno(cx);
    Transaccion dos(cx);
    // Both transactions are open before either asks, and each asks before either commits.
    const int a = pide(7, 0, &uno).front()[QStringLiteral("NUMTICKET")].toInt();
    const int b = pide(8, 0, &dos).front()[QStringLiteral("NUMTICKET")].toInt();
    uno.commit();
    dos.commit();
    // The numbers differ, both come after 41, and no number appears twice in the table.
    EXPECT_NE(a, b);
    EXPECT_GT(a, 41);
    EXPECT_GT(b, 41);
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(Distinct NumTicket) From Tickets")),
              cuenta(cx, QStringLiteral("Select Count(*) From Tickets")));
}

} // namespace
