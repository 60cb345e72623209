#include "app/Actualizacion.h"
#include "schema/Creacion.h"
#include "schema/Verificacion.h"
#include "support/BaseDePrueba.h"
#include "support/ImprimeQt.h"
#include "support/ServidorPrueba.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <filesystem>

namespace {

const EmpresaNueva kEmpresa{QStringLiteral("Interrumpida, S.A."), QStringLiteral("XAXX010101000"), 0};

// Where a creation is made to fail: as each step begins (announced through
// the progress callback), at the end of the engine, and in the data loaded
// after the company is whole.
const char* const kPuntosDeFalla[] = {"Tabla Empresa", "Catálogos del sistema", "Diccionario de datos",
                                      "Roles y derechos", "Procedimientos y vista de asistencia", "motor",
                                      "despues"};

// Runs creaEmpresa with the whole engine and a failure at `punto`; `mientras`
// looks at what lies under the requested name just before the failure.
void creaYFallaEn(const ParametrosConexion& p, const QString& punto, const std::function<void()>& mientras)
{
    auto falla = [&](const QString& aqui) {
        if (aqui != punto)
            return;
        mientras();
        throw ErrorBD(QStringLiteral("falla de prueba en ") + aqui);
    };
    try {
        creaEmpresa(
            p, kEmpresa, falla,
            [&](const Conexion& cx) {
                Actualizacion(cx).instalaMotor();
                falla(QStringLiteral("motor"));
            },
            [&](const Conexion&) { falla(QStringLiteral("despues")); });
        ADD_FAILURE() << "creaEmpresa debió fallar en " << punto.toStdString();
    } catch (const ErrorBD& e) {
        EXPECT_TRUE(e.mensaje().contains(QStringLiteral("falla de prueba en ") + punto)) << e.mensaje().toStdString();
    }
}

QStringList archivosDe(const QString& carpeta)
{
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// Embedded: the requested name appears only when the company is whole, and
// a failure anywhere leaves the folder as it was.
TEST(CreaEmpresa, embebidaNoDejaNadaALaMitad)
{
    const QString carpeta = basesDePrueba::carpeta() + QStringLiteral("/interrumpida");
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString ruta = carpeta + QStringLiteral("/Empresa.fdb");
    for (const char* punto : kPuntosDeFalla) {
        bool visto = false;
        creaYFallaEn(basesDePrueba::embebida(ruta), QString::fromUtf8(punto), [&] {
            visto = true;
            EXPECT_FALSE(QFileInfo::exists(ruta)) << punto;
            EXPECT_EQ(archivosDe(carpeta).size(), 1) << punto;  // the one being built, under another name
        });
        EXPECT_TRUE(visto) << punto;
        EXPECT_EQ(archivosDe(carpeta), QStringList()) << punto;
    }

    creaEmpresa(basesDePrueba::embebida(ruta), kEmpresa, {},
                [](const Conexion& cx) { Actualizacion(cx).instalaMotor(); });
    EXPECT_EQ(archivosDe(carpeta), QStringList{QStringLiteral("Empresa.fdb")});
    namespace fs = std::filesystem;
    EXPECT_EQ(fs::status(ruta.toStdString()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    Conexion cx = Conexion::abre(basesDePrueba::embebida(ruta));
    EXPECT_EQ(diferenciasDeEsquema(cx), QStringList());
    cx.cierra();

    // A second creation leaves the first one alone.
    try {
        creaEmpresa(basesDePrueba::embebida(ruta), kEmpresa);
        ADD_FAILURE() << "se sobrescribió " << ruta.toStdString();
    } catch (const ErrorBD& e) {
        EXPECT_EQ(e.mensaje(), QStringLiteral("El archivo %1 ya existe; no se sobrescribe").arg(ruta));
    }
    cx = Conexion::abre(basesDePrueba::embebida(ruta));
    EXPECT_EQ(diferenciasDeEsquema(cx), QStringList());
}

// Over TCP the database has its name from the start: until the `Empresa`
// row, written last, it reads as incomplete; a failure drops it.
TEST(CreaEmpresa, porServidorSeVeIncompletaHastaElFinal)
{
    ServidorPrueba& s = ServidorPrueba::instancia();
    const QString ruta = s.carpetaDatos() + QStringLiteral("/interrumpida.fdb");
    for (const char* punto : {"Catálogos del sistema", "Procedimientos y vista de asistencia", "Datos de la empresa",
                              "despues"}) {
        const QString aqui = QString::fromUtf8(punto);
        creaYFallaEn(s.parametros(ruta), aqui, [&] {
            const QStringList d = diferenciasDeEsquema(Conexion::abre(s.parametros(ruta)));
            if (aqui == u"despues") {
                EXPECT_EQ(d, QStringList());  // whole; only the extra data was loading
            } else {
                EXPECT_TRUE(d.contains(QStringLiteral("La tabla Empresa no tiene su registro")))
                    << punto << "\n" << d.join(u'\n').toStdString();
            }
            if (aqui == u"Datos de la empresa") {
                EXPECT_EQ(d, QStringList{QStringLiteral("La tabla Empresa no tiene su registro")});
            }
        });
        EXPECT_FALSE(QFileInfo::exists(ruta)) << punto;
    }

    creaEmpresa(s.parametros(ruta), kEmpresa, {}, [](const Conexion& cx) { Actualizacion(cx).instalaMotor(); });
    try {
        creaEmpresa(s.parametros(ruta), kEmpresa);
        ADD_FAILURE() << "se sobrescribió " << ruta.toStdString();
    } catch (const ErrorBD& e) {
        EXPECT_EQ(e.mensaje(), QStringLiteral("El archivo %1 ya existe en el servidor %2; no se sobrescribe")
                                   .arg(ruta, s.servidor()));
    }
    Conexion cx = Conexion::abre(s.parametros(ruta));
    EXPECT_EQ(diferenciasDeEsquema(cx), QStringList());
    cx.eliminaBaseDeDatos();
}

} // namespace
