/*
 * Checks what schema creation leaves in a new company database, using the connection cx supplied
 * by the PruebaConEmpresa fixture. The tests read the seeded catalogs, the data dictionary, the
 * single Empresa row, the column defaults, the generators and the privileges. They also break
 * parts of the schema on purpose and expect diferenciasDeEsquema to report each change with its
 * exact message. The last two tests need no database: they check the Esquema description and the
 * procedure script directly.
 */
#include "app/Actualizacion.h"
#include "db/Consulta.h"
#include "engine/Instalador.h"
#include "schema/Esquema.h"
#include "schema/Verificacion.h"
#include "support/BaseDePrueba.h"
#include "support/ImprimeQt.h"

#include <gtest/gtest.h>

namespace {

class Empresa : public PruebaConEmpresa {
protected:
    // Each read runs in its own read-only transaction. That transaction is never committed and
    // ends when tr goes out of scope.
    std::vector<Fila> lee(const QString& sql)
    {
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        return Consulta(tr, sql).filas();
    }

    // If the statement throws, the commit is skipped and the ErrorBD reaches the caller, which the
    // later tests rely on with EXPECT_THROW and try/catch.
    void ejecuta(const QString& sql)
    {
        Transaccion tr(cx);
        Consulta(tr, sql).ejecuta();
        tr.commit();
    }
};

TEST_F(Empresa, catalogosDelSistemaExactos)
{
    const auto estados = lee(QStringLiteral("Select ClaveEstado, Estado, EstadoAbreviado From Estados Order By 1"));
    // The size is asserted first, so indexing up to [31] stays in range. Row [12] is the state
    // whose key is 13, because the rows are ordered by key.
    ASSERT_EQ(estados.size(), 32u);
    EXPECT_EQ(estados[0][1].toString(), QStringLiteral("AGUASCALIENTES"));
    EXPECT_EQ(estados[0][2].toString(), QStringLiteral("AGS."));
    EXPECT_EQ(estados[12][0].toInt(), 13);
    EXPECT_EQ(estados[12][1].toString(), QStringLiteral("GURERRERO"));
    EXPECT_EQ(estados[12][2].toString(), QStringLiteral("GUERRERO"));
    EXPECT_EQ(estados[31][1].toString(), QStringLiteral("ZACATECAS"));

    // Each catalog pairs its query with the expected (key, description) rows in key order. The row
    // count is asserted before the loop indexes both lists.
    struct Catalogo {
        const char* sql;
        std::vector<std::pair<int, QString>> filas;
    } catalogos[] = {
        {"Select TipoDia, DescripcionTipoDia From TipoDia Order By 1",
         {{0, "No Definido"}, {1, "Labor"}, {2, "Descanso"}, {3, "Vacaciones"}, {4, "Festivo"},
          {100, "Tiempo extra discontinuo"}}},
        {"Select TipoChecada, DescripcionTipoChecada From TipoChecada Order By 1",
         {{0, "No Válida"}, {1, "Entrada"}, {2, "Comida (Inicio)"}, {3, "Salida"}, {4, "Comida (Fin)"},
          {100, "Inicio Receso"}, {101, "Fin Receso"}, {200, "Entrada Tiempo Extra"}, {201, "Salida Tiempo Extra"}}},
        {"Select ClaveTipoTicket, DescripcionTipoTicket From TipoTicket Order By 1",
         {{1, "Comida"}, {2, "Cortesía"}, {3, "Reimpresión"}, {4, "Especial"}}},
        {"Select TipoProceso, DescripcionTipoProceso From ASTipoProceso Order By 1",
         {{0, "Sicronización"}, {1, "Test"}, {2, "Lectura de Registros"}, {3, "Respaldo"}, {4, "Envio"}}},
        {"Select ClaveRol, DescripcionRol From ASRoles Order By 1",
         {{0, "Usuario"}, {1, "Enrolador"}, {2, "Supervisor"}, {3, "Administrador"}}},
    };
    for (const Catalogo& c : catalogos) {
        const auto filas = lee(QString::fromUtf8(c.sql));
        ASSERT_EQ(filas.size(), c.filas.size()) << c.sql;
        for (size_t i = 0; i < filas.size(); ++i) {
            EXPECT_EQ(filas[i][0].toInt(), c.filas[i].first) << c.sql;
            EXPECT_EQ(filas[i][1].toString(), c.filas[i].second) << c.sql;
        }
    }
    // Verifications 5 and 6 share one description, so they come back as two identical rows.
    const auto verificacion = lee(QStringLiteral("Select DescripcionVerificacion From ASTipoVerificacion Where Verificacion In (5, 6, 14) Order By Verificacion"));
    ASSERT_EQ(verificacion.size(), 3u);
    EXPECT_EQ(verificacion[0][0].toString(), QStringLiteral("FP/PW"));
    EXPECT_EQ(verificacion[1][0].toString(), QStringLiteral("FP/PW"));
    EXPECT_EQ(verificacion[2][0].toString(), QStringLiteral("FP-RF/PIN"));
    const auto zona = lee(QStringLiteral("Select DescripcionZH, ZH From ASZonasHorarias Where ClaveZH = 2"));
    // The ZH string is compared exactly, character for character.
    EXPECT_EQ(zona.at(0)[1].toString(), QStringLiteral("23572356000023590000235900002359000023590000235923572356"));
}

TEST_F(Empresa, diccionarioConTitulosYAlineaciones)
{
    // This 285 matches the size of Esquema's dictionary checked in a later test.
    EXPECT_EQ(lee(QStringLiteral("Select Count(*) From Diccionario")).at(0)[0].toInt(), 285);
    struct Caso {
        const char* tabla;
        const char* campo;
        const char* titulo;
        const char* descripcion;
        const char* alineacion;
    } casos[] = {
        {"Empresa", "FechaUltimaModificacion", "Última modificación", "Última de modificación", "I"},
        {"Empresa", "ToleranciaEntrada", "Tolerancia entrada", "Tiempo en que se puede checar antes de su hora de entrar", "D"},
        {"Empresa", "ClaveEmpresa", "Clave Empresa", "Clave Empresa", "C"},
        {"Consultas", "Fecha", nullptr, nullptr, "F"},
        {"Asistencia", "DifDias", "ID día", "Número de día en el calendario", "C"},
        {"Asistencia", "HorasTrabajadas", "Laboró", "Horas trabajadas", "C"},
        {"Diccionario", "Ancho", "Ancho", "Ancho del campo", "I"},
        {"Empleados", "FechaIniCalendario", "Inicio calendario", "Inicio calendario", "I"},
        {"Estados", "EstadoAbreviado", "Estado", "Estado abreviado", "I"},
        {"Puestos", "SalarioDiario", "Salario diario", "Salario diario", "D"},
    };
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    // The query is prepared once. Each pass binds new parameter values, and filas runs it again.
    Consulta q(tr, QStringLiteral("Select Titulo, Descripcion, Alineacion From Diccionario Where Tabla = :Tabla And Campo = :Campo"));
    for (const Caso& c : casos) {
        q.param(QStringLiteral("Tabla"), c.tabla).param(QStringLiteral("Campo"), c.campo);
        const auto filas = q.filas();
        // Each (Tabla, Campo) pair must have exactly one dictionary row.
        ASSERT_EQ(filas.size(), 1u) << c.tabla << "." << c.campo;
        if (c.titulo) {
            EXPECT_EQ(filas[0][0].toString(), QString::fromUtf8(c.titulo)) << c.campo;
        }
        if (c.descripcion) {
            EXPECT_EQ(filas[0][1].toString(), QString::fromUtf8(c.descripcion)) << c.campo;
        }
        EXPECT_EQ(filas[0][2].toString(), QString::fromUtf8(c.alineacion)) << c.campo;
    }
}

TEST_F(Empresa, registroDeLaEmpresaNueva)
{
    const auto filas = lee(QStringLiteral(
        "Select ClaveEmpresa, RazonSocial, RFC, CURP, Version, MinutosRetardo, MinutosHorarioAbierto, Retardos, "
        "PeriodoRetardos, ToleranciaEntrada, ToleranciaSalida, TipoEngine, NivelSeguridad, TipoNomina, "
        "EntradaComida, SalidaComida, UserNameUltimaModificacion From Empresa"));
    ASSERT_EQ(filas.size(), 1u);
    const Fila& f = filas[0];
    EXPECT_EQ(f["ClaveEmpresa"].toInt(), 1);
    EXPECT_EQ(f["RazonSocial"].toString(), QStringLiteral("Compañía de Prueba, S.A. de C.V."));
    // In the new company, CURP holds the same value as RFC.
    EXPECT_EQ(f["CURP"].toString(), f["RFC"].toString());
    EXPECT_EQ(f["Version"].toString(), QStringLiteral("2.5.60"));
    const std::pair<const char*, int> numeros[] = {
        {"MinutosRetardo", 40}, {"MinutosHorarioAbierto", 50}, {"Retardos", 3}, {"PeriodoRetardos", 7},
        {"ToleranciaEntrada", 40}, {"ToleranciaSalida", 840}, {"TipoEngine", 2}, {"NivelSeguridad", 5},
        {"TipoNomina", 2}};
    for (const auto& [columna, valor] : numeros)
        EXPECT_EQ(f[QString::fromLatin1(columna)].toInt(), valor) << columna;
    EXPECT_EQ(f["EntradaComida"].toTime(), QTime(13, 0));
    EXPECT_EQ(f["SalidaComida"].toTime(), QTime(17, 0));
    EXPECT_EQ(f["UserNameUltimaModificacion"].toString(), QStringLiteral("SYSDBA"));
}

TEST_F(Empresa, valoresPorOmisionDeLasTablas)
{
    // A punch without type is an invalid punch from a clock.
    ejecuta(QStringLiteral("Insert Into Checadas (NumChecada, ClaveEmpleado) Values (1, 7)"));
    const auto checada = lee(QStringLiteral("Select TipoChecada, Origen, Estacion From Checadas"));
    EXPECT_EQ(checada.at(0)[0].toInt(), 0);
    EXPECT_EQ(checada.at(0)[1].toInt(), 0);

    // Every scheduled and punched moment of a defaulted day is the insert moment.
    ejecuta(QStringLiteral("Insert Into Asistencia (NumAsistencia) Values (1)"));
    const auto dia = lee(QStringLiteral("Select * From Asistencia"));
    ASSERT_EQ(dia.size(), 1u);
    // The first date-time column read sets momento, and every other date-time column must equal
    // it.
    QDateTime momento;
    const Columnas& cols = dia[0].columnas();
    for (size_t i = 0; i < cols.lista.size(); ++i) {
        const Valor& v = dia[0][static_cast<int>(i)];
        const QString& nombre = cols.lista[i].nombre;
        if (v.tipo() == Valor::Tipo::FechaHora) {
            if (!momento.isValid())
                momento = v.toDateTime();
            EXPECT_EQ(v.toDateTime(), momento) << nombre.toStdString();
        } else if (nombre.startsWith(QStringLiteral("STATUS")) && v.tipo() == Valor::Tipo::Texto) {
            EXPECT_EQ(v.toString(), QStringLiteral("N")) << nombre.toStdString();
        } else if (nombre.startsWith(QStringLiteral("MINUTOS")) || nombre == u"TIPODIA") {
            EXPECT_EQ(v.toInt(), 0) << nombre.toStdString();
        }
    }
    EXPECT_TRUE(momento.isValid());
    // The shared moment must be within 60 seconds of the server's current timestamp.
    EXPECT_LE(std::abs(momento.secsTo(lee(QStringLiteral("Select Current_Timestamp From Rdb$Database")).at(0)[0].toDateTime())), 60);

    ejecuta(QStringLiteral("Insert Into Empleados (ClaveEmpleado) Values (1)"));
    const auto empleado = lee(QStringLiteral("Select RecesoDuracion, LimiteParaChecar, DescontarComida, TiempoExtraDespues, "
                                             "TiempoExtraEnCualquierDia, TiempoExtraAutomatico From Empleados"));
    const int esperados[] = {15, 60, 1, 1, 1, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(empleado.at(0)[i].toInt(), esperados[i]) << i;

    // A second Empresa row gets only the column defaults. Several of them differ from the values
    // creation wrote for company 1: MinutosRetardo is 10 here and 40 there.
    ejecuta(QStringLiteral("Insert Into Empresa (ClaveEmpresa) Values (2)"));
    const auto empresa = lee(QStringLiteral("Select TipoNomina, MinutosRetardo, MinutosHorarioAbierto, Retardos, "
                                            "PeriodoRetardos, ControlDeRetardos, EstanciaMinima From Empresa Where ClaveEmpresa = 2"));
    const int deEmpresa[] = {3, 10, 10, 3, 15, 1, 5};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(empresa.at(0)[i].toInt(), deEmpresa[i]) << i;

    ejecuta(QStringLiteral("Insert Into CalendarioDetalle (ClaveCalendario) Values (1)"));
    EXPECT_EQ(lee(QStringLiteral("Select Semana From CalendarioDetalle")).at(0)[0].toInt(), 1);

    ejecuta(QStringLiteral("Insert Into ASTerminales (Estacion) Values (1)"));
    const auto terminal = lee(QStringLiteral("Select Solicitar, Stamp, OpStamp, PhotoStamp From ASTerminales"));
    EXPECT_EQ(terminal.at(0)[0].toInt(), 1);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(terminal.at(0)[i].toString(), QStringLiteral("1"));

    ejecuta(QStringLiteral("Insert Into ASUsuarios (ID, ClaveDepartamento) Values (1, 3)"));
    const auto usuario = lee(QStringLiteral("Select ClaveGrupo, FotoActiva From ASUsuarios"));
    EXPECT_EQ(usuario.at(0)[0].toInt(), 1);
    EXPECT_EQ(usuario.at(0)[1].toInt(), 1);
    // ClaveDepartamento has no default, as the last test confirms, so leaving it out makes this
    // insert throw.
    EXPECT_THROW(ejecuta(QStringLiteral("Insert Into ASUsuarios (ID) Values (2)")), ErrorBD);
}

TEST_F(Empresa, generadoresEmpiezanEnCero)
{
    // The list is compared in order, so adding or reordering a generator breaks this test.
    const QStringList generadores = Esquema::instancia().generadores();
    EXPECT_EQ(generadores, (QStringList{"NumBitacora", "NumTicket", "NumChecada", "NumChecadaComedor",
                                        "NumChecadaComedor2", "NumAsistencia", "NumASChecada",
                                        "NumRegFotoHuella"}));
    Transaccion tr(cx);
    // Each generator's first next value must be 1, which means it starts at zero.
    for (const QString& g : generadores)
        EXPECT_EQ(siguienteValor(tr, g), 1) << g.toStdString();
}

TEST_F(Empresa, ningunDerechoParaPublic)
{
    QStringList tablas;
    // Builds the In list from the quoted upper-case table names, for example
    // 'ASISTENCIA','EMPRESA'.
    for (const TablaEsquema& t : Esquema::instancia().tablas())
        tablas << QStringLiteral("'") + t.nombre.toUpper() + QStringLiteral("'");
    const auto filas = lee(QStringLiteral("Select Count(*) From Rdb$User_Privileges Where Rdb$User = 'PUBLIC' "
                                          "And Rdb$Relation_Name In (%1)").arg(tablas.join(u',')));
    EXPECT_EQ(filas.at(0)[0].toInt(), 0);
    // The role Normal reads the users but cannot change them.
    const auto usuarios = lee(QStringLiteral("Select Trim(Rdb$Privilege) From Rdb$User_Privileges "
                                             "Where Rdb$User = 'NORMAL' And Rdb$Relation_Name = 'USUARIOS'"));
    // The role Normal must hold exactly one privilege on USUARIOS, and it must be "S". Trim strips
    // the padding of the fixed-width privilege column.
    ASSERT_EQ(usuarios.size(), 1u);
    EXPECT_EQ(usuarios[0][0].toString(), QStringLiteral("S"));
}

TEST_F(Empresa, verificarEncuentraLoQueFalta)
{
    // Before anything is changed, a fresh database must show no differences.
    EXPECT_EQ(diferenciasDeEsquema(cx), QStringList());
    // The view and the engine read the tables and columns changed below.
    Actualizacion(cx).DropProcedimientos();
    ejecuta(QStringLiteral("Drop Index ID_Checadas"));
    // As older databases have it: the right columns, not unique.
    ejecuta(QStringLiteral("Drop Index ASID_Checadas"));
    // The index comes back with the right columns but without Unique, which must be reported
    // differently from a missing index.
    ejecuta(QStringLiteral("Create Index ASID_Checadas On ASChecadas (ID, Fecha)"));
    ejecuta(QStringLiteral("Alter Table Empleados Drop RecesoDuracion"));
    ejecuta(QStringLiteral("Alter Table Puestos Alter DescripcionPuesto Type VarChar(120)"));
    ejecuta(QStringLiteral("Drop Table Recesos"));
    ejecuta(QStringLiteral("Drop Generator NumChecada"));
    // Removing state 13 leaves 31 of the 32 seeded rows, which gives the exact message expected
    // below.
    ejecuta(QStringLiteral("Delete From Estados Where ClaveEstado = 13"));
    ejecuta(QStringLiteral("Delete From Diccionario Where Tabla = 'Asistencia'"));
    // Each change above must show up as its own message among the differences. Other messages may
    // appear as well.
    const QStringList d = diferenciasDeEsquema(cx);
    for (const char* esperado : {"Falta el índice ID_Checadas de la tabla Checadas",
                                 "El índice ASID_Checadas de la tabla ASChecadas debe ser único y no lo es",
                                 "Falta el procedimiento P_REGISTRA_ASISTENCIA", "Falta la vista V_GENERAL_DE_ASISTENCIA",
                                 "Falta la columna Empleados.RecesoDuracion",
                                 "La columna Puestos.DescripcionPuesto es VARCHAR(120) y debe ser VARCHAR(100)",
                                 "Falta la tabla Recesos", "Falta el generador NumChecada",
                                 "La tabla Estados tiene 31 de sus 32 registros iniciales"})
        EXPECT_TRUE(d.contains(QString::fromUtf8(esperado))) << esperado << "\n" << d.join(u'\n').toStdString();
    // Only the start and end of the dictionary message are checked, because the number of missing
    // rows is not fixed here.
    EXPECT_TRUE(std::any_of(d.begin(), d.end(), [](const QString& s) {
        return s.startsWith(QStringLiteral("Faltan ")) && s.endsWith(QStringLiteral("registros del diccionario de datos"));
    }));
}

// The engine's rule, kept by the database itself: one punch per employee
// and instant, in the punches and in the terminals' copy.
TEST_F(Empresa, mismaChecadaDosVecesLaRechazaElIndiceUnico)
{
    struct Caso {
        const char* primera;
        const char* repetida;
        const char* distinta;  // same employee, another instant, or another employee
        const char* indice;
    } casos[] = {
        {"Insert Into Checadas (NumChecada, ClaveEmpleado, Fecha, TipoChecada) Values (1, 7, '2026-03-02 08:00:00', 1)",
         "Insert Into Checadas (NumChecada, ClaveEmpleado, Fecha, TipoChecada) Values (2, 7, '2026-03-02 08:00:00', 0)",
         "Insert Into Checadas (NumChecada, ClaveEmpleado, Fecha) Values (3, 8, '2026-03-02 08:00:00')",
         "ID_CHECADAS"},
        {"Insert Into ASChecadas (NumChecada, ID, Fecha) Values (1, 7, '2026-03-02 08:00:00')",
         "Insert Into ASChecadas (NumChecada, ID, Fecha, TipoChecada) Values (2, 7, '2026-03-02 08:00:00', 1)",
         "Insert Into ASChecadas (NumChecada, ID, Fecha) Values (3, 7, '2026-03-02 08:00:01')",
         "ASID_CHECADAS"},
    };
    // For each table, the same employee and instant must be refused even with a different
    // TipoChecada, while the third insert must succeed. So the index covers only the employee and
    // the instant.
    for (const Caso& c : casos) {
        ejecuta(QString::fromLatin1(c.primera));
        try {
            ejecuta(QString::fromLatin1(c.repetida));
            ADD_FAILURE() << "se guardó dos veces: " << c.repetida;
        } catch (const ErrorBD& e) {
            // isc_no_dup: duplicate value in a unique index.
            EXPECT_TRUE(e.tieneCodigo(335544349)) << e.mensaje().toStdString();
            // The server message must name the unique index in upper case.
            EXPECT_TRUE(e.mensaje().contains(QString::fromLatin1(c.indice))) << e.mensaje().toStdString();
        }
        EXPECT_NO_THROW(ejecuta(QString::fromLatin1(c.distinta))) << c.distinta;
    }
}

// What the installer's first pass leaves, or an operator's emptied copy,
// counts as a procedure without a body; the engine's own bodies never do.
TEST_F(Empresa, verificarEncuentraElMotorIncompleto)
{
    const QString procedimiento = QStringLiteral("P_CALCULA_DIA");
    QString stub;
    // Takes the script piece that creates P_CALCULA_DIA, matching the name followed by a space or
    // a newline so that longer names do not match. If several pieces match, the last one wins.
    for (const QString& pieza : piezasDelScript(scriptDeProcedimientos()))
        if (pieza.startsWith(QStringLiteral("Create Procedure ") + procedimiento + u' ') ||
            pieza.startsWith(QStringLiteral("Create Procedure ") + procedimiento + u'\n'))
            stub = pieza;
    ASSERT_FALSE(stub.isEmpty());
    // Swapping the first six characters, "Create", for "Alter" makes the existing procedure take
    // that piece's body.
    stub.replace(0, 6, QStringLiteral("Alter"));
    Transaccion tr(cx);
    Consulta(tr, stub, Consulta::SinParametros).ejecuta();
    // Nothing inside the database calls it.
    Consulta(tr, QStringLiteral("Drop Procedure P_R_ASISTENCIA"), Consulta::SinParametros).ejecuta();
    // The last thing crear writes.
    Consulta(tr, QStringLiteral("Delete From Empresa")).ejecuta();
    tr.commit();
    // The differences are sorted so the comparison does not depend on the order
    // diferenciasDeEsquema reports them in.
    QStringList d = diferenciasDeEsquema(cx);
    d.sort();
    // Exactly these three messages are expected, so no other difference may appear.
    EXPECT_EQ(d, (QStringList{"Falta el procedimiento P_R_ASISTENCIA", "La tabla Empresa no tiene su registro",
                              "Procedimiento sin cuerpo: P_CALCULA_DIA"}));
}

TEST(EsquemaComoDatos, cuerposVacios)
{
    // Case, comments, a lone Suspend or Exit, and the empty string all count as an empty body.
    for (const char* vacio : {"Begin\n  Suspend;\nEnd", "BEGIN SUSPEND; END", "begin end", "Begin\n  Exit;\nEnd",
                              "Begin /* nada */ Suspend; End", "-- nada\nBegin End", ""})
        EXPECT_TRUE(esCuerpoVacio(QString::fromLatin1(vacio))) << vacio;
    // A declared variable or an assignment makes a body count as filled, even when the rest is
    // only Suspend.
    for (const char* lleno : {"Begin X = 1; Suspend; End", "Declare Variable X Integer;\nBegin\n  Suspend;\nEnd"})
        EXPECT_FALSE(esCuerpoVacio(QString::fromLatin1(lleno))) << lleno;
    // The second half of the script alters every procedure to its real body.
    const QStringList piezas = piezasDelScript(scriptDeProcedimientos());
    const int n = static_cast<int>(nombresDeProcedimientos().size());
    // The script splits into twice as many pieces as there are procedures. Pieces n to 2n-1 are
    // the ones checked below.
    ASSERT_EQ(piezas.size(), 2 * n);
    for (int i = n; i < 2 * n; ++i) {
        // The body is everything after the first "\nAs\n". A piece without that separator gives an
        // empty body and fails the first check.
        const QString cuerpo = piezas[i].section(QStringLiteral("\nAs\n"), 1);
        EXPECT_FALSE(cuerpo.isEmpty()) << piezas[i].left(60).toStdString();
        EXPECT_FALSE(esCuerpoVacio(cuerpo)) << piezas[i].left(60).toStdString();
    }
}

TEST(EsquemaComoDatos, cadaTablaTieneSuSentenciaYNombresValidos)
{
    const Esquema& e = Esquema::instancia();
    // The 285 dictionary entries match the row count of Diccionario in the database test.
    EXPECT_EQ(e.tablas().size(), 56u);
    EXPECT_EQ(e.diccionario().size(), 285u);
    // The lookups are given names in a different case from the schema's, and must still find them.
    const TablaEsquema* asistencia = e.tabla(QStringLiteral("ASISTENCIA"));
    ASSERT_NE(asistencia, nullptr);
    EXPECT_EQ(asistencia->llave, QStringLiteral("NumAsistencia"));
    EXPECT_TRUE(asistencia->sqlCrear().startsWith(QStringLiteral("Create Table Asistencia (")));
    EXPECT_EQ(e.indice(QStringLiteral("id_checadas"))->sqlCrear(),
              QStringLiteral("Create Unique Index ID_Checadas On Checadas (ClaveEmpleado, Fecha)"));
    EXPECT_EQ(e.indice(QStringLiteral("ID_Recesos"))->sqlCrear(),
              QStringLiteral("Create Index ID_Recesos On Recesos (ClaveEmpleado, Fecha)"));
    QStringList unicos;
    for (const IndiceEsquema& i : e.indices())
        if (i.unico)
            unicos << i.nombre;
    // Only these two indexes are unique, and they appear in this order.
    EXPECT_EQ(unicos, (QStringList{"ID_Checadas", "ASID_Checadas"}));
    const TablaEsquema* usuarios = e.tabla(QStringLiteral("ASUsuarios"));
    ASSERT_NE(usuarios, nullptr);
    EXPECT_NE(usuarios->columna(QStringLiteral("FotoHuella93")), nullptr);
    EXPECT_NE(usuarios->columna(QStringLiteral("Template109")), nullptr);
    EXPECT_EQ(usuarios->columna(QStringLiteral("ClaveDepartamento"))->porOmision, QString());
    // Every key column is NOT NULL, as a primary key needs.
    for (const TablaEsquema& t : e.tablas()) {
        if (!t.llave.isEmpty()) {
            // columna is checked for null before noNulo is read, so a missing key column fails the
            // check instead of crashing.
            EXPECT_TRUE(t.columna(t.llave) && t.columna(t.llave)->noNulo) << t.nombre.toStdString();
        }
    }
}

} // namespace
