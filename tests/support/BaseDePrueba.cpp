/*
 * Builds test databases from two templates, each made lazily on first request: a plain database
 * with the optional preparation applied, and a full company. Each test gets its own numbered copy
 * in the process's temporary folder. SetUp copies and opens the file embedded as SYSDBA, and
 * TearDown closes the connection before deleting the file.
 */
#include "support/BaseDePrueba.h"

#include "app/Actualizacion.h"
#include "schema/Creacion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace basesDePrueba {

namespace {

// A function-local static, so fijaPreparacion and copia share one callable whatever the order of
// static initialisation. It stays empty until it is set.
std::function<void(const Conexion&)>& preparacion()
{
    static std::function<void(const Conexion&)> f;
    return f;
}

QString nombreSeguro(QString s)
{
    // Every character that is not a letter or digit becomes an underscore, so a test name like
    // "a.b c" becomes a_b_c.
    for (QChar& c : s)
        if (!c.isLetterOrNumber())
            c = u'_';
    return s;
}

} // namespace

QString carpeta()
{
    // The XXXXXX is replaced by a random suffix, so test binaries running at the same time get
    // separate folders.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/chelvo-pruebas-XXXXXX"));
    return dir.path();
}

void fijaPreparacion(std::function<void(const Conexion&)> prepara)
{
    preparacion() = std::move(prepara);
}

ParametrosConexion embebida(const QString& ruta, const QString& rol)
{
    ParametrosConexion p;
    p.baseDeDatos = ruta;
    p.usuario = QStringLiteral("SYSDBA");
    p.rol = rol;
    return p;
}

namespace {

QString copiaDe(const QString& plantilla, const QString& nombre)
{
    // One counter serves both templates, so names stay unique even for repeated test names. The
    // third copy made in the process for a test x is x-3.fdb.
    static int contador = 0;
    const QString destino =
        carpeta() + QStringLiteral("/%1-%2.fdb").arg(nombreSeguro(nombre)).arg(++contador);
    // Throwing here stops the test before it tries to open a file that was never written.
    if (!QFile::copy(plantilla, destino))
        throw std::runtime_error("no se pudo copiar la base de datos de prueba");
    QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner);
    return destino;
}

} // namespace

QString copia(const QString& nombre)
{
    // The lambda runs on the first call only, so a preparation set after that moment never reaches
    // the template.
    static const QString plantilla = [] {
        const QString ruta = carpeta() + QStringLiteral("/plantilla.fdb");
        Conexion cx = Conexion::crea(embebida(ruta));
        if (preparacion())
            preparacion()(cx);
        cx.cierra();
        return ruta;
    }();
    return copiaDe(plantilla, nombre);
}

QString copiaEmpresa(const QString& nombre)
{
    static const QString plantilla = [] {
        const QString ruta = carpeta() + QStringLiteral("/empresa.fdb");
        // As chelvo-admin crear makes it: schema, procedures and view, company row.
        creaEmpresa(embebida(ruta), {QStringLiteral("Compañía de Prueba, S.A. de C.V."), QStringLiteral("XAXX010101000"), 2},
                    {}, [](const Conexion& cx) { Actualizacion(cx).instalaMotor(); });
        return ruta;
    }();
    return copiaDe(plantilla, nombre);
}

} // namespace basesDePrueba

void PruebaConBase::SetUp()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    ruta = basesDePrueba::copia(QString::fromLatin1(info->name()));
    cx = Conexion::abre(basesDePrueba::embebida(ruta));
}

void PruebaConBase::TearDown()
{
    cx.cierra();
    QFile::remove(ruta);
}

void PruebaConEmpresa::SetUp()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    ruta = basesDePrueba::copiaEmpresa(QString::fromLatin1(info->name()));
    cx = Conexion::abre(basesDePrueba::embebida(ruta, QStringLiteral("Administrador")));
}
