/*
 * Tests the path and desktop helpers. DirectorioEscribible picks the program folder when it is a
 * writable directory; otherwise it creates and returns the fallback data folder, with each result
 * ending in '/'. DirectorioPrograma applies that choice to the running executable. The user and
 * machine names must not be empty. AbrirArchivo hands existing files to the desktop as absolute
 * file URLs, and a recording slot object stands in for the desktop.
 */
#include "platform/Rutas.h"

#include "support/ImprimeQt.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace {

TEST(DirectorioEscribible, PrefiereLaCarpetaDelProgramaSiSePuedeEscribir)
{
    QTemporaryDir dir;
    const QString programa = dir.filePath("bin");
    const QString datos = dir.filePath("datos/Chelvo");
    ASSERT_TRUE(QDir().mkpath(programa));

    // The program folder comes back with a single trailing slash whether or not the argument
    // already had one.
    EXPECT_EQ(DirectorioEscribible(programa, datos), programa + "/");
    EXPECT_EQ(DirectorioEscribible(programa + "/", datos), programa + "/");
    // The fallback folder is not created when it is not chosen.
    EXPECT_FALSE(QDir(datos).exists());
}

TEST(DirectorioEscribible, SiNoUsaLaAlternaYLaCrea)
{
    QTemporaryDir dir;
    const QString datos = dir.filePath("datos/Chelvo");
    QFile archivo(dir.filePath("archivo"));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.close();

    // A missing path, a path to a plain file and an empty string all fail as program folders; the
    // fallback is created on the first pass and returned again on the next ones.
    for (const QString& programa : {dir.filePath("no-existe"), archivo.fileName(), QString()}) {
        EXPECT_EQ(DirectorioEscribible(programa, datos), datos + "/") << programa.toStdString();
        EXPECT_TRUE(QDir(datos).exists());
    }
}

TEST(DirectorioPrograma, EsLaCarpetaDelEjecutable)
{
    int argc = 1;
    char nombre[] = "test_platform";
    char* argv[] = {nombre, nullptr};
    // applicationDirPath needs a live QCoreApplication; argc and argv are locals because Qt keeps
    // references to them for the application's lifetime.
    QCoreApplication app(argc, argv);

    // Whichever folder is chosen, it must end in '/' and be a writable directory.
    const QString directorio = DirectorioPrograma();
    EXPECT_TRUE(directorio.endsWith('/'));
    EXPECT_TRUE(QFileInfo(directorio).isDir());
    EXPECT_TRUE(QFileInfo(directorio).isWritable());
    // The build tree is normally writable; run by another user it is not.
    const QString programa = QCoreApplication::applicationDirPath();
    if (QFileInfo(programa).isWritable())
        EXPECT_EQ(directorio, programa + "/");
    else
        EXPECT_EQ(directorio,
                  QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/");
}

TEST(Sistema, NombresDelUsuarioYDelEquipo)
{
    EXPECT_FALSE(NombreUsuarioSistema().isEmpty());
    EXPECT_FALSE(NombreEquipo().isEmpty());
}

// Stands in for the desktop so no real application is started.
class Escritorio : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> abiertas;
public slots:
    // Records the URL instead of launching anything; it must be a slot because setUrlHandler
    // invokes it by name.
    void abre(const QUrl& url) { abiertas.append(url); }
};

TEST(AbrirArchivo, AbreConLaAplicacionDelEscritorio)
{
    Escritorio escritorio;
    QDesktopServices::setUrlHandler("file", &escritorio, "abre");

    QTemporaryDir dir;
    const QString ruta = dir.filePath("Reporte de asistencia.xlsx");
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.close();

    EXPECT_FALSE(AbrirArchivo(dir.filePath("no-existe.xlsx")));
    EXPECT_FALSE(AbrirArchivo(QString()));
    EXPECT_TRUE(escritorio.abiertas.isEmpty());  // nothing is tried for a missing file

    // A relative path still reaches the desktop as an absolute file URL.
    const QString anterior = QDir::currentPath();
    QDir::setCurrent(dir.path());
    EXPECT_TRUE(AbrirArchivo("Reporte de asistencia.xlsx"));
    // The working directory is restored right away, so later tests do not run from the temporary
    // folder.
    QDir::setCurrent(anterior);

    // Unset before the assertions, so a failing ASSERT cannot leave the handler pointing at an
    // object about to be destroyed.
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(escritorio.abiertas.size(), 1);
    // Only the relative-path call reached the handler, and it arrived as the full path of the
    // file.
    EXPECT_EQ(escritorio.abiertas.front(), QUrl::fromLocalFile(ruta));
}

}  // namespace

#include "RutasTest.moc"
