/*
 * Checks the access-rights table: InitAccesos fills the fixed entries, PoneAccesos decodes an
 * 80-character string at one hex digit per entry into four flags, and TraeAcceso looks an entry up
 * by option name and login. It also checks the options table that opcion and opcionPorMenu search.
 */
#include "app/Accesos.h"
#include "app/Opciones.h"
#include "support/ImprimeQt.h"

#include <gtest/gtest.h>

namespace {

// InitAccesos has to run before PoneAccesos, which decodes rights into entries that already exist.
TablaDeAccesos tablaCon(const QString& accesos)
{
    TablaDeAccesos t;
    InitAccesos(t);
    PoneAccesos(t, accesos);
    return t;
}

TEST(Accesos, tablaInicial)
{
    TablaDeAccesos t;
    InitAccesos(t);
    EXPECT_EQ(t[0].Opcion, QStringLiteral("mnuEmpleados"));
    EXPECT_EQ(t[5].Opcion, QStringLiteral("mnuAplicarIncidencias"));
    EXPECT_EQ(t[6].Opcion, QStringLiteral("mnuAplicarIncidencias"));  // entry 7 repeats 6
    EXPECT_EQ(t[54].Opcion, QStringLiteral("mnuConfiguracion"));
    EXPECT_TRUE(t[55].Opcion.isEmpty());
    // Posicion is the entry's 1-based number, so t[k-1] must hold k for every entry.
    for (int k = 1; k <= kNumAccesos; ++k)
        EXPECT_EQ(t[static_cast<size_t>(k - 1)].Posicion, k);
    const int reportes[] = {2, 3, 8, 16, 20, 22, 31, 37, 44, 49};
    for (int k : reportes)
        EXPECT_TRUE(t[static_cast<size_t>(k - 1)].EsReporte) << k;
    for (int k : {1, 4, 17, 23, 43, 50, 55})
        EXPECT_FALSE(t[static_cast<size_t>(k - 1)].EsReporte) << k;
}

// The cases follow the bit values of each hex digit: 8 grants Abrir, 4 Nuevo, 2 Guardar and 1
// Suprimir, so 'C' is 8+4 and 'E' is 8+4+2. Lower-case 'f', 'G' and a space grant nothing. The
// round trip through AccesoToStrHex is only checked for 0-9 and A-F.
TEST(Accesos, digitosHexadecimales)
{
    struct Caso {
        char digito;
        bool abrir, nuevo, guardar, suprimir;
    } casos[] = {
        {'8', true, false, false, false}, {'C', true, true, false, false}, {'E', true, true, true, false},
        {'F', true, true, true, true},    {'0', false, false, false, false}, {'1', false, false, false, true},
        {'f', false, false, false, false}, {'G', false, false, false, false}, {' ', false, false, false, false},
    };
    for (const Caso& c : casos) {
        const TAcceso a = HexToAcceso(QChar(c.digito));
        EXPECT_EQ(a.Abrir, c.abrir) << c.digito;
        EXPECT_EQ(a.Nuevo, c.nuevo) << c.digito;
        EXPECT_EQ(a.Guardar, c.guardar) << c.digito;
        EXPECT_EQ(a.Suprimir, c.suprimir) << c.digito;
        if (QChar(c.digito).isDigit() || (c.digito >= 'A' && c.digito <= 'F')) {
            EXPECT_EQ(AccesoToStrHex(a), QChar(c.digito));
        }
    }
}

TEST(Accesos, cadenasDeAccesos)
{
    // Digit 0 ('F') grants everything on entry 1. Digit 22 ('8') grants only Abrir on entry 23,
    // the departments catalog.
    QString s(80, u'0');
    s[0] = u'F';
    s[22] = u'8';
    const TablaDeAccesos t = tablaCon(s);
    // The look-up ignores case, since the upper-case menu name finds entry 1.
    const TAcceso empleados = TraeAcceso(t, QStringLiteral("MNUEMPLEADOS"), QStringLiteral("juan"));
    EXPECT_TRUE(empleados.Abrir && empleados.Nuevo && empleados.Guardar && empleados.Suprimir);
    const TAcceso deptos = TraeAcceso(t, QStringLiteral("mnuCatalogoDeDepartamentos"), QStringLiteral("juan"));
    EXPECT_TRUE(deptos.Abrir);
    EXPECT_FALSE(deptos.Nuevo || deptos.Guardar || deptos.Suprimir);

    // 79 characters, or lower-case digits: nothing is granted.
    EXPECT_FALSE(tablaCon(QString(79, u'F'))[0].Abrir);
    // The same string in lower case also grants nothing, because 'f' is not read as a digit.
    EXPECT_FALSE(tablaCon(QString(80, u'f'))[0].Abrir);

    // SYSDBA, in any case, gets everything on options that are no reports.
    const TablaDeAccesos nada = tablaCon(QString(80, u'0'));
    // Any casing of SYSDBA gets all four rights on non-report entries, but only what the string
    // gives on reports. An unknown option name returns Posicion -1 even for SYSDBA.
    for (const char* login : {"SYSDBA", "sysdba", "SysDba"}) {
        const TAcceso a = TraeAcceso(nada, QStringLiteral("mnuCatalogoDeDepartamentos"), QString::fromLatin1(login));
        EXPECT_TRUE(a.Abrir && a.Nuevo && a.Guardar && a.Suprimir) << login;
        EXPECT_FALSE(TraeAcceso(nada, QStringLiteral("mnuReporteChecadas"), QString::fromLatin1(login)).Abrir);
    }
    EXPECT_EQ(TraeAcceso(nada, QStringLiteral("mnuNoExiste"), QStringLiteral("SYSDBA")).Posicion, -1);

    // Entry 7 shares entry 6's name: the look-up returns entry 6.
    QString seis(80, u'0');
    seis[5] = u'F';
    seis[6] = u'8';
    // With Abrir only on entry 7, getting Posicion 6 shows the look-up stops at the first match.
    EXPECT_EQ(TraeAcceso(tablaCon(seis), QStringLiteral("mnuAplicarIncidencias"), QStringLiteral("ana")).Posicion, 6);
}

TEST(Accesos, cadenasFijas)
{
    EXPECT_EQ(AccesosAdministrador(), QString(80, u'F'));
    const QString normal = AccesosNormal();
    ASSERT_EQ(normal.size(), 80);
    for (int k = 1; k <= 80; ++k) {
        // The normal profile has '0' at positions 1–2, 35–37 and 46–51, and '8' (open only)
        // everywhere else.
        const bool sinDerecho = k <= 2 || (k >= 35 && k <= 37) || (k >= 46 && k <= 51);
        EXPECT_EQ(normal[k - 1], sinDerecho ? u'0' : u'8') << k;
    }
    // What the rights editor stores reproduces a decoded string.
    EXPECT_EQ(AccesosDeTabla(tablaCon(normal)).left(55), normal.left(55));
}

TEST(Opciones, tablaCompleta)
{
    // 54 options exist: number 7 has none, 41 and 42 share a tab, 55 opens modally, and the menu
    // look-up ignores case.
    EXPECT_EQ(opciones().size(), 54u);
    EXPECT_EQ(opcion(7), nullptr);
    EXPECT_EQ(opcion(41)->nombreTab(), opcion(42)->nombreTab());
    EXPECT_TRUE(opcion(55)->esModal());
    EXPECT_EQ(opcionPorMenu(QStringLiteral("MNUCATALOGODEDEPARTAMENTOS"))->numero, 23);
    EXPECT_STREQ(opcion(23)->derechos, "NGS");
}

} // namespace
