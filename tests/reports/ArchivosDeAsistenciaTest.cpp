/*
 * Tests the writers that turn RenglonAsistencia rows into payroll files. They cover the
 * pipe-separated DUROD text with its period checks, file name and INI keys. They also cover the
 * two fixed-width DIZI layouts, the DBF of tickets per employee and the prenomina workbook. Rows
 * come from the R helper, whose chained setters change one default day at a time, and expected
 * text is written with '\n' and converted to CRLF by crlf. The workbook is read back by a Python
 * script using openpyxl, and the ticket test needs the database that PruebaConEmpresa provides.
 */
#include "reports/ArchivosDeAsistencia.h"

#include "db/Consulta.h"
#include "support/BaseDePrueba.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <shapefil.h>

namespace {

QDateTime en(const char* texto)
{
    // Parses a 'yyyy-MM-dd HH:mm:ss' literal, then rebuilds it through instante from its date and
    // time parts.
    const QDateTime d = QDateTime::fromString(QString::fromLatin1(texto), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return instante(d.date(), d.time());
}

QDate fecha(const char* texto) { return QDate::fromString(QString::fromLatin1(texto), QStringLiteral("yyyy-MM-dd")); }

// One attendance row: a day of an employee, both punches present unless told.
struct R {
    RenglonAsistencia r;
    // Defaults describe a full normal day: 08:00 to 17:00 scheduled and punched, both punch
    // statuses 'S', 480 minutes due and worked, and branch Matriz.
    R(int empleado, const char* dia, int tipoDia = 1)
    {
        r.ClaveEmpleado = empleado;
        r.Nombre = QStringLiteral("Empleado %1").arg(empleado);
        r.Entrada = instante(fecha(dia), QTime(8, 0));
        r.Salida = instante(fecha(dia), QTime(17, 0));
        r.RegistroEntrada = r.Entrada;
        r.RegistroSalida = r.Salida;
        r.StatusEntrada = r.StatusSalida = QStringLiteral("S");
        r.TipoDia = tipoDia;
        r.StatusAsistencia = QStringLiteral("Asistencia");
        r.MinutosPorTrabajar = 480;
        r.MinutosTrabajados = 480;
        r.DescripcionSucursal = QStringLiteral("Matriz");
    }
    // A status starting with 'N' also clears that punch with instanteVacio, so a row marked as
    // missing never keeps a recorded time.
    R& st(const char* e, const char* s)
    {
        r.StatusEntrada = QString::fromLatin1(e);
        r.StatusSalida = QString::fromLatin1(s);
        if (*e == 'N')
            r.RegistroEntrada = instanteVacio();
        if (*s == 'N')
            r.RegistroSalida = instanteVacio();
        return *this;
    }
    // Sets the incident key and the paid and sanction flags; the description and short code
    // default to Permiso and PER.
    R& inc(int clave, int goce, int sancion, const char* desc = "Permiso", const char* corta = "PER")
    {
        r.ClaveIncidencia = clave;
        r.ConGoceDeSueldo = goce;
        r.Sancion = sancion;
        r.DescripcionIncidencia = QString::fromUtf8(desc);
        r.DescripcionCorta = QString::fromUtf8(corta);
        return *this;
    }
    R& status(const char* s) { r.StatusAsistencia = QString::fromUtf8(s); return *this; }
    R& ref(const char* s) { r.Referencia = QString::fromUtf8(s); return *this; }
    R& min(int trabajados, int porTrabajar) { r.MinutosTrabajados = trabajados; r.MinutosPorTrabajar = porTrabajar; return *this; }
    R& extra(int m) { r.TiempoExtraAutorizado = m; return *this; }
    R& retardo(int m, int limite) { r.RetardoEntrada = m; r.LimiteParaChecar = limite; return *this; }
    R& regE(const char* t) { r.RegistroEntrada = en(t); return *this; }
    R& regS(const char* t) { r.RegistroSalida = en(t); return *this; }
    R& nombre(const char* n) { r.Nombre = QString::fromUtf8(n); return *this; }
    // Sets the three incident flags, which the prenomina uses to decide how a permit day is shown.
    R& banderas(int afectar, int tarde, int temprano) { r.AfectarDia = afectar; r.EntrarTarde = tarde; r.SalirTemprano = temprano; return *this; }
    // Lets an R be placed directly in a std::vector<RenglonAsistencia> initializer.
    operator RenglonAsistencia() const { return r; }
};

QByteArray crlf(const char* texto)
{
    // Only '\n' is replaced, so the expected text must not already contain '\r'.
    return QByteArray(texto).replace("\n", "\r\n");
}

} // namespace

TEST(Durod, cadaReglaEscribeSuLineaEnOrden)
{
    // Each row's comment names the rule expected to write it. Employee 7's reference ' A-7 ' is
    // written trimmed as A-7, while employee 8 has no reference and its key 8 is written instead.
    const std::vector<RenglonAsistencia> filas = {
        R(7, "2024-01-02").ref(" A-7 ").inc(12, 0, 1),               // a: sanction
        R(7, "2024-01-03").ref(" A-7 ").st("N", "N"),                // b: absence
        R(7, "2024-01-04").ref(" A-7 ").st("S", "N").inc(20, 1, 0),  // paid, no sanction: nothing
        R(7, "2024-01-05").ref(" A-7 ").st("S", "N").inc(15, 1, 1),  // paid with sanction: a
        R(8, "2024-01-06", 2),                                       // c: rest day worked (Saturday)
        R(8, "2024-01-07", 2),                                       // c and f: Sunday rest day worked
        R(8, "2024-01-08", 2).st("N", "N").inc(30, 1, 0),            // c: incident
        R(8, "2024-01-09", 3),                                       // d
        R(8, "2024-01-10", 4),                                       // e
        R(8, "2024-01-11", 4).st("N", "N").inc(9, 0, 0),             // e: incident
        R(8, "2024-01-13", 2).st("N", "N"),                          // rest day not worked: nothing
        R(8, "2024-01-14", 1),                                       // f alone: Sunday worked
        R(9, "2024-01-14", 2).st("S", "N"),                          // Sunday, one punch: nothing
    };
    ClavesDurod claves;
    // Only the Sunday premium key is set, to 5. The rest keep their defaults, so the output shows
    // 1 for an absence and 2 for a rest day worked. A TipoDia 3 day writes 4 and a TipoDia 4 day
    // writes 3. A day with an incident writes the incident key instead, as 30 on the 8th and 9 on
    // the 11th.
    claves.ClavePrimaDominicalDUROD = 5;
    // The header carries the period as dd/MM/yyyy and the payroll letter; each DET line ends with
    // 100 and a trailing pipe, in row order, and the file ends with #EOF.
    const QByteArray esperado = crlf(
        "CAB|01/01/2024|15/01/2024|Q|\n"
        "DET|A-7|12|02/01/2024|100|\n"
        "DET|A-7|1|03/01/2024|100|\n"
        "DET|A-7|15|05/01/2024|100|\n"
        "DET|8|2|06/01/2024|100|\n"
        "DET|8|2|07/01/2024|100|\n"
        "DET|8|5|07/01/2024|100|\n"
        "DET|8|30|08/01/2024|100|\n"
        "DET|8|4|09/01/2024|100|\n"
        "DET|8|3|10/01/2024|100|\n"
        "DET|8|9|11/01/2024|100|\n"
        "DET|8|5|14/01/2024|100|\n"
        "#EOF\n");
    // The header dates come from the arguments, not from the rows.
    EXPECT_EQ(EscribeDurod(filas, fecha("2024-01-01"), fecha("2024-01-15"), u'Q', claves), esperado);
}

TEST(Durod, sinPrimaDominicalYConReferenciaAcentuada)
{
    const std::vector<RenglonAsistencia> filas = {R(3, "2024-01-07", 2).ref("Núñez")};
    // A default ClavesDurod has Sunday premium key 0, so the rest day worked on Sunday 7 January
    // writes only the key 2 line.
    const QByteArray archivo = EscribeDurod(filas, fecha("2024-01-01"), fecha("2024-01-07"), u'S', ClavesDurod());
    // The reference is written in Windows-1252, where ú and ñ are the single bytes 0xFA and 0xF1.
    EXPECT_EQ(archivo, QByteArray("CAB|01/01/2024|07/01/2024|S|\r\nDET|N\xfa\xf1"
                                  "ez|2|07/01/2024|100|\r\n#EOF\r\n"));
}

TEST(Durod, validacionDelPeriodo)
{
    struct Caso { char tipo; const char* inicio; const char* fin; QString mensaje; };
    // An empty message means the period is valid. C needs 14 days and S exactly 7. Q must start on
    // the 1st or 16th and end on the 15th or the month's last day, which is 29 in February 2024. M
    // must cover a whole month.
    const Caso casos[] = {
        {'C', "2024-01-01", "2024-01-14", ""},
        {'C', "2024-01-01", "2024-01-15", kSeleccioneRango14},
        {'S', "2024-01-01", "2024-01-07", ""},
        {'S', "2024-01-01", "2024-01-08", kSeleccioneRango7},
        {'S', "2024-01-01", "2024-01-06", kSeleccioneRango7},
        {'Q', "2024-01-01", "2024-01-15", ""},
        {'Q', "2024-01-16", "2024-01-31", ""},
        {'Q', "2024-02-16", "2024-02-29", ""},
        {'Q', "2024-01-05", "2024-01-15", QStringLiteral("La quncena debe empezar en 1 o 16 5")},
        {'Q', "2024-01-01", "2024-01-14", kQuincenaTerminar15},
        {'Q', "2024-01-16", "2024-01-30", kQuincenaTerminarDia},
        {'Q', "2024-02-16", "2024-02-28", kQuincenaTerminarDia},
        {'M', "2024-02-01", "2024-02-29", ""},
        {'M', "2024-02-01", "2024-02-28", kErrorRangoMensual},
        {'M', "2024-01-02", "2024-01-31", kErrorRangoMensual},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ValidaPeriodoDurod(QChar(c.tipo), fecha(c.inicio), fecha(c.fin)), c.mensaje)
            << c.tipo << " " << c.inicio << " " << c.fin;
    // Payroll type indexes map 0 to C, 1 to S, 2 to Q and 3 to M, and an index outside those, such
    // as 7, gives Q.
    EXPECT_EQ(LetraDeNomina(0), u'C');
    EXPECT_EQ(LetraDeNomina(1), u'S');
    EXPECT_EQ(LetraDeNomina(2), u'Q');
    EXPECT_EQ(LetraDeNomina(3), u'M');
    EXPECT_EQ(LetraDeNomina(7), u'Q');
}

TEST(Durod, nombrePropuestoYClavesDelIni)
{
    // The name joins the end date as yyyyMMdd, the trimmed branch and the letter; slashes and
    // backslashes in the branch become underscores.
    EXPECT_EQ(NombreDurod(fecha("2024-01-15"), QStringLiteral(" Matriz "), u'Q'), QStringLiteral("20240115_Matriz_Q.txt"));
    EXPECT_EQ(NombreDurod(fecha("2024-02-29"), QStringLiteral("Norte/Sur\\2"), u'M'),
              QStringLiteral("20240229_Norte_Sur_2_M.txt"));

    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Durod.ini"));
    // The INI does not exist yet, so every key comes from its default.
    ClavesDurod porOmision = LeeClavesDurod(ini);
    EXPECT_EQ(porOmision.ClaveFalta, 1);
    EXPECT_EQ(porOmision.ClaveDescansoTrabajado, 2);
    EXPECT_EQ(porOmision.ClaveFestivoTrabajado, 3);
    EXPECT_EQ(porOmision.ClaveVacacionesTrabajadas, 4);
    EXPECT_EQ(porOmision.ClavePrimaDominicalDUROD, 0);
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Claves]\r\nClaveFalta=11\r\nClavePrimaDominicalDUROD=7\r\n");
    f.close();
    const ClavesDurod leidas = LeeClavesDurod(ini);
    EXPECT_EQ(leidas.ClaveFalta, 11);
    EXPECT_EQ(leidas.ClaveDescansoTrabajado, 2);
    EXPECT_EQ(leidas.ClavePrimaDominicalDUROD, 7);
    // Saving keeps the keys already in the file, in their order, and appends the missing ones, all
    // with CRLF endings.
    ASSERT_TRUE(GuardaClavesDurod(ini, leidas));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[Claves]\r\nClaveFalta=11\r\nClavePrimaDominicalDUROD=7\r\n"
                                      "ClaveDescansoTrabajado=2\r\nClaveFestivoTrabajado=3\r\n"
                                      "ClaveVacacionesTrabajadas=4\r\n"));
}

TEST(Durod, lasColumnasRepetidasSeLeenDeLaPrimera)
{
    const QStringList campos = {"ClaveEmpleado", "MinutosTrabajados", "TipoDia", "MinutosTrabajados"};
    // MinutosTrabajados appears twice; the row must take 400 from the first column, not 370 from
    // the later one.
    const auto r = RenglonesDeAsistencia(campos, {{Valor(4), Valor(400), Valor(1), Valor(370)}});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].ClaveEmpleado, 4);
    EXPECT_EQ(r[0].MinutosTrabajados, 400);
    EXPECT_EQ(r[0].TipoDia, 1);
}

TEST(Dizi, almendralPorGruposDeEmpleadoYDia)
{
    // Lines are the employee key in 9 digits, a space, the date as yyyyMMdd, a 9-digit concept and
    // a 7-character quantity. In these cases the quantity equals minutes divided by 60, rounded
    // down: 480 due gives 8, 130 extra gives 2 and 240 due gives 4.
    const std::vector<RenglonAsistencia> filas = {
        R(1, "2024-01-08").min(420, 480).extra(130),                    // 120 and 11
        R(1, "2024-01-09").status("Falta").st("N", "N"),                 // 108
        R(1, "2024-01-10").status("Falta Justificada").st("N", "N").inc(109, 1, 0),  // 109
        R(1, "2024-01-11").status("Asistencia con Retardo").min(400, 480),  // nothing
        R(2, "2024-01-08").min(200, 240).extra(60),                     // a two-row day
        R(2, "2024-01-08").status("Falta").st("N", "N").extra(30),
        R(3, "2024-01-08").min(100, 240),                               // three rows: each its own
        R(3, "2024-01-08").status("Falta").st("N", "N"),
        R(3, "2024-01-08").extra(120),
        R(4, "2024-01-08").status("Falta").st("N", "N"),                 // two absences, one 109
        R(4, "2024-01-08").status("Falta").st("N", "N").inc(109, 1, 0),
    };
    // Employee 2's two-row day gives one 120 line with 240/60 = 4 and one 11 line for 60 + 30 = 90
    // extra minutes, that is 1, and no 108 line. Employee 3's three rows each give their own line.
    // Employee 4's two absences collapse to a single 109 line.
    const QByteArray esperado = crlf(
        "000000001 202401080000001200000008\n"
        "000000001 202401080000000110000002\n"
        "000000001 202401090000001080000008\n"
        "000000001 202401100000001090000008\n"
        "000000002 202401080000001200000004\n"
        "000000002 202401080000000110000001\n"
        "000000003 202401080000001200000004\n"
        "000000003 202401080000001080000008\n"
        "000000003 202401080000000110000002\n"
        "000000004 202401080000001090000008\n");
    EXPECT_EQ(EscribeDiziAlmendral(filas), esperado);
}

TEST(Dizi, renvaRetardosSalidasExtrasFaltasYCuentaDe109)
{
    // On the 8th, entry 7 minutes late within a limit of 10 gives concept 148 with 0.07, and
    // leaving at 16:45:30 instead of 17:00 gives 149 with 0.14. The 95 extra minutes are written
    // as 1.30. On the 9th, being 25 minutes late against a limit of 10 gives 120 with 0.25, and
    // the 130 extra minutes give 2.
    const std::vector<RenglonAsistencia> filas = {
        R(5, "2024-01-08").status("Asistencia con Retardo").retardo(7, 10)
            .regE("2024-01-08 08:07:40").regS("2024-01-08 16:45:30").extra(95),
        R(5, "2024-01-09").status("Asistencia con Retardo").retardo(25, 10).regE("2024-01-09 08:25:00")
            .regS("2024-01-09 17:05:00").extra(130),
        R(5, "2024-01-10").status("Falta Justificada").st("N", "N").inc(109, 1, 0),
        R(5, "2024-01-11").status("Falta Justificada").st("N", "N").inc(109, 1, 0),
        R(6, "2024-01-12").status("Falta").st("N", "N"),
        R(7, "2024-01-13").status("Falta Justificada").st("N", "N").inc(109, 1, 0).extra(29),
    };
    // Employee 5's two 109 days become one line with quantity 2; employee 7's 29 extra minutes
    // write no line of their own.
    const QByteArray esperado = crlf(
        "000000005 202401080000001480000.07\n"
        "000000005 202401080000001490000.14\n"
        "000000005 202401080000000110001.30\n"
        "000000005 202401090000001200000.25\n"
        "000000005 202401090000000110000002\n"
        "000000005 202401120000001090000002\n"
        "000000006 202401120000001080000008\n"
        "000000007 202401130000001090000001\n");
    EXPECT_EQ(EscribeDiziRenva(filas), esperado);
    // No rows give an empty byte array, without even a line ending.
    EXPECT_EQ(EscribeDiziRenva({}), QByteArray());
}

TEST(Dizi, rutaDelDbf)
{
    // Only the extension changes, to lower-case .dbf whatever its case in the source; the folders
    // and spaces are kept.
    EXPECT_EQ(RutaDbfDeDizi(QStringLiteral("/Nominas/Planta/Semana 2.TXT")), QStringLiteral("/Nominas/Planta/Semana 2.dbf"));
    EXPECT_EQ(RutaDbfDeDizi(QStringLiteral("/Nominas/Planta/dizi.txt")), QStringLiteral("/Nominas/Planta/dizi.dbf"));
}

class TicketsDizi : public PruebaConEmpresa {};

TEST_F(TicketsDizi, unRegistroPorEmpleadoConTicketsDelPeriodo)
{
    {
        Transaccion tr(cx);
        // Timestamps straddle the 8–14 January period. 23:59:59 on the 14th is inside it, while
        // 00:00:01 on the 15th and 23:59:59 on the 7th are not. That leaves employee 3 with one
        // ticket, employee 12 with three and employee 5 with none.
        const struct { int empleado; const char* cuando; } tickets[] = {
            {12, "2024-01-08 08:00:00"}, {3, "2024-01-08 13:00:00"}, {12, "2024-01-09 13:00:00"},
            {12, "2024-01-14 23:59:59"}, {3, "2024-01-15 00:00:01"}, {5, "2024-01-07 23:59:59"},
        };
        // Each insert gets its own NumTicket, counting from 1.
        int n = 1;
        for (const auto& t : tickets) {
            Consulta q(tr, QStringLiteral("Insert Into Tickets (NumTicket, Status, ClaveTipoTicket, ClaveEmpleado, "
                                          "FechaEmisionTicket) Values (:N, 0, 1, :E, :F)"));
            q.param(QStringLiteral("N"), n++).param(QStringLiteral("E"), t.empleado).param(QStringLiteral("F"), en(t.cuando));
            q.ejecuta();
        }
        // Committed before TicketsDelPeriodo reads the same connection.
        tr.commit();
    }
    const auto tickets = TicketsDelPeriodo(cx, fecha("2024-01-08"), fecha("2024-01-14"));
    // Pairs are (employee, ticket count) in employee order; employees with no ticket in the period
    // are left out.
    const std::vector<std::pair<int, int>> esperados = {{3, 1}, {12, 3}};
    EXPECT_EQ(tickets, esperados);

    QTemporaryDir dir;
    const QString dbf = RutaDbfDeDizi(dir.filePath(QStringLiteral("Renva.txt")));
    // An empty QString means the DBF was written without error.
    ASSERT_EQ(EscribeDbfDeTickets(dbf, tickets), QString());
    // The file is reopened with shapelib, so the checks look at what is on disk.
    DBFHandle h = DBFOpen(QFile::encodeName(dbf).constData(), "rb");
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(DBFGetFieldCount(h), 3);
    const char* nombres[] = {"CODIGO", "CONCEPTO", "IMPORTE"};
    for (int i = 0; i < 3; ++i) {
        // DBF field names hold at most 11 characters, so 12 zeroed bytes leave room for the
        // terminator.
        char nombre[12] = {};
        int ancho = 0, decimales = -1;
        DBFGetFieldInfo(h, i, nombre, &ancho, &decimales);
        EXPECT_EQ(DBFGetNativeFieldType(h, i), 'N');
        EXPECT_STREQ(nombre, nombres[i]);
        EXPECT_EQ(ancho, 10);
        EXPECT_EQ(decimales, 0);
    }
    // One record per employee, in the order of the pairs: the key in CODIGO, 180 in CONCEPTO for
    // both, and the ticket count in IMPORTE.
    ASSERT_EQ(DBFGetRecordCount(h), 2);
    EXPECT_EQ(DBFReadIntegerAttribute(h, 0, 0), 3);
    EXPECT_EQ(DBFReadIntegerAttribute(h, 0, 1), 180);
    EXPECT_EQ(DBFReadIntegerAttribute(h, 0, 2), 1);
    EXPECT_EQ(DBFReadIntegerAttribute(h, 1, 0), 12);
    EXPECT_EQ(DBFReadIntegerAttribute(h, 1, 1), 180);
    EXPECT_EQ(DBFReadIntegerAttribute(h, 1, 2), 3);
    DBFClose(h);
}

namespace {

// Reads a workbook with openpyxl and returns what the test looks at.
QJsonObject leeLibro(const QString& ruta)
{
    // Prints one JSON object holding the sheet names and every non-empty cell by coordinate. It
    // also holds the defined names with their targets, the merged ranges as sorted strings, the
    // font of A1, the fill of B3 and the width of column B.
    const char* script = R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
celdas = {}
for fila in ws.iter_rows():
    for c in fila:
        if c.value is not None:
            celdas[c.coordinate] = c.value
nombres = {d.name: d.attr_text for d in wb.defined_names.definedName}
print(json.dumps({"hojas": wb.sheetnames, "celdas": celdas, "nombres": nombres,
                  "uniones": sorted(str(r) for r in ws.merged_cells.ranges),
                  "a1": [ws["A1"].font.name, ws["A1"].font.sz, ws["A1"].font.b],
                  "fondo": ws["B3"].fill.fgColor.rgb, "anchoB": ws.column_dimensions["B"].width}))
)";
    QProcess p;
    // Debian's own interpreter carries python3-openpyxl even when another one comes first.
    p.start(QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                   : QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(script), ruta});
    p.waitForFinished(60000);
    const QByteArray salida = p.readAllStandardOutput();
    // If Python or openpyxl is missing, this check fails and the empty output parses to an empty
    // object, so the cell checks fail instead of crashing.
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    return QJsonDocument::fromJson(salida).object();
}

} // namespace

TEST(Prenomina, libroDeUnaSemana)
{
    // Monday 8 to Sunday 14 January 2024.
    const std::vector<RenglonAsistencia> filas = {
        R(1, "2024-01-08").nombre("Ana López").regE("2024-01-08 07:58:00").regS("2024-01-08 17:02:00").min(485, 480),
        R(1, "2024-01-09").st("N", "N"),
        R(1, "2024-01-10").st("N", "N").inc(4, 1, 0, "Vacaciones", "VAC"),
        R(1, "2024-01-11").st("N", "S").inc(21, 1, 0, "Entrada tarde", "ET").banderas(0, 1, 0).min(300, 480),
        R(1, "2024-01-12").st("N", "N").inc(22, 0, 1, "Suspensión", "SUS"),
        R(1, "2024-01-13", 2).min(240, 0),
        R(1, "2024-01-14", 2).st("N", "N"),
        R(2, "2024-01-08").nombre("Beto Ruiz").st("N", "N").inc(30, 1, 0, "Permiso", "PER").banderas(1, 0, 0).min(0, 480),
        R(2, "2024-01-09").st("N", "N").inc(31, 1, 0, "Permiso sin afectar", "PSA"),
    };
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("Prenomina.xlsx"));
    // An empty QString means the workbook was written; otherwise a message such as kNoHayRegistros
    // comes back.
    ASSERT_EQ(EscribePrenomina(ruta, filas, fecha("2024-01-08"), fecha("2024-01-14"), QStringLiteral("Matriz")), QString());
    const QJsonObject libro = leeLibro(ruta);
    const QJsonObject c = libro[QStringLiteral("celdas")].toObject();
    // Looks up a cell by coordinate; a missing cell gives an invalid QVariant, which reads as an
    // empty string or 0.
    auto celda = [&](const char* n) { return c[QString::fromLatin1(n)].toVariant(); };
    EXPECT_EQ(libro[QStringLiteral("hojas")].toArray().first().toString(), kHojaPrenomina);
    EXPECT_EQ(celda("A1").toString(), QStringLiteral("Reporte de Prenómina Matriz"));
    EXPECT_EQ(celda("A2").toString(), QStringLiteral("Del 08/ene/2024 al 14/ene/2024"));
    EXPECT_EQ(celda("B3").toString(), QStringLiteral("Nombre"));
    // Each day takes three columns, C to E for Monday through U to W for Sunday, merged under the
    // day's name and number; row 4 labels entry, exit and hours.
    EXPECT_EQ(celda("C3").toString(), QStringLiteral("Lunes 8"));
    EXPECT_EQ(celda("U3").toString(), QStringLiteral("Domingo 14"));
    EXPECT_EQ(celda("D4").toString(), QStringLiteral("Salida"));
    EXPECT_EQ(celda("X3").toString(), QStringLiteral("T. Horas"));
    EXPECT_EQ(celda("AC3").toString(), QStringLiteral("Vac."));
    // Ana: worked Monday, absent Tuesday, vacation Wednesday, late-entry
    // permit Thursday, sanction Friday, rest day worked Saturday, rest Sunday.
    EXPECT_EQ(celda("A5").toInt(), 1);
    EXPECT_EQ(celda("B5").toString(), QStringLiteral("Ana López"));
    EXPECT_EQ(celda("C5").toString(), QStringLiteral("07:58"));
    EXPECT_EQ(celda("D5").toString(), QStringLiteral("17:02"));
    // 8:05 is the 485 worked minutes written as h:mm.
    EXPECT_EQ(celda("E5").toString(), QStringLiteral("8:05"));
    // Tuesday's absence without an incident is written as unjustified, in a cell merged across
    // F5:G5.
    EXPECT_EQ(celda("F5").toString(), QStringLiteral("Falta injustificada"));
    EXPECT_EQ(celda("I5").toString(), QStringLiteral("4 Vacaciones"));
    EXPECT_EQ(celda("K5").toInt(), 0);
    // Thursday's late-entry incident puts its short code in the entry column, while the 300 worked
    // minutes show as 5:00.
    EXPECT_EQ(celda("L5").toString(), QStringLiteral("ET"));
    EXPECT_EQ(celda("N5").toString(), QStringLiteral("5:00"));
    EXPECT_EQ(celda("O5").toString(), QStringLiteral("22 Suspensión"));
    EXPECT_EQ(celda("R5").toString(), QStringLiteral("Descanso trabajado"));
    EXPECT_EQ(celda("T5").toString(), QStringLiteral("4:00"));
    EXPECT_EQ(celda("U5").toString(), QStringLiteral("Descanso"));
    EXPECT_EQ(celda("X5").toString(), QStringLiteral("13:05"));  // Monday and Thursday only
    // Ana's counts in Y to AC; together with Beto's Y6 and AB6 they add up to the row 7 totals of
    // 3 in Y and 3 in AB.
    const int ana[] = {2, 1, 1, 2, 1};
    const char* columnas[] = {"Y5", "Z5", "AA5", "AB5", "AC5"};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(celda(columnas[k]).toInt(), ana[k]) << columnas[k];
    // Beto: a justified absence with hours, a paid absence that does not
    // cover the day.
    EXPECT_EQ(celda("C6").toString(), QStringLiteral("Falta justificada (PER)"));
    EXPECT_EQ(celda("E6").toString(), QStringLiteral("0:00"));
    EXPECT_EQ(celda("F6").toString(), QStringLiteral("Falta mal justificada (PSA)"));
    EXPECT_EQ(celda("Y6").toInt(), 1);
    EXPECT_EQ(celda("AB6").toInt(), 1);
    // Totals, names and formulas.
    EXPECT_EQ(celda("X7").toString(), QStringLiteral("13:05"));
    EXPECT_EQ(celda("Y7").toInt(), 3);
    EXPECT_EQ(celda("AB7").toInt(), 3);
    // openpyxl reads formulas as their text, since it computes nothing; S8 counts the two employee
    // rows, and S9 holds 6 days per week.
    EXPECT_EQ(celda("S8").toString(), QStringLiteral("=ROWS(A5:A6)"));
    EXPECT_EQ(celda("S9").toInt(), 6);
    // The averages use the defined names; the literal 13 matches the whole hours of the 13:05
    // total.
    EXPECT_EQ(celda("X10").toString(), QStringLiteral("=(13/TotalDeEmpleados)/DiasPorSemana"));
    EXPECT_EQ(celda("AB10").toString(), QStringLiteral("=TotalFaltas/(TotalDeEmpleados * DiasPorSemana)"));
    const QJsonObject nombres = libro[QStringLiteral("nombres")].toObject();
    EXPECT_EQ(nombres[QStringLiteral("TotalFaltas")].toString(), QStringLiteral("'Chelvo 2.5 (Alverna)'!$AB$7"));
    EXPECT_EQ(nombres[QStringLiteral("TotalHorasTrabajadas")].toString(), QStringLiteral("'Chelvo 2.5 (Alverna)'!$X$7"));
    EXPECT_EQ(nombres[QStringLiteral("TotalDeEmpleados")].toString(), QStringLiteral("'Chelvo 2.5 (Alverna)'!$S$8"));
    EXPECT_EQ(nombres[QStringLiteral("DiasPorSemana")].toString(), QStringLiteral("'Chelvo 2.5 (Alverna)'!$S$9"));
    const QJsonArray uniones = libro[QStringLiteral("uniones")].toArray();
    for (const char* u : {"A1:AC1", "A2:AC2", "B3:B4", "C3:E3", "U3:W3", "X3:X4", "AC3:AC4", "F5:G5"})
        EXPECT_TRUE(uniones.contains(QString::fromLatin1(u))) << u;
    const QJsonArray a1 = libro[QStringLiteral("a1")].toArray();
    EXPECT_EQ(a1[0].toString(), QStringLiteral("Arial"));
    EXPECT_EQ(a1[1].toDouble(), 14.0);
    EXPECT_TRUE(a1[2].toBool());
    // The fill colour is reported as ARGB.
    EXPECT_EQ(libro[QStringLiteral("fondo")].toString(), QStringLiteral("FFA6CAF0"));
}

TEST(Prenomina, sinRegistrosOFueraDeSemanaNoEscribeNada)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("p.xlsx"));
    // No rows gives kNoHayRegistros, and a range of 8 or 6 days gives kSeleccioneRango7; none of
    // these calls creates the file.
    EXPECT_EQ(EscribePrenomina(ruta, {}, fecha("2024-01-08"), fecha("2024-01-14"), QString()), kNoHayRegistros);
    const std::vector<RenglonAsistencia> filas = {R(1, "2024-01-08")};
    EXPECT_EQ(EscribePrenomina(ruta, filas, fecha("2024-01-08"), fecha("2024-01-15"), QString()), kSeleccioneRango7);
    EXPECT_EQ(EscribePrenomina(ruta, filas, fecha("2024-01-08"), fecha("2024-01-13"), QString()), kSeleccioneRango7);
    EXPECT_FALSE(QFile::exists(ruta));
}
