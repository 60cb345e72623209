/*
 * Checks that the attendance engine's stored procedures and view install correctly on a Firebird
 * database. The generated script must first create every procedure in kInterfaces with a stub body
 * and then alter each one. Splitting the script on "^" must drop blank pieces. After installing,
 * each procedure must show the expected parameters when read back from the system catalog. Each
 * InstalaMotor test starts from PruebaConEmpresa's connection with the engine removed by
 * quitaMotor, so a second install fails with ErrorBD until quitaMotor runs again.
 */
#include "engine/Instalador.h"

#include "db/Consulta.h"
#include "support/BaseDePrueba.h"
#include "support/ImprimeQt.h"

#include <gtest/gtest.h>

namespace {

// Every procedure with its number of inputs and outputs, as the engine's
// callers know them.
struct Interfaz {
    const char* nombre;
    int entradas;
    int salidas;
};

// The order here need not follow nombresDeProcedimientos(), because the first test compares sorted
// lists and fixes only PROCTICKETS in first place. The counts are compared with the catalog after
// installation.
const Interfaz kInterfaces[] = {
    {"PROCTICKETS", 4, 13},
    {"P_REGISTRA_ASISTENCIA", 7, 8},
    {"P_R_ASISTENCIA", 12, 0},
    {"P_GUARDA_CHECADA", 6, 0},
    {"P_TURNO_DEL_EMPLEADO", 1, 0},
    {"P_AVISO", 2, 1},
    {"P_INIT_DIA", 2, 2},
    {"P_AGREGA_DIA", 9, 1},
    {"P_CAMBIO_DE_HORARIO", 2, 0},
    {"P_TRAE_TIPO_DIA", 2, 1},
    {"P_HORARIO_NORMAL", 5, 4},
    {"P_VALIDA_CHECADA", 2, 4},
    {"P_REGISTRO_VALIDADO", 6, 4},
    {"P_GUARDA_ENTRADA", 3, 2},
    {"P_GUARDA_ENTRADA_COMIDA", 4, 0},
    {"P_GUARDA_SALIDA", 3, 0},
    {"P_GUARDA_SALIDA_COMIDA", 3, 0},
    {"P_CALCULA_COMIDA", 1, 0},
    {"P_HORARIO_GENERAL_COMIDA", 4, 3},
    {"P_RECESO", 3, 3},
    {"P_DESCANSO_TRABAJADO", 4, 3},
    {"P_CALCULA_DIA", 1, 1},
    {"P_CALCULA_PERIODOS", 1, 4},
    {"P_CALCULA_RETARDOS", 2, 2},
    {"P_APLICA_INCIDENCIAS", 8, 2},
    {"P_SUPRIME_INCIDENCIAS", 5, 1},
    {"P_CAMBIOS_POR_INCIDENCIA", 5, 2},
    {"P_REPROCESA_CHECADAS", 6, 2},
    {"P_REPROCESA_TIEMPO_EXTRA", 3, 1},
    {"P_REPROCESA_RETARDOS", 3, 1},
    {"P_HORARIO_ABIERTO", 3, 3},
    {"P_HORARIO_ABIERTO_CA", 3, 3},
    {"P_TIEMPO_EXTRA_DISCONTINUO", 3, 2},
};

// Each statement runs in its own committed transaction, so the next statement and any catalog
// lookup see its effect.
void ejecuta(const Conexion& cx, const QString& sql)
{
    Transaccion tr(cx);
    Consulta(tr, sql, Consulta::SinParametros).ejecuta();
    tr.commit();
}

// What the upgrade does before installing: the view and every procedure go,
// bodies emptied first so no procedure is still used by another.
void quitaMotor(const Conexion& cx)
{
    // Both the view and the procedures are dropped only when present, so this also runs on a
    // database that never had the engine installed.
    if (existeVista(cx, QStringLiteral("V_GENERAL_DE_ASISTENCIA")))
        ejecuta(cx, QStringLiteral("Drop View V_GENERAL_DE_ASISTENCIA"));
    const QStringList nombres = nombresDeProcedimientos();
    // Index i of piezas is taken as the Create statement for nombres[i], which holds because the
    // script's first n pieces are the creates in name order, as the first test checks.
    const QStringList piezas = piezasDelScript(scriptDeProcedimientos());
    for (int i = 0; i < nombres.size(); ++i)
        if (existeProcedimiento(cx, nombres[i]))
            ejecuta(cx, QStringLiteral("Alter") + piezas[i].mid(QStringLiteral("Create").size()));
    // The drops run in a separate pass, after every existing body has been replaced by its stub.
    for (const QString& n : nombres)
        if (existeProcedimiento(cx, n))
            ejecuta(cx, QStringLiteral("Drop Procedure ") + n);
}

// "ACLAVEEMPLEADO Integer", inputs first, each list in its order.
QStringList parametros(const Conexion& cx, const QString& procedimiento, int tipo)
{
    // A read-only transaction is enough, since this only reads the catalog.
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    Consulta q(tr, QStringLiteral(
        "Select Trim(PP.Rdb$Parameter_Name), F.Rdb$Field_Type, F.Rdb$Character_Length "
        "From Rdb$Procedure_Parameters PP Join Rdb$Fields F On F.Rdb$Field_Name = PP.Rdb$Field_Source "
        "Where PP.Rdb$Procedure_Name = :Procedimiento And PP.Rdb$Parameter_Type = :Tipo "
        "Order By PP.Rdb$Parameter_Number"));
    // Rdb$Parameter_Type is 0 for inputs and 1 for outputs. Ordering by Rdb$Parameter_Number keeps
    // each list in declaration order.
    q.param(QStringLiteral("Procedimiento"), procedimiento).param(QStringLiteral("Tipo"), tipo);
    QStringList lista;
    for (const Fila& f : q.filas()) {
        QString t;
        // Rdb$Field_Type codes are turned into the spellings the expected lists use. Any other
        // code becomes "tipo N", so an unexpected type shows in the failure output instead of
        // matching by accident.
        switch (f[1].toInt()) {
        case 7: t = QStringLiteral("SmallInt"); break;
        case 8: t = QStringLiteral("Integer"); break;
        case 12: t = QStringLiteral("Date"); break;
        case 35: t = QStringLiteral("TimeStamp"); break;
        // The length comes from Rdb$Character_Length, so a length of 100 gives "VarChar(100)".
        case 37: t = QStringLiteral("VarChar(%1)").arg(f[2].toInt()); break;
        default: t = QStringLiteral("tipo %1").arg(f[1].toInt());
        }
        // The SQL Trim removes the catalog's padding of names, giving entries such as
        // "ACLAVEEMPLEADO Integer".
        lista << f[0].toString() + u' ' + t;
    }
    return lista;
}

} // namespace

TEST(ScriptDeProcedimientos, CreaTodosYLuegoLosAltera)
{
    const QStringList nombres = nombresDeProcedimientos();
    QStringList esperados;
    for (const Interfaz& i : kInterfaces)
        esperados << QString::fromLatin1(i.nombre);
    // Only the first name's position is fixed. The rest is compared as a set after sorting both
    // lists.
    ASSERT_EQ(nombres.value(0), QStringLiteral("PROCTICKETS"));
    QStringList ordenados = nombres;
    ordenados.sort();
    esperados.sort();
    EXPECT_EQ(ordenados, esperados);

    const QString script = scriptDeProcedimientos();
    // Each statement ends with "^" alone on its last line.
    const int n = static_cast<int>(std::size(kInterfaces));
    // Each procedure contributes a Create and an Alter, so the 33 interfaces give 66 terminators,
    // and "^" may appear nowhere else.
    EXPECT_EQ(script.count(u'^'), 2 * n);
    // Counting whole lines equal to "^" also requires every terminator to stand alone on its line.
    EXPECT_EQ(script.split(u'\n').count(QStringLiteral("^")), 2 * n);

    const QStringList piezas = piezasDelScript(script);
    ASSERT_EQ(piezas.size(), 2 * n);
    for (int i = 0; i < n; ++i) {
        // The space after the name stops a prefix match from passing for a longer name, for
        // example P_HORARIO_ABIERTO matching the start of P_HORARIO_ABIERTO_CA.
        EXPECT_TRUE(piezas[i].startsWith(QStringLiteral("Create Procedure ") + nombres[i] + u' '))
            << piezas[i].toStdString();
        // Every Create piece ends in the same stub body, which suspends once.
        EXPECT_TRUE(piezas[i].endsWith(QStringLiteral("As\nBegin\n  Suspend;\nEnd"))) << piezas[i].toStdString();
        EXPECT_TRUE(piezas[n + i].startsWith(QStringLiteral("Alter Procedure ") + nombres[i] + u' '))
            << piezas[n + i].toStdString();
    }
}

TEST(ScriptDeProcedimientos, LasPiezasVaciasNoSeEjecutan)
{
    struct Caso {
        const char* script;
        QStringList piezas;
    };
    // Pieces are trimmed and whitespace-only pieces are dropped. The "uno^^dos" case shows that a
    // "^" inside a line also splits, and the two adjacent terminators leave no empty piece.
    const Caso casos[] = {
        {"Create Procedure A As Begin End\n^\n", {QStringLiteral("Create Procedure A As Begin End")}},
        {"  uno\n^\n \t\n^\ndos\n^\n\n  \n", {QStringLiteral("uno"), QStringLiteral("dos")}},
        {"uno^^dos", {QStringLiteral("uno"), QStringLiteral("dos")}},
        {"\n^\n", {}},
        {"", {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(piezasDelScript(QString::fromLatin1(c.script)), c.piezas) << c.script;
}

// Removing the engine in SetUp makes each test start with nothing installed, whatever the base
// database held.
class InstalaMotor : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        quitaMotor(cx);
    }
};

TEST_F(InstalaMotor, DejaLosProcedimientosConSusInterfacesYLaVista)
{
    // This precondition confirms that SetUp's quitaMotor really removed the engine.
    ASSERT_FALSE(existeProcedimiento(cx, QStringLiteral("PROCTICKETS")));
    instalaProcedimientos(cx);
    instalaVista(cx);

    for (const Interfaz& i : kInterfaces) {
        const QString nombre = QString::fromLatin1(i.nombre);
        EXPECT_TRUE(existeProcedimiento(cx, nombre)) << i.nombre;
        // Every procedure gets its counts checked, while the five below also get full name and
        // type lists.
        EXPECT_EQ(parametros(cx, nombre, 0).size(), i.entradas) << i.nombre;
        EXPECT_EQ(parametros(cx, nombre, 1).size(), i.salidas) << i.nombre;
    }
    EXPECT_TRUE(existeVista(cx, QStringLiteral("V_GENERAL_DE_ASISTENCIA")));

    struct Completa {
        const char* nombre;
        QStringList entradas;
        QStringList salidas;
    };
    const Completa completas[] = {
        {"P_REGISTRA_ASISTENCIA",
         {"ACLAVEEMPLEADO Integer", "AHORACHECADA TimeStamp", "AFECHAULTIMOEVENTO TimeStamp",
          "AFECHAMONITOR TimeStamp", "AORIGEN Integer", "AESTACION Integer", "ANUMCHECADA Integer"},
         {"HORA TimeStamp", "NOMBRE VarChar(100)", "MENSAJE Integer", "CAMBIOSAEMPLEADOS Integer",
          "NUEVOSMONITORES Integer", "RETARDOS Integer", "MINUTOS Integer", "AVISO VarChar(100)"}},
        {"P_APLICA_INCIDENCIAS",
         {"ACLAVEEMPLEADO Integer", "AFECHA TimeStamp", "ACLAVEINCIDENCIA Integer", "MINUTOSENTRARTARDE Integer",
          "MINUTOSSALIRTEMPRANO Integer", "AFOLIO VarChar(10)", "AOBSERVACIONES VarChar(250)", "ANUM SmallInt"},
         {"MENSAJE Integer", "DIASGENERADOS Integer"}},
        {"P_CALCULA_PERIODOS",
         {"AHORACHECADA TimeStamp"},
         {"FECHAINIPERIODO Date", "FECHAFINPERIODO Date", "MAXRETARDOS Integer", "PERIODORETARDOS Integer"}},
        {"P_R_ASISTENCIA",
         {"ACLAVEEMPLEADO Integer", "AHORACHECADA TimeStamp", "ATIPOCHECADA Integer", "AVERIFICACION Integer",
          "AWORKCODE Integer", "ASERIAL VarChar(100)", "AMODELO VarChar(100)", "AIP VarChar(100)",
          "AESTACION Integer", "AID_PROGRAMA Integer", "AID_PROGRAMADIA Integer", "AID_PROCESO Integer"},
         {}},
        {"PROCTICKETS",
         {"ACLAVEEMPLEADO Integer", "ACLAVETIPOTICKET Integer", "AAUTORIZO Integer", "ACHECAR Integer"},
         {"NUMTICKET Integer", "CLAVEEMPLEADO Integer", "REFERENCIA VarChar(20)", "NOMBRE VarChar(30)",
          "APELLIDOPATERNO VarChar(30)", "APELLIDOMATERNO VarChar(30)", "CLAVEDEPARTAMENTO Integer",
          "DESCRIPCIONDEPARTAMENTO VarChar(100)", "CLAVEPUESTO Integer", "DESCRIPCIONPUESTO VarChar(100)",
          "CLAVETIPOTICKET Integer", "DESCRIPCIONTIPOTICKET VarChar(100)", "FECHAYHORA TimeStamp"}},
    };
    for (const Completa& c : completas) {
        EXPECT_EQ(parametros(cx, QString::fromLatin1(c.nombre), 0), c.entradas) << c.nombre;
        EXPECT_EQ(parametros(cx, QString::fromLatin1(c.nombre), 1), c.salidas) << c.nombre;
    }

    // The empty bodies answer as the callers expect: one row, or nothing.
    Transaccion tr(cx);
    // P_CALCULA_PERIODOS's stub must yield exactly one row. P_CAMBIO_DE_HORARIO, which has no
    // outputs, only has to execute without error.
    Consulta q(tr, QStringLiteral("Select * From P_CALCULA_PERIODOS(Current_Timestamp)"));
    EXPECT_EQ(q.filas().size(), 1u);
    Consulta(tr, QStringLiteral("Execute Procedure P_CAMBIO_DE_HORARIO 1, Current_Timestamp")).ejecuta();
}

TEST_F(InstalaMotor, NoSeInstalaSobreLoQueYaExiste)
{
    instalaProcedimientos(cx);
    instalaVista(cx);
    // Nothing is dropped before creating, so installing over existing objects raises ErrorBD for
    // both the procedures and the view.
    EXPECT_THROW(instalaProcedimientos(cx), ErrorBD);
    EXPECT_THROW(instalaVista(cx), ErrorBD);

    // Running quitaMotor again removes the view as well, after which a full reinstall succeeds.
    quitaMotor(cx);
    EXPECT_FALSE(existeVista(cx, QStringLiteral("V_GENERAL_DE_ASISTENCIA")));
    instalaProcedimientos(cx);
    instalaVista(cx);
    EXPECT_TRUE(existeProcedimiento(cx, QStringLiteral("P_TIEMPO_EXTRA_DISCONTINUO")));
}

TEST_F(InstalaMotor, BuscaEnElCatalogoSinImportarMayusculas)
{
    instalaProcedimientos(cx);
    // A view and a trigger are created directly, so existeVista and existeTrigger have something
    // to find. The trigger's mixed-case name checks matching against the catalog's stored name.
    ejecuta(cx, QStringLiteral("Create View V_UNO (UNO) As Select 1 From Rdb$Database"));
    ejecuta(cx, QStringLiteral("Create Trigger InsertIncidencias For Incidencias Before Insert As Begin End"));

    struct Caso {
        // A function pointer lets one table of cases cover all three lookups.
        bool (*busca)(const Conexion&, const QString&);
        const char* nombre;
        bool existe;
    };
    const Caso casos[] = {
        {existeProcedimiento, "p_aviso", true},
        {existeProcedimiento, "P_AVISO ", true},
        {existeProcedimiento, "P_NO_EXISTE", false},
        {existeVista, "v_uno", true},
        {existeVista, "Asistencia", false},  // a table is not a view
        {existeVista, "V_GENERAL_DE_ASISTENCIA", false},
        {existeTrigger, "InsertIncidencias", true},
        {existeTrigger, "UpdateIncidencias", false},
        {existeProcedimiento, "x' Or '1' = '1", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.busca(cx, QString::fromLatin1(c.nombre)), c.existe) << c.nombre;
}
