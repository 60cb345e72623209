#include "platform/Version.h"
#include "platform/Rutas.h"
#include "ui/Formatos.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Chelvo"));
    QApplication::setApplicationName(QStringLiteral("Chelvo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Chelvo 2.5"));
    fijaLocale();
    QDir::setCurrent(DirectorioPrograma());

    QMainWindow ventana;
    ventana.setWindowTitle(QStringLiteral("Chelvo ") + QLatin1String(kVersionChelvo));
    ventana.resize(1024, 700);
    ventana.show();
    return app.exec();
}
