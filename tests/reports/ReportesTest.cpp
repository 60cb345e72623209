/*
 * Tests the report store: ActualizaReporte loads a file's bytes into the Reportes table under a
 * key, replaces them on a second call and deletes the row when given a blank path, and TraeReporte
 * copies a stored template into a temporary file in a given folder. The fixture writes source
 * files into its own temporary folder and reads the table back sorted by key. A message log
 * records what the code shows the user, so each test can check for silence or for one specific
 * refusal.
 */
#include "reports/Reportes.h"

#include "db/Consulta.h"
#include "support/BaseDePrueba.h"
#include "ui/Mensaje.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

class AlmacenDeReportes : public PruebaConEmpresa {
protected:
    // Every call overwrites the same origen.xml, so the returned path holds only the latest
    // content; each ActualizaReporte call reads it before the next escribe replaces it.
    QString escribe(const QByteArray& contenido)
    {
        const QString ruta = carpeta.path() + QStringLiteral("/origen.xml");
        QFile f(ruta);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(contenido);
        return ruta;
    }

    // Uses a read-only transaction and sorts by key, so -18 always comes before 7 whatever the
    // insertion order.
    std::vector<std::pair<int, QByteArray>> filas()
    {
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        std::vector<std::pair<int, QByteArray>> r;
        for (const Fila& f : Consulta(tr, QStringLiteral("Select ClaveReporte, Reporte From Reportes Order By 1")).filas())
            r.emplace_back(f[0].toInt(), f[1].toByteArray());
        return r;
    }

    QTemporaryDir carpeta;
    // Collects the messages shown during the test, so a test can require none or inspect the last
    // one.
    RegistroDeMensajes mensajes;
};

TEST_F(AlmacenDeReportes, insertaReemplazaYBorra)
{
    using Filas = std::vector<std::pair<int, QByteArray>>;
    EXPECT_TRUE(ActualizaReporte(cx, 1, -18, escribe("uno")));
    EXPECT_EQ(filas(), (Filas{{-18, "uno"}}));
    EXPECT_TRUE(ActualizaReporte(cx, 1, -18, escribe("dos")));
    EXPECT_EQ(filas(), (Filas{{-18, "dos"}}));
    EXPECT_TRUE(ActualizaReporte(cx, 1, 7, escribe("consulta")));
    EXPECT_EQ(filas(), (Filas{{-18, "dos"}, {7, "consulta"}}));
    // A path of blanks deletes the key's row, just as the empty QString does below.
    EXPECT_TRUE(ActualizaReporte(cx, 1, -18, QStringLiteral("  ")));
    EXPECT_EQ(filas(), (Filas{{7, "consulta"}}));
    // Deleting a key without a row is harmless.
    EXPECT_TRUE(ActualizaReporte(cx, 1, -18, QString()));
    EXPECT_EQ(filas(), (Filas{{7, "consulta"}}));
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

TEST_F(AlmacenDeReportes, claveCeroYNivelNormalNoCambianNada)
{
    // Key 0 is refused silently; a zero level with a valid key is refused with the rights message,
    // and neither case writes a row.
    EXPECT_FALSE(ActualizaReporte(cx, 1, 0, escribe("x")));
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
    EXPECT_TRUE(filas().empty());
    EXPECT_FALSE(ActualizaReporte(cx, 0, -5, escribe("x")));
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Usted no tiene derechos para esta opción"));
    EXPECT_TRUE(filas().empty());
}

TEST_F(AlmacenDeReportes, traeAlArchivoTemporalDeLaClave)
{
    const QString dir = carpeta.path() + u'/';
    // An unknown key and key 0 both yield an empty path and create no file.
    EXPECT_EQ(TraeReporte(cx, dir, -7), QString());
    EXPECT_EQ(TraeReporte(cx, dir, 0), QString());
    ASSERT_TRUE(ActualizaReporte(cx, 1, -7, escribe("<plantilla/>")));
    const QString archivo = TraeReporte(cx, dir, -7);
    // The name is "Temp" followed by the key with its sign, so -7 gives Temp-7.fr3; the call below
    // shows that the folder separator is added when it is missing.
    EXPECT_EQ(archivo, dir + QStringLiteral("Temp-7.fr3"));
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("<plantilla/>"));
    // Only the owner may read a template copy.
    EXPECT_EQ(f.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    EXPECT_EQ(ArchivoTemporalDeReporte(QStringLiteral("/x"), 12), QStringLiteral("/x/Temp12.fr3"));
}

} // namespace
