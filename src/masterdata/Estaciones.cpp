/*
 * Keeps the terminals catalogue: a TfrmCatalogo over the ASTerminales table, described once by
 * hazEstaciones, plus a password edit and a button that reads serial and model from the device
 * through LectorDeTerminal. A good read sets datosLeidos_, and the core's revisaAntesDeEscribir
 * hook refuses every save until it is set; clearing the form and each save reset it.
 * LectorDeTerminal connects, reads and disconnects within one Lee call, keeping the device's
 * keypad disabled only while it reads.
 */
#include "masterdata/Estaciones.h"

#include "db/ErrorBD.h"
#include "terminales/TerminalDeRed.h"
#include "ui/ContextoDeVentana.h"
#include "ui/Mensaje.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kAceptar = QStringLiteral("Aceptar");
// Column name of the communication password; it is both a catalogue field and the key under which
// leeControles and muestra move the text of edPassword_ through the core's values.
const QString kPassword = QStringLiteral("PasswordFB");
constexpr int kMaquina = 1;

// The columns' room: the password column holds 30 characters.
constexpr int kLargoDeTexto = 100;
constexpr int kLargoDePassword = 30;

// Builds the catalogue description: table, key column, labels, messages and the loader;
// miembroEstaciones calls it only once.
MiembroDeCatalogo hazEstaciones()
{
    MiembroDeCatalogo m;
    m.ventana = QStringLiteral("TfrmEstaciones");
    m.entidad = QStringLiteral("Estacion");
    m.tabla = QStringLiteral("ASTerminales");
    m.columnaClave = QStringLiteral("Estacion");
    m.claveCorta = false;
    m.etiquetaClave = QStringLiteral("Estación Número *");
    m.descripcion = {QStringLiteral("Descripcion"), QStringLiteral("edDescripcion"), QStringLiteral("Descripción o ubicación *")};
    m.campos = {{QStringLiteral("IP"), QStringLiteral("edIP"), QStringLiteral("IP")},
                {QStringLiteral("Modelo"), QStringLiteral("edModelo"), QStringLiteral("Modelo")},
                {QStringLiteral("Serial"), QStringLiteral("edSerial"), QStringLiteral("Serial")},
                {kPassword, QStringLiteral("edPassword"), QStringLiteral("Password"), TipoDeCampoDeCatalogo::Texto, true}};
    m.seleccion = MiembroDeSeleccion::Estaciones;
    m.modoDeSeleccion = QStringLiteral("Estaciones");
    m.botonDeSeleccion = QStringLiteral("sbSeleccionaEstaciones");
    m.pistaDeSeleccion = QStringLiteral("Seleccionar un Estaciones (Ctrl+B)");
    m.faltaDescripcion = QStringLiteral("Falta la descripción de la Estación");
    m.claveDuplicada = QStringLiteral(" ya esta asignada a otra Estación");
    m.suprimido = QStringLiteral("La Estación ha sido suprimida por otro medio");
    m.suprimidoBaja = QStringLiteral("La estación ha sido suprimida por otro medio");
    m.prefijoBitacora = QStringLiteral("Estaciones. ");
    m.tema = QStringLiteral("Estaciones");
    // Loader for one key: copies the five columns of the matching row into the record and returns
    // true. A database error shows its text and returns false; no matching row shows the "no ha
    // sido registrada" message with the key and also returns false.
    m.trae = [](ContextoDeVentana& ctx, int clave, Registro& r) {
        try {
            Transaccion tr(ctx.conexion(), ModoTransaccion::SoloLectura);
            Consulta q(tr, QStringLiteral("Select * From ASTerminales Where Estacion = :Estacion "));
            q.param(QStringLiteral("Estacion"), clave);
            if (auto f = q.primera()) {
                for (const char* c : {"Descripcion", "IP", "Modelo", "Serial", "PasswordFB"})
                    r.insert(QString::fromLatin1(c), (*f)[QString::fromLatin1(c)]);
                return true;
            }
        } catch (const ErrorBD& e) {
            Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, ctx.ventanaPrincipal());
            return false;
        }
        Mensaje(TipoMensaje::Informacion, QStringLiteral("La Estación %1 no ha sido registrada").arg(clave), {kAceptar},
                ctx.ventanaPrincipal());
        return false;
    };
    m.siNoExiste = SiNoExiste::VaciaEtiquetaYClave;
    return m;
}

// The wait cursor for as long as the terminal is spoken to.
class CursorDeEspera {
public:
    // The cursor is set on construction and restored on destruction, so any exit from the scope,
    // an exception included, undoes exactly one override; copying is deleted so the restore can't
    // run twice.
    CursorDeEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorDeEspera() { QApplication::restoreOverrideCursor(); }
    CursorDeEspera(const CursorDeEspera&) = delete;
    CursorDeEspera& operator=(const CursorDeEspera&) = delete;
};

} // namespace

// --- Reading a terminal ------------------------------------------------------

QString MensajeDeConexion(int codigo)
{
    // The rejected-password code gets the hint about the terminal's password; any other code gets
    // the plain text, both ending with the number.
    if (codigo == Terminal::kClaveRechazada)
        return QStringLiteral("¡No se ha podido establecer conexión con la terminal!, necesita el password de la terminal, "
                              "Código de error: %1")
            .arg(codigo);
    return QStringLiteral("¡No se ha podido establecer conexión con la terminal! Código de error: %1").arg(codigo);
}

// Trimmed first: " 123 " gives 123, while "12a" and "" give 0 because toInt fails.
int ClaveDeTerminal(const QString& texto)
{
    bool ok = false;
    const int clave = texto.trimmed().toInt(&ok);
    return ok ? clave : 0;
}

// A null terminal falls back to TerminalDeRed, so terminal_ is never null and Lee can dereference
// it.
LectorDeTerminal::LectorDeTerminal(std::unique_ptr<Terminal> terminal)
    : terminal_(terminal ? std::move(terminal) : std::make_unique<TerminalDeRed>())
{
}

LectorDeTerminal::~LectorDeTerminal() = default;

LecturaDeTerminal LectorDeTerminal::Lee(const QString& ip, int puerto, const QString& clave)
{
    Terminal& t = *terminal_;
    if (abierta_) {
        // A conversation left open: give the terminal back as it was.
        t.RefrescaDatos(kMaquina);
        t.HabilitaDispositivo(kMaquina, true);
        t.Desconecta();
        abierta_ = false;
    }
    // Always this terminal's own password: an empty edit is no password,
    // never the one typed for the terminal read before.
    t.FijaClaveDeComunicacion(ClaveDeTerminal(clave));
    LecturaDeTerminal r;
    // On a failed connect the result keeps conectada false and carries UltimoError; abierta_ stays
    // false because nothing was opened.
    if (!t.ConectaRed(ip.trimmed(), puerto)) {
        r.codigo = t.UltimoError();
        return r;
    }
    // Marked open before any read, so if a read below throws, the next Lee first enables the
    // keypad and disconnects.
    abierta_ = true;
    r.conectada = true;
    // The keypad stays disabled only for the two reads and is enabled again before disconnecting.
    t.HabilitaDispositivo(kMaquina, false);
    QString texto;
    if (t.LeeNumeroDeSerie(kMaquina, texto))
        r.serial = texto;
    // Emptied so the model read starts from an empty buffer instead of the serial's text.
    texto.clear();
    if (t.LeeCodigoDeProducto(kMaquina, texto))
        r.modelo = texto;
    t.HabilitaDispositivo(kMaquina, true);
    t.Desconecta();
    abierta_ = false;
    return r;
}

// --- The window ------------------------------------------------------------

const MiembroDeCatalogo& miembroEstaciones()
{
    // Function-local static: built on the first call and shared by every window afterwards.
    static const MiembroDeCatalogo m = hazEstaciones();
    return m;
}

TfrmEstaciones::TfrmEstaciones(ContextoDeVentana& ctx, QWidget* padre) : TfrmCatalogo(ctx, miembroEstaciones(), padre)
{
    edClave()->setObjectName(QStringLiteral("edEstacion"));
    lblClave()->setObjectName(QStringLiteral("lblEstacion"));
    // No help page for this dialog.
    if (auto* ayuda = findChild<QToolButton*>(QStringLiteral("btnAyuda")))
        ayuda->hide();
    for (const char* c : {"Descripcion", "IP", "Modelo", "Serial"})
        edCampo(QString::fromLatin1(c))->setMaxLength(kLargoDeTexto);
    // Model and serial come from the device.
    edCampo(QStringLiteral("Modelo"))->setReadOnly(true);
    edCampo(QStringLiteral("Serial"))->setReadOnly(true);

    QGridLayout* g = rejillaDeCampos();
    // Appended below the base's last field row: the password at fila, the read button one row
    // lower in the value column.
    const int fila = g->rowCount();
    g->addWidget(new QLabel(QStringLiteral("Password"), this), fila, 0);
    auto* linea = new QHBoxLayout;
    edPassword_ = new QLineEdit(this);
    edPassword_->setObjectName(QStringLiteral("edPassword"));
    edPassword_->setMaxLength(kLargoDePassword);
    edPassword_->setEchoMode(QLineEdit::Password);
    edPassword_->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // "*"
    edPassword_->setMaximumWidth(200);
    linea->addWidget(edPassword_);
    cbMostrar_ = new QCheckBox(QStringLiteral("Mostrar"), this);
    cbMostrar_->setObjectName(QStringLiteral("cbMostrar"));
    // Mostrar switches only the echo mode; the text itself is unchanged.
    connect(cbMostrar_, &QCheckBox::toggled, this,
            [this](bool ver) { edPassword_->setEchoMode(ver ? QLineEdit::Normal : QLineEdit::Password); });
    linea->addWidget(cbMostrar_);
    linea->addStretch();
    g->addLayout(linea, fila, 1);

    btnLeer_ = new QPushButton(QStringLiteral("Leer datos de la terminal"), this);
    btnLeer_->setObjectName(QStringLiteral("btnLeerDatosTerminal"));
    connect(btnLeer_, &QPushButton::clicked, this, &TfrmEstaciones::btnLeerDatosTerminalClick);
    auto* boton = new QHBoxLayout;
    boton->addWidget(btnLeer_);
    boton->addStretch();
    g->addLayout(boton, fila + 1, 1);

    // Core hooks: clearing the form and a finished save both drop datosLeidos_, and a write is
    // allowed only while it is set, so every save needs a successful read after the last clear or
    // save.
    nucleo().alLimpiar = [this] { datosLeidos_ = false; };
    nucleo().revisaAntesDeEscribir = [this] {
        if (datosLeidos_)
            return true;
        Mensaje(TipoMensaje::Informacion, kDebeLeerTerminal, {kAceptar}, ctx_.ventanaPrincipal());
        return false;
    };
    nucleo().alGuardar = [this] { datosLeidos_ = false; };
}

TfrmEstaciones::~TfrmEstaciones() = default;

void TfrmEstaciones::leeControles()
{
    // The base reads its fields first; the password then comes from edPassword_, replacing
    // whatever the base stored under that key.
    TfrmCatalogo::leeControles();
    nucleo().valores[kPassword] = edPassword_->text();
}

void TfrmEstaciones::muestra()
{
    // Same order on the way back: base fields, then the password from the core's values, an empty
    // text when the key is absent.
    TfrmCatalogo::muestra();
    edPassword_->setText(nucleo().valores.value(kPassword).toString());
}

void TfrmEstaciones::Trae(int clave)
{
    // Nuevo runs before the base load, so whatever Nuevo resets is reset on every load, found or
    // not.
    Nuevo();
    TfrmCatalogo::Trae(clave);
}

void TfrmEstaciones::Entrega(const Fila& fila)
{
    // The picked row's Estacion column is the key that gets loaded.
    TraeEstacion(fila[QStringLiteral("Estacion")].toInt());
}

void TfrmEstaciones::btnLeerDatosTerminalClick()
{
    // Cleared before anything else, so a read that fails leaves saving blocked even when an
    // earlier read had worked.
    datosLeidos_ = false;
    const QString ip = edCampo(QStringLiteral("IP"))->text().trimmed();
    if (ip.isEmpty()) {
        Mensaje(TipoMensaje::Informacion, kSinIPValida, {kAceptar}, ctx_.ventanaPrincipal());
        return;
    }
    LecturaDeTerminal r;
    {
        CursorDeEspera espera;
        // The password goes as typed; Lee turns it into a number through ClaveDeTerminal.
        r = lector_.Lee(ip, puerto_, edPassword_->text());
    }
    if (!r.conectada) {
        Mensaje(TipoMensaje::Error, MensajeDeConexion(r.codigo), {kAceptar}, ctx_.ventanaPrincipal());
        return;
    }
    // Each edit is overwritten only when its read worked; otherwise it keeps what it held, cursor
    // moved to 0 to show the start.
    if (r.serial) {
        edCampo(QStringLiteral("Serial"))->setText(*r.serial);
        edCampo(QStringLiteral("Serial"))->setCursorPosition(0);
    }
    if (r.modelo) {
        edCampo(QStringLiteral("Modelo"))->setText(*r.modelo);
        edCampo(QStringLiteral("Modelo"))->setCursorPosition(0);
    }
    // Set on any connection, even when neither serial nor model came back.
    datosLeidos_ = true;
}

QDialog* creaDialogoEstaciones(ContextoDeVentana& ctx, QWidget* padre)
{
    auto* d = new QDialog(padre);
    d->setObjectName(QStringLiteral("dlgEstaciones"));
    d->setWindowTitle(QStringLiteral("Estaciones"));
    d->setModal(true);
    auto* capa = new QVBoxLayout(d);
    capa->setContentsMargins(6, 6, 6, 6);
    // The window is a child of the dialog, so it is destroyed with it.
    capa->addWidget(new TfrmEstaciones(ctx, d));
    d->resize(960, 480);
    return d;
}
