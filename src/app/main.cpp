/*
 * Starts the application: creates the main window, makes the program directory the working
 * directory and shows the window. When the Init preference reads "Si" (trimmed, in any case), the
 * new-company wizard runs modally before the user is activated. Then the event loop runs. Any
 * std::exception escaping this block is shown as an error, and the process exits with 1.
 */
#include "app/Main.h"
#include "app/Password.h"
#include "app/NuevaEmpresa.h"
#include "platform/Preferencias.h"
#include "ui/Mensaje.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Chelvo"));
    QApplication::setApplicationName(QStringLiteral("Chelvo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Chelvo 2.5"));
    try {
        TMainForm principal;
        // From here on, relative paths resolve against the program directory.
        QDir::setCurrent(principal.sesion().DirectorioPrograma);
        principal.show();
        // A first start creates the company before anyone logs in.
        if (Preferencias::lee(QStringLiteral("Init")).trimmed().compare(QStringLiteral("Si"), Qt::CaseInsensitive) == 0) {
            TfrmNuevaEmpresa asistente(principal.sesion().DirectorioPrograma, QDate::currentDate(), &principal);
            asistente.exec();
        }
        principal.ActivarUsuario();
        return app.exec();
    } catch (const std::exception& e) {
        Mensaje(TipoMensaje::Error, QString::fromLocal8Bit(e.what()));
        return 1;
    }
}
