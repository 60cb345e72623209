/*
 * Renders a window of the program without a screen and saves it as a PNG file. lee parses the
 * command into a Peticion. captura then either builds the new-company wizard alone, or logs in as
 * SYSDBA through the main form's access window and opens the requested option: modal options and
 * the terminals dialog are built directly, while other options open through the main form and are
 * taken out of its tab. An optional record key and tab are applied, then the window is sized,
 * shown, given a few event passes and grabbed. The messages recorded since the start are printed
 * afterwards.
 */
#include "admin/Captura.h"

#include "admin/Ordenes.h"
#include "app/Main.h"
#include "app/NuevaEmpresa.h"
#include "app/Opciones.h"
#include "app/Password.h"
#include "app/VentanasBasicas.h"
#include "masterdata/Estaciones.h"
#include "ui/Mensaje.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include <memory>

namespace {

// Printed to out on --help, and to err after any problem with the command line.
const QString kAyudaCaptura = QString::fromUtf8(
    "Uso: chelvo-admin captura RUTA OPCION ARCHIVO.png [opciones]\n"
    "\n"
    "Entra como SYSDBA a la empresa de RUTA (motor embebido) por la ventana de\n"
    "acceso, abre la ventana de la opción (1 a 55) como lo hace el menú, sin\n"
    "pantalla, y guarda su imagen en ARCHIVO.png. Después muestra, uno por línea,\n"
    "los mensajes que aparecieron desde el acceso; a las preguntas se les\n"
    "responde con su último botón.\n"
    "\n"
    "Opciones:\n"
    "  --ancho W    ancho de la ventana en pixeles (1024 si se omite)\n"
    "  --alto H     alto de la ventana en pixeles (720 si se omite)\n"
    "  --clave K    muestra el registro de clave K (AAAA-MM-DD si es una fecha)\n"
    "  --pestana N  muestra la pestaña N (1 la primera) de una ventana con pestañas\n"
    "\n"
    "Con OPCION «asistente» muestra el asistente de empresa nueva, sin entrar a\n"
    "ninguna empresa (RUTA no se usa); --pestana N es su página N.\n"
    "Con OPCION «estaciones» muestra el diálogo Estaciones del botón de la barra\n"
    "de herramientas.\n"
    "\n"
    "La contraseña de SYSDBA, si la hay, se toma de la variable CHELVO_CLAVE.\n"
    "Termina con 0 si guardó la imagen, 1 si no pudo abrir la base de datos o\n"
    "guardar el archivo y 2 si la orden está mal escrita.\n");

// The new-company wizard has no option number of its own.
constexpr int kOpcionAsistente = -1;
// Nor the terminals dialog of the tool bar.
constexpr int kOpcionEstaciones = -2;

// The parsed request. conClave tells a given empty key apart from no key at all.
struct Peticion {
    QString ruta;
    int opcion = 0;
    QString archivo;
    int ancho = 1024;
    int alto = 720;
    QString clave;
    bool conClave = false;
    int pestana = 0;  // 0: as the window opens
};

// The problem with the command line, or empty when it reads well.
QString lee(const QStringList& args, Peticion& p, bool& ayuda)
{
    // Only four options exist, and each one takes a value. --clave is kept verbatim. --pestana
    // must be at least 1. --ancho and --alto must lie within 16 to 8000 pixels, so "--ancho 10" is
    // rejected.
    QStringList posicionales;
    for (int i = 0; i < args.size(); ++i) {
        const QString& x = args[i];
        if (x == u"--help" || x == u"-h") {
            ayuda = true;
        } else if (x.startsWith(u"--")) {
            const QString nombre = x.mid(2);
            if (nombre != u"ancho" && nombre != u"alto" && nombre != u"clave" && nombre != u"pestana")
                return QStringLiteral("Opción desconocida: %1").arg(x);
            if (i + 1 >= args.size())
                return QStringLiteral("Falta el valor de %1").arg(x);
            const QString valor = args[++i];
            if (nombre == u"clave") {
                p.clave = valor;
                p.conClave = true;
                continue;
            }
            bool ok = false;
            const int n = valor.toInt(&ok);
            if (nombre == u"pestana") {
                if (!ok || n < 1)
                    return QStringLiteral("El valor de %1 debe ser un número de pestaña desde 1").arg(x);
                p.pestana = n;
                continue;
            }
            if (!ok || n < 16 || n > 8000)
                return QStringLiteral("El valor de %1 debe ser un número de pixeles entre 16 y 8000").arg(x);
            (nombre == u"ancho" ? p.ancho : p.alto) = n;
        } else {
            posicionales << x;
        }
    }
    // With help asked for, missing or extra positionals are not reported.
    if (ayuda)
        return {};
    if (posicionales.size() < 3)
        return QStringLiteral("Faltan la ruta, la opción o el archivo de la imagen");
    if (posicionales.size() > 3)
        return QStringLiteral("Sobra el argumento «%1»").arg(posicionales[3]);
    p.ruta = posicionales[0];
    p.archivo = posicionales[2];
    // The words "asistente" and "estaciones" are tested before numbers. Anything else must parse
    // as an integer that opcion() knows, so "abc" and unknown numbers are rejected alike.
    if (posicionales[1] == u"asistente") {
        p.opcion = kOpcionAsistente;
        return {};
    }
    if (posicionales[1] == u"estaciones") {
        p.opcion = kOpcionEstaciones;
        return {};
    }
    bool ok = false;
    p.opcion = posicionales[1].toInt(&ok);
    if (!ok || !opcion(p.opcion))
        return QStringLiteral("La opción %1 no existe").arg(posicionales[1]);
    return {};
}

// Prints every recorded message, confirmations included.
void imprimeMensajes(const RegistroDeMensajes& mensajes, QTextStream& out)
{
    for (const RegistroDeMensajes::Registro& m : mensajes.mensajes())
        out << enLineas(m.texto) << "\n";
}

} // namespace

int captura(const QStringList& args, QTextStream& out, QTextStream& err)
{
    Peticion p;
    bool ayuda = false;
    const QString problema = lee(args, p, ayuda);
    if (ayuda) {
        out << kAyudaCaptura;
        return 0;
    }
    if (!problema.isEmpty()) {
        err << problema << "\n\n" << kAyudaCaptura;
        return 2;
    }
    // Widgets need a QApplication; a bare QCoreApplication cannot render them.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        err << "La captura necesita la biblioteca de ventanas de Qt\n";
        return 1;
    }

    RegistroDeMensajes mensajes;
    // As the help text states, questions raised while capturing are answered with their last
    // button.
    mensajes.respondeConElUltimo(true);
    if (p.opcion == kOpcionAsistente) {
        // Its proposed data folder goes to a scratch folder, not the program's.
        QTemporaryDir carpeta;
        TfrmNuevaEmpresa asistente(carpeta.path(), QDate::currentDate());
        asistente.setMinimumSize(1, 1);
        asistente.resize(p.ancho, p.alto);
        asistente.show();
        // Advances pestana minus 1 pages, but stops once the current page reaches
        // wzArchivoDeDatos. With pestana 0 or 1 it stays on the first page.
        for (int i = 1; i < p.pestana && asistente.currentId() < TfrmNuevaEmpresa::wzArchivoDeDatos; ++i)
            asistente.next();
        // Lets pending layout and paint events run, so the grab shows the finished window.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        const bool guardada = asistente.grab().save(p.archivo, "PNG");
        imprimeMensajes(mensajes, out);
        if (!guardada) {
            err << "No se pudo guardar la imagen " << p.archivo << "\n";
            return 1;
        }
        return 0;
    }
    // The main form's access window is the only way in. When it is not available, the messages
    // explain why and the exit code is 1.
    TMainForm main;
    main.resize(p.ancho, p.alto);
    main.ActivarUsuario();
    TfrmPassword* acceso = main.ventanaDeAcceso();
    if (!acceso) {
        imprimeMensajes(mensajes, out);
        return 1;
    }
    // Fills the fields as a person would, with an empty server so that the embedded engine is
    // used.
    acceso->edUsuario()->setText(QStringLiteral("SYSDBA"));
    acceso->edPassword()->setText(qEnvironmentVariable("CHELVO_CLAVE"));
    acceso->edServidor()->clear();
    acceso->edBaseDeDatos()->setText(p.ruta);
    acceso->cbRecordar()->setChecked(false);  // a picture never changes the company list
    acceso->Aceptar();
    // Success needs an active connection, a program still running and a current user set by the
    // login.
    if (!main.conexion().activa() || main.programaTerminado() || main.sesion().UsuarioActual.isEmpty()) {
        imprimeMensajes(mensajes, out);
        err << "No se pudo abrir la base de datos " << p.ruta << "\n";
        return 1;
    }

    // A modal option is built as its menu item builds it, but not run.
    const Opcion* o = opcion(p.opcion);
    // Windows built here are owned by propia and destroyed on return.
    std::unique_ptr<QWidget> propia;
    QWidget* ventana = nullptr;
    if (p.opcion == kOpcionEstaciones) {
        propia.reset(creaDialogoEstaciones(main));
        ventana = propia.get();
    } else if (o->esModal()) {
        const FabricaDeVentana fabrica = fabricaDeVentana(p.opcion);
        // An option without a factory shows the placeholder dialog, titled with its node text.
        propia.reset(fabrica ? fabrica(main) : creaDialogoEnConstruccion(&main, o->textoNodo()));
        ventana = propia.get();
    } else {
        ventana = main.abreOpcion(p.opcion);
        if (!ventana) {
            imprimeMensajes(mensajes, out);
            err << "No se pudo abrir la opción " << p.opcion << "\n";
            return 1;
        }
        // Out of its tab, so it takes exactly the size asked for.
        main.sPageControl()->removeTab(main.sPageControl()->indexOf(ventana));
        ventana->setParent(nullptr);
    }
    // Tries the window itself first, then the first descendant in findChildren order that can show
    // a record by key. If none can, the exit code is 2.
    if (p.conClave) {
        auto* conClave = dynamic_cast<VentanaConClave*>(ventana);
        // A dialog shows the record through the window it holds.
        for (QWidget* w : ventana->findChildren<QWidget*>()) {
            if (!conClave)
                conClave = dynamic_cast<VentanaConClave*>(w);
        }
        if (!conClave) {
            imprimeMensajes(mensajes, out);
            err << "La ventana de la opción " << p.opcion << " no muestra registros por su clave\n";
            return 2;
        }
        conClave->muestraClave(p.clave);
    }
    // The first QTabWidget found is used, with a tab number counted from 1.
    if (p.pestana > 0) {
        auto* pestanas = ventana->findChild<QTabWidget*>();
        if (!pestanas || p.pestana > pestanas->count()) {
            imprimeMensajes(mensajes, out);
            err << "La ventana de la opción " << p.opcion << " no tiene la pestaña " << p.pestana << "\n";
            return 2;
        }
        pestanas->setCurrentIndex(p.pestana - 1);
    }
    // Exactly the size asked for, even below what the layout would like:
    // the picture shows what a person with that window would see.
    ventana->setMinimumSize(1, 1);
    ventana->resize(p.ancho, p.alto);
    ventana->show();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    // A key may leave one of the window's dialogs open: the picture is of it.
    QWidget* retrato = ventana;
    // When several dialogs are visible, the last one found is captured.
    for (QDialog* d : ventana->findChildren<QDialog*>())
        if (d->isVisible())
            retrato = d;
    // The grab renders only the chosen widget, at the size set above.
    const bool guardada = retrato->grab().save(p.archivo, "PNG");
    imprimeMensajes(mensajes, out);
    if (!guardada) {
        err << "No se pudo guardar la imagen " << p.archivo << "\n";
        return 1;
    }
    return 0;
}
