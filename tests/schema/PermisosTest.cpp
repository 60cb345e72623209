/*
 * Checks the grant tables the schema builds. The two roles differ only in their rights on
 * Usuarios. Argument 0 of concesionesDeUsuario gets SELECT there and argument 1 gets ALL.
 * sqlConcesion writes Grant statements and throws ErrorBD for grantee names it refuses.
 */
#include "db/ErrorBD.h"
#include "schema/Permisos.h"
#include "support/ImprimeQt.h"

#include <gtest/gtest.h>

namespace {

// Returns the privilege string of the first grant whose object matches exactly, including case, or
// an empty string when none does, so an object with no grant compares equal to QString().
QString privilegiosSobre(const std::vector<Concesion>& v, const QString& objeto)
{
    for (const Concesion& c : v)
        if (c.objeto == objeto)
            return c.privilegios;
    return {};
}

TEST(Permisos, losRolesSoloDifierenEnUsuarios)
{
    const auto admin = concesionesDeRol(QStringLiteral("Administrador"));
    const auto normal = concesionesDeRol(QStringLiteral("Normal"));
    EXPECT_EQ(privilegiosSobre(admin, QStringLiteral("Usuarios")), QStringLiteral("SELECT,INSERT,UPDATE,DELETE"));
    EXPECT_EQ(privilegiosSobre(normal, QStringLiteral("Usuarios")), QStringLiteral("SELECT"));
    // Pointers avoid copying the vectors, and every check in the loop must hold for both roles
    // alike.
    for (const auto* v : {&admin, &normal}) {
        EXPECT_EQ(privilegiosSobre(*v, QStringLiteral("Bitacora")), QStringLiteral("SELECT,INSERT"));
        EXPECT_EQ(privilegiosSobre(*v, QStringLiteral("TipoDia")), QStringLiteral("SELECT"));
        EXPECT_EQ(privilegiosSobre(*v, QStringLiteral("NumBitacora")), QStringLiteral("USAGE"));
        // The empty string here means neither role gets any grant on this object.
        EXPECT_EQ(privilegiosSobre(*v, QStringLiteral("ASUsuarios")), QString());
    }
}

TEST(Permisos, losUsuariosNormalesNoCambianUsuarios)
{
    EXPECT_EQ(privilegiosSobre(concesionesDeUsuario(0), QStringLiteral("Usuarios")), QStringLiteral("SELECT"));
    EXPECT_EQ(privilegiosSobre(concesionesDeUsuario(1), QStringLiteral("Usuarios")), QStringLiteral("ALL"));
    EXPECT_EQ(privilegiosSobre(concesionesDeAdministradorNuevo(), QStringLiteral("ChecadasComedor2")), QStringLiteral("ALL"));
    EXPECT_EQ(privilegiosSobre(concesionesDeTablaNueva(QStringLiteral("Bitacora")), QStringLiteral("Bitacora")),
              QStringLiteral("SELECT,INSERT"));
}

TEST(Permisos, sentenciaDeConcesion)
{
    EXPECT_EQ(sqlConcesion({"SELECT,INSERT", "Bitacora", Concesion::Objeto::Tabla}, QStringLiteral("Normal")),
              QStringLiteral("Grant SELECT,INSERT On Bitacora To Normal"));
    EXPECT_EQ(sqlConcesion({"EXECUTE", "P_INIT_DIA", Concesion::Objeto::Procedimiento}, QStringLiteral("JUAN"), true),
              QStringLiteral("Grant EXECUTE On Procedure P_INIT_DIA To JUAN With Grant Option"));
    EXPECT_EQ(sqlConcesion({"USAGE", "NumChecada", Concesion::Objeto::Generador}, QStringLiteral("Normal")),
              QStringLiteral("Grant USAGE On Generator NumChecada To Normal"));
    // Each refused grantee must throw instead of producing a statement: PUBLIC in either case,
    // text with a semicolon or a space, an empty name and one starting with a digit. The streamed
    // name labels which case failed.
    for (const char* malo : {"PUBLIC", "public", "PUBLIC; Drop Table Empresa", "Juan Perez", "", "1abc"})
        EXPECT_THROW(sqlConcesion({"ALL", "Empleados", Concesion::Objeto::Tabla}, QString::fromLatin1(malo)), ErrorBD) << malo;
}

} // namespace
