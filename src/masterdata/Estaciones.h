#pragma once

#include "masterdata/Catalogo.h"
#include "terminales/Terminal.h"

#include <QString>
#include <memory>
#include <optional>

class QCheckBox;
class QDialog;
class QPushButton;


// --- Reading a terminal, shared by the window and chelvo-admin ---------------

inline constexpr int kPuertoDeTerminal = 4370;

inline const QString kSinIPValida = QStringLiteral("¡No se ha seleccionado una estación con IP válida!");
inline const QString kDebeLeerTerminal = QStringLiteral("Debe leer los datos de la terminal, para registrar Modelo y Serial");

// What one read of a terminal gave: the serial number and the model each
// only when its read worked.
struct LecturaDeTerminal {
    bool conectada = false;
    int codigo = 0;  // the terminal's last error when it did not connect
    std::optional<QString> serial;
    std::optional<QString> modelo;
};

// "¡No se ha podido establecer conexión con la terminal!…" for an error code.
QString MensajeDeConexion(int codigo);

// The numeric communication password of a typed text: 0 when empty or not a
// number.
int ClaveDeTerminal(const QString& texto);

// One terminal conversation at a time over one device object: connect,
// lock the keypad, read serial and model, free the keypad, let go.
class LectorDeTerminal {
public:
    // Without a device: the terminals' own TCP protocol.
    explicit LectorDeTerminal(std::unique_ptr<Terminal> terminal = {});
    ~LectorDeTerminal();

    LecturaDeTerminal Lee(const QString& ip, int puerto, const QString& clave);

private:
    std::unique_ptr<Terminal> terminal_;
    bool abierta_ = false;
};

// --- The window ------------------------------------------------------------

const MiembroDeCatalogo& miembroEstaciones();

// The terminals the punch server collects from: the catalogue skeleton with
// the communication password and the read of model and serial from the
// device, which every save needs first.
class TfrmEstaciones : public TfrmCatalogo {
    Q_OBJECT
public:
    explicit TfrmEstaciones(ContextoDeVentana& ctx, QWidget* padre = nullptr);
    ~TfrmEstaciones() override;

    void TraeEstacion(int estacion) { Trae(estacion); }
    void Trae(int clave) override;
    // A pick of the selection dialog loads that terminal.
    void Entrega(const Fila& fila) override;
    // "Leer datos de la terminal".
    void btnLeerDatosTerminalClick();

    // Set by a good read, cleared by Nuevo, a load, the start of every read
    // and a save.
    bool datosLeidos() const { return datosLeidos_; }
    // Where the terminals listen; only tests point elsewhere.
    void fijaPuerto(int puerto) { puerto_ = puerto; }

    QLineEdit* edPassword() const { return edPassword_; }
    QCheckBox* cbMostrar() const { return cbMostrar_; }
    QPushButton* btnLeerDatosTerminal() const { return btnLeer_; }

protected:
    void leeControles() override;
    void muestra() override;

private:
    LectorDeTerminal lector_;
    bool datosLeidos_ = false;
    int puerto_ = kPuertoDeTerminal;
    QLineEdit* edPassword_ = nullptr;
    QCheckBox* cbMostrar_ = nullptr;
    QPushButton* btnLeer_ = nullptr;
};

// The modal dialog "Estaciones" holding the window; the caller frees it.
QDialog* creaDialogoEstaciones(ContextoDeVentana& ctx, QWidget* padre = nullptr);
