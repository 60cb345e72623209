/*
 * Exercises the database layer: connections, roles, transactions, prepared statements with named
 * parameters, stored procedures, retries, generators, Latin-1 text, exact decimals, timestamps,
 * blobs and the lazily filled query model. Every test runs as two instances, one per `Via`. The
 * `CapaBD` fixture first gives each instance a private copy of the test database and opens `cx` on
 * it. It closes `cx` before deleting that copy. Schema objects are created through `ejecuta`,
 * which commits them so that later transactions in the same test can see them.
 */
#include "db/Consulta.h"
#include "db/ModeloConsulta.h"
#include "support/BaseDePrueba.h"
#include "support/ServidorPrueba.h"

#include <gtest/gtest.h>

#include <ibase.h>

#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace {

// Selects how a test reaches its database: `Embebida` opens the file in-process, `Tcp` goes
// through the private test server.
enum class Via { Embebida, Tcp };

// Prepares and runs `sql` in a transaction of its own and commits at once, so DDL and setup rows
// are visible to every transaction opened afterwards. Pass `Consulta::SinParametros` when the text
// contains `:name` tokens that belong to PSQL, not to the caller.
void ejecuta(const Conexion& cx, const QString& sql, Consulta::Parametros modo = Consulta::ConParametros)
{
    Transaccion tr(cx);
    Consulta q(tr, sql, modo);
    q.ejecuta();
    tr.commit();
}

// Each test runs once through the embedded engine and once through the
// private server over TCP, on its own copy of the test database.
class CapaBD : public ::testing::TestWithParam<Via> {
protected:
    void SetUp() override
    {
        // The copy is named after the running test, so tests never share or reuse each other's
        // database file.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        ruta = basesDePrueba::copia(QString::fromLatin1(info->name()));
        if (GetParam() == Via::Tcp) {
            // A file is open either embedded or by the server, never both.
            const QString enServidor = ServidorPrueba::instancia().carpetaDatos() + u'/' + QFileInfo(ruta).fileName();
            // `ASSERT_TRUE` inside `SetUp` stops the test here if the move fails, so the test
            // never runs against a file the server cannot see.
            ASSERT_TRUE(QFile::rename(ruta, enServidor));
            ruta = enServidor;
        }
        // `parametros()` uses the final `ruta`, so it must come after the move into the server's
        // folder.
        cx = Conexion::abre(parametros());
    }

    void TearDown() override
    {
        // Closes the attachment before deleting the file; with the connection still open, the
        // remove could fail and leave the copy behind.
        cx.cierra();
        QFile::remove(ruta);
    }

    // Builds connection settings for the current `Via`. Over TCP it connects as `SYSDBA` to the
    // moved file. Embedded uses the helper's settings for `ruta`. A non-empty `rol` is passed
    // through on both paths.
    ParametrosConexion parametros(const QString& rol = {}) const
    {
        if (GetParam() == Via::Tcp)
            return ServidorPrueba::instancia().parametros(ruta, QStringLiteral("SYSDBA"), {}, rol);
        return basesDePrueba::embebida(ruta, rol);
    }

    QString ruta;
    Conexion cx;
};

TEST_P(CapaBD, creaLaBaseConDialecto3Pagina4096YLatin1)
{
    // The file name ends in `int(GetParam())`, 0 for embedded and 1 for TCP, so the two instances
    // never create the same file.
    const QString nueva = (GetParam() == Via::Tcp ? ServidorPrueba::instancia().carpetaDatos()
                                                   : basesDePrueba::carpeta()) +
                          QStringLiteral("/nueva-%1.fdb").arg(int(GetParam()));
    ParametrosConexion p = parametros();
    p.baseDeDatos = nueva;
    {
        Conexion c = Conexion::crea(p);
        Transaccion tr(c, ModoTransaccion::SoloLectura);
        Consulta q(tr, QStringLiteral("Select m.Mon$Sql_Dialect, m.Mon$Page_Size, Trim(d.Rdb$Character_Set_Name) "
                                      "From Mon$Database m Cross Join Rdb$Database d"));
        // `primera()` yields an optional row; `value()` throws if the query returned nothing,
        // which would fail the test.
        const Fila f = q.primera().value();
        EXPECT_EQ(f[0].toInt(), 3);
        EXPECT_EQ(f[1].toInt(), 4096);
        EXPECT_EQ(f[2].toString(), QStringLiteral("ISO8859_1"));
        EXPECT_EQ(c.versionOds().mayor, 12);
        EXPECT_GE(c.versionOds().menor, 0);
    }
    // File permissions are asserted only on the embedded path: the new file must have exactly
    // owner read and write, with the other permission bits cleared.
    if (GetParam() == Via::Embebida) {
        namespace fs = std::filesystem;
        EXPECT_EQ(fs::status(nueva.toStdString()).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
    }
    // Drops the database through a fresh attachment after `c` has gone out of scope; the next line
    // checks that dropping it removed the file.
    Conexion::abre(p).eliminaBaseDeDatos();
    EXPECT_FALSE(QFile::exists(nueva));
}

TEST_P(CapaBD, conectaConRol)
{
    // The role is created and granted through `cx`, committed, before a second connection asks for
    // it.
    ejecuta(cx, QStringLiteral("Create Role Administrador"));
    ejecuta(cx, QStringLiteral("Grant Administrador To SYSDBA"));
    Conexion c = Conexion::abre(parametros(QStringLiteral("Administrador")));
    Transaccion tr(c, ModoTransaccion::SoloLectura);
    Consulta q(tr, QStringLiteral("Select Current_Role From Rdb$Database"));
    // `Current_Role` comes back padded and in upper case, hence `trimmed()` and the upper-case
    // expected name.
    EXPECT_EQ(q.primera().value()[0].toString().trimmed(), QStringLiteral("ADMINISTRADOR"));
}

TEST_P(CapaBD, parametrosConNombreSeAsignanUnaVez)
{
    ejecuta(cx, QStringLiteral("Create Table Deptos (Clave Integer Not Null Primary Key, Nombre VarChar(40), "
                               "Padre Integer)"));
    Transaccion tr(cx);
    // `:Clave` and `:clave` are the same parameter, so `parametros()` lists it once, in order of
    // first appearance. Setting `CLAVE` fills both places, which is why `Padre` equals `Clave` in
    // every row.
    Consulta ins(tr, QStringLiteral("Insert Into Deptos (Clave, Nombre, Padre) Values (:Clave, :Nombre, :clave)"));
    EXPECT_EQ(ins.parametros(), (QStringList{"Clave", "Nombre"}));
    EXPECT_EQ(ins.tipo(), TipoSentencia::Insert);
    for (int i = 1; i <= 3; ++i) {
        // Parameter names match regardless of case, and the values persist across runs of the same
        // prepared statement.
        ins.param(QStringLiteral("CLAVE"), i).param(QStringLiteral("Nombre"), QStringLiteral("Depto %1").arg(i));
        ins.ejecuta();
        EXPECT_EQ(ins.filasAfectadas(), 1u);
    }
    // Setting an unknown name throws instead of being ignored.
    EXPECT_THROW(ins.param(QStringLiteral("NoExiste"), 1), ErrorBD);

    Consulta sel(tr, QStringLiteral("Select Clave, Nombre, Padre From Deptos "
                                    "Where Clave >= :Desde And (:Nombre Is Null Or Nombre = :Nombre) Order By Clave"));
    EXPECT_TRUE(sel.esSelect());
    // A null `Nombre` makes the `Is Null` branch true, so only `Desde` filters: rows 2 and 3
    // remain.
    sel.param(QStringLiteral("Desde"), 2).param(QStringLiteral("Nombre"), Valor());
    const auto filas = sel.filas();
    ASSERT_EQ(filas.size(), 2u);
    EXPECT_EQ(filas[0]["clave"].toInt(), 2);
    EXPECT_EQ(filas[0]["PADRE"].toInt(), 2);
    EXPECT_EQ(filas[1]["Nombre"].toString(), QStringLiteral("Depto 3"));
    // Column lookup by name also ignores case, and an unknown column throws `ErrorBD`.
    EXPECT_THROW(filas[0][QStringLiteral("Falta")], ErrorBD);

    // `Desde` keeps its value of 2; only `Nombre` changes, leaving row 3 alone.
    sel.param(QStringLiteral("Nombre"), QStringLiteral("Depto 3"));
    EXPECT_EQ(sel.filas().size(), 1u);

    Consulta largo(tr, QStringLiteral("Update Deptos Set Nombre = :Nombre"));
    // `Nombre` is `VarChar(40)`: 41 characters are rejected, and 40 characters then update all
    // three rows.
    largo.param(QStringLiteral("Nombre"), QString(41, u'x'));
    EXPECT_THROW(largo.ejecuta(), ErrorBD);
    largo.param(QStringLiteral("Nombre"), QString(40, u'x'));
    largo.ejecuta();
    EXPECT_EQ(largo.filasAfectadas(), 3u);
}

TEST_P(CapaBD, procedimientosPsqlSeleccionablesYEjecutables)
{
    // The body uses :variables of its own: sent as is, with parsing off.
    ejecuta(cx, QStringLiteral(
                    "Create Procedure P_SERIE (ADESDE Integer, AHASTA Integer)\n"
                    "Returns (NUMERO Integer, CUADRADO Integer)\n"
                    "As\n"
                    "Declare Variable x Integer;\n"
                    "Begin\n"
                    "  x = :ADESDE;\n"
                    "  While (:x <= :AHASTA) Do Begin\n"
                    "    NUMERO = :x; CUADRADO = :x * :x; Suspend; x = :x + 1;\n"
                    "  End\n"
                    "End"),
            Consulta::SinParametros);
    // This procedure body also uses `:A`, `:B` and `:TOTAL` internally, so it too is sent without
    // parameter parsing.
    ejecuta(cx, QStringLiteral("Create Procedure P_SUMA (A Integer, B Integer) Returns (TOTAL Integer, TEXTO VarChar(20))\n"
                               "As Begin TOTAL = :A + :B; TEXTO = 'Añadió ' || :TOTAL; End"),
            Consulta::SinParametros);

    Transaccion tr(cx);
    Consulta sel(tr, QStringLiteral("Select NUMERO, CUADRADO From P_SERIE(:Desde, :Hasta)"));
    // With the range 3 to 5 the procedure yields 3, 4 and 5, one row each, so the last square is
    // 25.
    sel.param(QStringLiteral("Desde"), 3).param(QStringLiteral("Hasta"), 5);
    const auto filas = sel.filas();
    ASSERT_EQ(filas.size(), 3u);
    EXPECT_EQ(filas[2]["CUADRADO"].toInt(), 25);

    Consulta exe(tr, QStringLiteral("Execute Procedure P_SUMA(:A, :B)"));
    EXPECT_EQ(exe.tipo(), TipoSentencia::EjecutaProcedimiento);
    exe.param(QStringLiteral("A"), 40).param(QStringLiteral("B"), 2);
    // `Execute Procedure` returns its outputs as a single row read through `primera()`: 40 + 2
    // gives 42, and `TEXTO` appends that total to a Latin-1 prefix.
    const Fila salida = exe.primera().value();
    EXPECT_EQ(salida["TOTAL"].toInt(), 42);
    EXPECT_EQ(salida["TEXTO"].toString(), QStringLiteral("Añadió 42"));
}

// A conflict is tried again on the same attachment, a lost connection on a
// new one; any other error, or the last try, reaches the caller.
TEST_P(CapaBD, reintentaConflictosYConexionesPerdidas)
{
    // Each case fixes how many runs fail with the given codes, the retry budget, the runs
    // expected, whether the call should throw, and whether a later run should see a new
    // attachment. For example, the conflict case fails twice within three tries, so the third run
    // succeeds. With five failures against three tries, all three runs fail and the last error
    // escapes. An error that is not retryable stops after one run.
    const struct {
        const char* nombre;
        std::vector<long> codigos;
        int fallas;     // times the work fails before it succeeds
        int intentos;
        int ejecuciones;
        bool lanza;
        bool nuevaConexion;
    } casos[] = {
        {"conflicto de actualización", {isc_update_conflict}, 2, 3, 3, false, false},
        {"bloqueo mutuo", {isc_deadlock}, 1, 3, 2, false, false},
        {"conexión perdida", {isc_network_error, isc_net_read_err}, 1, 3, 2, false, true},
        {"demasiados conflictos", {isc_lock_conflict}, 5, 3, 3, true, false},
        {"otro error", {isc_no_priv}, 1, 3, 1, true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Conexion propia = Conexion::abre(parametros());
        // The implementation handle identifies the attachment, so a changed handle inside
        // `trabajo` shows that `reintenta` reconnected.
        const auto original = propia.impl();
        int ejecuciones = 0;
        bool otra = false;
        auto trabajo = [&](const Conexion& x) {
            ++ejecuciones;
            otra = x.impl() != original;
            Transaccion tr(x);
            // A real query runs before the simulated failure, so each try does database work on
            // its attachment before throwing.
            Consulta(tr, QStringLiteral("Select 1 From Rdb$Database")).primera();
            if (ejecuciones <= c.fallas)
                throw ErrorBD(QStringLiteral("falla de prueba"), -913, c.codigos);
            tr.commit();
        };
        if (c.lanza)
            EXPECT_THROW(reintenta(propia, trabajo, c.intentos), ErrorBD);
        else
            EXPECT_NO_THROW(reintenta(propia, trabajo, c.intentos));
        EXPECT_EQ(ejecuciones, c.ejecuciones);
        EXPECT_EQ(otra, c.nuevaConexion);
        // Even after a lost connection or an escaped error, `propia` must still be usable.
        EXPECT_TRUE(propia.activa());
    }
}

TEST_P(CapaBD, generadores)
{
    ejecuta(cx, QStringLiteral("Create Generator NumChecada"));
    Transaccion tr(cx);
    EXPECT_EQ(siguienteValor(tr, QStringLiteral("NumChecada")), 1);
    EXPECT_EQ(siguienteValor(tr, QStringLiteral("NumChecada")), 2);
    // An increment of 0 reads the current value, 2, without advancing the generator.
    EXPECT_EQ(siguienteValor(tr, QStringLiteral("NumChecada"), 0), 2);
    // The generator name must not be spliced into SQL text: a name that tries to close the call
    // and append more SQL has to fail rather than run.
    EXPECT_THROW(siguienteValor(tr, QStringLiteral("NumChecada, 1) From Rdb$Database; --")), ErrorBD);
    tr.rollback();
    // Generators live outside transactions: the rollback keeps the value.
    Transaccion tr2(cx);
    // The name matches in any case, and the value continues at 3 despite the rollback.
    EXPECT_EQ(siguienteValor(tr2, QStringLiteral("NUMCHECADA")), 3);
}

TEST_P(CapaBD, textoLatin1EnColumnasYBlobsDeTexto)
{
    ejecuta(cx, QStringLiteral("Create Table Textos (N Integer, V VarChar(20), C Char(12), B Blob Sub_Type Text)"));
    const QStringList textos = {QStringLiteral("Añadió"), QStringLiteral("Ñuñoa"), QStringLiteral("Teléfono")};
    Transaccion tr(cx);
    // The single parameter `:T` feeds the `VarChar`, `Char` and text-blob columns at once.
    Consulta ins(tr, QStringLiteral("Insert Into Textos Values (:N, :T, :T, :T)"));
    for (int i = 0; i < textos.size(); ++i)
        ins.param(QStringLiteral("N"), i).param(QStringLiteral("T"), textos[i]).ejecuta();
    tr.commit();

    Transaccion lee(cx, ModoTransaccion::SoloLectura);
    Consulta sel(lee, QStringLiteral("Select V, C, B, Octet_Length(V) From Textos Order By N"));
    const auto filas = sel.filas();
    ASSERT_EQ(filas.size(), 3u);
    for (int i = 0; i < textos.size(); ++i) {
        EXPECT_EQ(filas[i][0].toString(), textos[i]);
        EXPECT_EQ(filas[i][1].toString(), textos[i]);  // CHAR padding trimmed
        EXPECT_EQ(filas[i][2].toString(), textos[i]);
        // `Octet_Length` equal to the character count proves the text is stored as single-byte
        // Latin-1.
        EXPECT_EQ(filas[i][3].toInt(), textos[i].size());  // one byte per character
    }
    // Checks that a blob parameter compares equal to the stored text blob, alongside a Latin-1
    // literal in the SQL text.
    Consulta busca(lee, QStringLiteral("Select Count(*) From Textos Where V = 'Ñuñoa' And B = :B"));
    busca.param(QStringLiteral("B"), QStringLiteral("Ñuñoa"));
    EXPECT_EQ(busca.primera().value()[0].toInt(), 1);
}

TEST_P(CapaBD, rechazaCaracteresSinFormaLatin1)
{
    ejecuta(cx, QStringLiteral("Create Table Textos (V VarChar(20), B Blob Sub_Type Text)"));
    // Each string holds a character with no Latin-1 form, which must be rejected rather than
    // replaced.
    for (const QString& malo : {QStringLiteral("Precio 5 €"), QStringLiteral("✓ listo"), QStringLiteral("日本")}) {
        Transaccion tr(cx);
        Consulta ins(tr, QStringLiteral("Insert Into Textos (V) Values (:V)"));
        ins.param(QStringLiteral("V"), malo);
        try {
            ins.ejecuta();
            ADD_FAILURE() << "aceptó " << malo.toStdString();
        } catch (const ErrorBD& e) {
            // The error has to name ISO 8859-1, so the caller can tell an encoding problem from a
            // server error.
            EXPECT_TRUE(e.mensaje().contains(QStringLiteral("ISO 8859-1"))) << e.mensaje().toStdString();
        }
        Consulta blob(tr, QStringLiteral("Insert Into Textos (B) Values (:B)"));
        blob.param(QStringLiteral("B"), malo);
        EXPECT_THROW(blob.ejecuta(), ErrorBD);
        // A literal inside the SQL text is rejected while the statement is being built, before
        // anything reaches the table.
        EXPECT_THROW(Consulta(tr, QStringLiteral("Select '%1' From Rdb$Database").arg(malo)), ErrorBD);
    }
    Transaccion tr(cx);
    // Every insert above failed, so the table is still empty.
    EXPECT_EQ(Consulta(tr, QStringLiteral("Select Count(*) From Textos")).primera().value()[0].toInt(), 0);
}

TEST_P(CapaBD, dineroExacto)
{
    ejecuta(cx, QStringLiteral("Create Table Dinero (N Integer, Importe Decimal(12,4), Salario Numeric(9,2))"));
    Transaccion tr(cx);
    Consulta ins(tr, QStringLiteral("Insert Into Dinero Values (:N, :Importe, :Importe)"));
    // `Decimal(12345678, 4)` is the value 1234.5678. A numeric string such as "0.1" is also
    // accepted, while "doce" must throw.
    ins.param(QStringLiteral("N"), 1).param(QStringLiteral("Importe"), Decimal(12345678, 4)).ejecuta();
    ins.param(QStringLiteral("N"), 2).param(QStringLiteral("Importe"), QStringLiteral("0.1")).ejecuta();
    ins.param(QStringLiteral("N"), 3).param(QStringLiteral("Importe"), QStringLiteral("doce"));
    EXPECT_THROW(ins.ejecuta(), ErrorBD);

    Consulta sel(tr, QStringLiteral("Select Importe, Salario From Dinero Where N = :N"));
    const Fila f = sel.param(QStringLiteral("N"), 1).primera().value();
    EXPECT_EQ(f[0].tipo(), Valor::Tipo::Decimal);
    EXPECT_EQ(f[0].toDecimal(), Decimal(12345678, 4));
    EXPECT_EQ(f[0].toString(), QStringLiteral("1234.5678"));
    // 1234.5678 stored in `Numeric(9,2)` becomes 1234.57, which is `Decimal(123457, 2)`.
    EXPECT_EQ(f[1].toDecimal(), Decimal(123457, 2));  // rounded to the column's two decimals

    // Ten times 0.1 is exactly 1 when nothing passes through a double.
    Consulta suma(tr, QStringLiteral("Select Sum(Importe) From Dinero, (Select 1 As Uno From Rdb$Types Rows 10) x Where N = 2"));
    EXPECT_EQ(suma.primera().value()[0].toDecimal(), Decimal(1, 0));
}

TEST_P(CapaBD, fechasHorasYElInstanteVacio)
{
    ejecuta(cx, QStringLiteral("Create Table Tiempos (N Integer, I Timestamp, F Date, H Time)"));
    const QDateTime vacio = instanteVacio();
    const QDateTime punch = instante(QDate(2026, 12, 16), QTime(7, 59, 30, 250));
    Transaccion tr(cx);
    Consulta ins(tr, QStringLiteral("Insert Into Tiempos Values (:N, :I, :F, :H)"));
    ins.param(QStringLiteral("N"), 1).param(QStringLiteral("I"), vacio).param(QStringLiteral("F"), vacio.date())
        .param(QStringLiteral("H"), QTime(0, 0)).ejecuta();
    ins.param(QStringLiteral("N"), 2).param(QStringLiteral("I"), punch).param(QStringLiteral("F"), punch.date())
        .param(QStringLiteral("H"), punch.time()).ejecuta();

    // The fourth column is true only for the row whose `I` equals the fixed timestamp literal in
    // this query; the test expects that for the empty instant and not for the other row.
    Consulta sel(tr, QStringLiteral("Select I, F, H, I = Cast('1899-12-30 00:00:00' As Timestamp) From Tiempos Order By N"));
    const auto filas = sel.filas();
    ASSERT_EQ(filas.size(), 2u);
    EXPECT_EQ(filas[0][0].toDateTime(), vacio);
    EXPECT_TRUE(esInstanteVacio(filas[0][0].toDateTime()));
    EXPECT_TRUE(filas[0][3].toBool());
    EXPECT_EQ(filas[1][0].toDateTime(), punch);
    EXPECT_EQ(filas[1][1].toDate(), QDate(2026, 12, 16));
    EXPECT_EQ(filas[1][2].toTime(), QTime(7, 59, 30, 250));
    EXPECT_FALSE(filas[1][3].toBool());

    // The server's minute arithmetic sees the same instants we sent.
    Consulta dif(tr, QStringLiteral("Select DateDiff(Minute From :A To :B) From Rdb$Database"));
    dif.param(QStringLiteral("A"), instante(QDate(2026, 12, 16), QTime(8, 0)))
        .param(QStringLiteral("B"), instante(QDate(2026, 12, 17), QTime(1, 30)));
    // From 08:00 to 01:30 the next day is 17 h 30 min, which is 1050 minutes.
    EXPECT_EQ(dif.primera().value()[0].toInt(), 17 * 60 + 30);
}

TEST_P(CapaBD, losErroresTraenElTextoYLosCodigosDelServidor)
{
    ejecuta(cx, QStringLiteral("Create Table Claves (Clave Integer Not Null Primary Key)"));
    Transaccion tr(cx);
    Consulta ins(tr, QStringLiteral("Insert Into Claves Values (:C)"));
    ins.param(QStringLiteral("C"), 1).ejecuta();
    try {
        // Running the same insert again repeats key 1 and must fail on the primary key.
        ins.ejecuta();
        FAIL() << "aceptó una clave repetida";
    } catch (const ErrorBD& e) {
        EXPECT_TRUE(e.mensaje().contains(QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint")))
            << e.mensaje().toStdString();
        EXPECT_EQ(e.sqlcode(), -803);
        EXPECT_TRUE(e.tieneCodigo(335544665));  // isc_unique_key_violation
        EXPECT_EQ(e.sqlstate(), QStringLiteral("23000"));
    }
    try {
        // The misspelled keyword fails while the statement is prepared in the constructor, so the
        // failure is caught before any execution.
        Consulta malo(tr, QStringLiteral("Selec * From Claves"));
        FAIL() << "aceptó una sentencia inválida";
    } catch (const ErrorBD& e) {
        EXPECT_TRUE(e.mensaje().contains(QStringLiteral("Token unknown"))) << e.mensaje().toStdString();
        EXPECT_EQ(e.sqlcode(), -104);
    }
}

TEST_P(CapaBD, transaccionesExplicitasYRollbackAlDestruir)
{
    ejecuta(cx, QStringLiteral("Create Table Checadas (N Integer)"));
    auto cuenta = [&] {
        Transaccion t(cx, ModoTransaccion::SoloLectura);
        return Consulta(t, QStringLiteral("Select Count(*) From Checadas")).primera().value()[0].toInt();
    };
    {
        Transaccion tr(cx);
        Consulta(tr, QStringLiteral("Insert Into Checadas Values (1)")).ejecuta();
        // `cuenta` opens its own read-only transaction, which cannot see `tr`'s uncommitted
        // insert.
        EXPECT_EQ(cuenta(), 0);  // another transaction does not see it yet
    }
    EXPECT_EQ(cuenta(), 0);  // the object died uncommitted: rolled back

    Transaccion a(cx);
    Transaccion b(cx);
    Consulta(a, QStringLiteral("Insert Into Checadas Values (1)")).ejecuta();
    Consulta(b, QStringLiteral("Insert Into Checadas Values (2)")).ejecuta();
    // Committing ends `a`, and only `a`'s row becomes visible. `b`'s rollback then leaves the
    // count at 1.
    a.commit();
    EXPECT_FALSE(a.activa());
    EXPECT_EQ(cuenta(), 1);
    b.rollback();
    EXPECT_EQ(cuenta(), 1);

    // A statement outlives its transaction's commit and runs in the next one.
    a.inicia();
    Consulta ins(a, QStringLiteral("Insert Into Checadas Values (:N)"));
    ins.param(QStringLiteral("N"), 3).ejecuta();
    a.commit();
    // Once `a` is committed, running `ins` throws; after `inicia()` the same prepared statement
    // works again. The table then holds 1, 3 and 3, a count of 3.
    EXPECT_THROW(ins.ejecuta(), ErrorBD);
    a.inicia();
    ins.ejecuta();
    a.commit();
    EXPECT_EQ(cuenta(), 3);

    Transaccion soloLectura(cx, ModoTransaccion::SoloLectura);
    // Writes are refused in a read-only transaction.
    EXPECT_THROW(Consulta(soloLectura, QStringLiteral("Insert Into Checadas Values (9)")).ejecuta(), ErrorBD);
}

TEST_P(CapaBD, tipoDeSentenciaTrasPreparar)
{
    ejecuta(cx, QStringLiteral("Create Table T (N Integer)"));
    Transaccion tr(cx);
    const std::pair<const char*, TipoSentencia> casos[] = {
        {"Select N From T", TipoSentencia::Select},
        {"Select N From T For Update", TipoSentencia::SelectParaActualizar},
        {"Insert Into T Values (1)", TipoSentencia::Insert},
        {"Update T Set N = 2", TipoSentencia::Update},
        {"Delete From T", TipoSentencia::Delete},
        {"Create Table U (N Integer)", TipoSentencia::Ddl},
    };
    // The statement type is known as soon as the `Consulta` is built, without running it.
    for (const auto& [sql, tipo] : casos)
        EXPECT_EQ(Consulta(tr, QString::fromLatin1(sql)).tipo(), tipo) << sql;
}

TEST_P(CapaBD, blobsBinariosYGrandes)
{
    ejecuta(cx, QStringLiteral("Create Table Fotos (N Integer, Foto Blob Sub_Type 0, Texto Blob Sub_Type Text)"));
    QByteArray bytes;
    // 102,400 bytes cycling through every byte value, so any change to binary content would show.
    for (int i = 0; i < 256 * 400; ++i)
        bytes.append(static_cast<char>(i % 256));
    // 200,000 characters of a non-ASCII Latin-1 letter, so the text blob has to be written and
    // read in more than one piece.
    const QString largo = QString(200000, u'ñ');
    Transaccion tr(cx);
    Consulta ins(tr, QStringLiteral("Insert Into Fotos Values (1, :Foto, :Texto)"));
    ins.param(QStringLiteral("Foto"), bytes).param(QStringLiteral("Texto"), largo).ejecuta();
    Consulta vacio(tr, QStringLiteral("Insert Into Fotos Values (2, :Foto, Null)"));
    // An empty byte array is stored as an empty, non-null blob, while the explicit `Null` in the
    // other column reads back as null.
    vacio.param(QStringLiteral("Foto"), QByteArray()).ejecuta();
    const auto filas = Consulta(tr, QStringLiteral("Select Foto, Texto From Fotos Order By N")).filas();
    EXPECT_EQ(filas[0][0].tipo(), Valor::Tipo::Bytes);
    EXPECT_EQ(filas[0][0].toByteArray(), bytes);
    EXPECT_EQ(filas[0][1].toString(), largo);
    EXPECT_FALSE(filas[1][0].isNull());
    EXPECT_TRUE(filas[1][0].toByteArray().isEmpty());
    EXPECT_TRUE(filas[1][1].isNull());
}

TEST_P(CapaBD, modeloPerezosoLeePorLotes)
{
    ejecuta(cx, QStringLiteral("Create Table Muchos (N Integer, Importe Decimal(12,4))"));
    // The block inserts `N` from 0 to 999 with `Importe = N / 4`; its `:i` references are PSQL
    // variables, so parsing is turned off.
    ejecuta(cx, QStringLiteral("Execute Block As Declare i Integer = 0; Begin "
                               "While (i < 1000) Do Begin Insert Into Muchos Values (:i, Cast(:i As Decimal(12,4)) / 4); i = i + 1; End End"),
            Consulta::SinParametros);
    ModeloConsulta m(cx, QStringLiteral("Select N, Importe From Muchos Where N >= :Desde Order By N"),
                     {{QStringLiteral("Desde"), 0}});
    // The model reads only a first batch of 256 rows, with more still available to fetch.
    EXPECT_EQ(m.rowCount(), 256);
    EXPECT_TRUE(m.canFetchMore());
    EXPECT_EQ(m.columnCount(), 2);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("IMPORTE"));
    // `leeTodo()` fetches the remaining batches until all 1,000 rows are present and none remain.
    m.leeTodo();
    EXPECT_EQ(m.rowCount(), 1000);
    EXPECT_FALSE(m.canFetchMore());
    EXPECT_EQ(m.data(m.index(999, 0)).toInt(), 999);
    // Row 3 holds 3 / 4, shown with the column's four decimals as 0.7500.
    EXPECT_EQ(m.data(m.index(3, 1)).toString(), QStringLiteral("0.7500"));
    // The model accepts only result-producing statements; a `Delete` makes construction throw.
    EXPECT_THROW(ModeloConsulta(cx, QStringLiteral("Delete From Muchos")), ErrorBD);
}

// Test names end in `Tcp` or `Embebida` instead of a number, so a failure shows which path it came
// from.
INSTANTIATE_TEST_SUITE_P(Vias, CapaBD, ::testing::Values(Via::Embebida, Via::Tcp),
                         [](const auto& info) { return info.param == Via::Tcp ? "Tcp" : "Embebida"; });

} // namespace
