#pragma once

#include "ui/ContextoDeVentana.h"

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QAction;

// One program user as the users window edits him.
struct DatosDeUsuario {
    QString login;
    QString clave;
    QString repeticion;
    QString nombre;
    QString paterno;
    QString materno;
    int nivel = 0;  // 0 Normal, 1 Administrador
    int departamento = 0;
    int proyecto = 0;
};

inline const QString kFaltaLogin = QStringLiteral("Falta el login del Usuario");
inline const QString kClaveEnBlanco = QStringLiteral("El password no puede quedar en blanco");
inline const QString kErrorEnPassword = QStringLiteral("Error en el password");
inline const QString kLoginConSignos = QStringLiteral("Error: El login contiene signos no permitidos");
inline const QString kLoginReservado = QStringLiteral("Error: Este login esta reservado");
inline const QString kLoginLargo = QStringLiteral("Error: El login no puede tener más de 20 caracteres");
inline const QString kTransaccionCompletada = QStringLiteral("La transacción ha sido completada");
inline const QString kUsuarioSuprimido = QStringLiteral("El registro ha sido Suprimido");
inline const QString kSeleccioneUnUsuario = QStringLiteral("Seleccione un Usuario");
inline const QString kLoginNoRegistrado = QStringLiteral("Este login no ha sido registrado");

// The first refusal of a user's data, checked before anything changes;
// empty when the data may be saved.
QString validaUsuario(const DatosDeUsuario& d);

// Saves a user as the users window does: server login (or, without a
// server, the program's own password hash), grants, the `Usuarios` row and
// the activity log. `accesosCargados` is the string of the loaded user,
// kept as it is; a new user gets the string of his level. Every outcome is
// shown with Mensaje(); true when the user was saved.
bool GuardaUsuario(ContextoDeVentana& ctx, const DatosDeUsuario& d, const QString& accesosCargados = {});

// Deletes a user (server login or password hash, and `Usuarios` row) after
// asking. True when deleted.
bool SuprimeUsuario(ContextoDeVentana& ctx, const QString& login);

// "Usuarios": creates, changes and deletes a program user.
class TfrmUsuarios : public QWidget {
    Q_OBJECT
public:
    explicit TfrmUsuarios(ContextoDeVentana& ctx, QWidget* padre = nullptr);

    // Loads a user by login; false (with its message) when unknown.
    bool TraeUsuario(const QString& login);
    void Nuevo();
    void Guardar();
    void Suprimir();
    void ponModificar(bool activo);
    bool modificando() const { return modificar_; }
    void TraeDepartamento();
    void TraeProyecto();

    QLineEdit* edLogin() const { return login_; }
    QLabel* lblLogin() const { return loginCargado_; }
    QLineEdit* edPassword() const { return clave_; }
    QLineEdit* edPassword2() const { return repeticion_; }
    QLineEdit* edNombre() const { return nombre_; }
    QLineEdit* edPaterno() const { return paterno_; }
    QLineEdit* edMaterno() const { return materno_; }
    QComboBox* cbNivel() const { return nivel_; }
    QLineEdit* edDepartamento() const { return departamento_; }
    QLineEdit* edProyecto() const { return proyecto_; }
    QLabel* lblDepartamento() const { return lblDepartamento_; }
    QLabel* lblProyecto() const { return lblProyecto_; }
    const QString& accesosCargados() const { return accesos_; }

private:
    void limpia();
    DatosDeUsuario datos() const;

    ContextoDeVentana& ctx_;
    QLineEdit* login_;
    QLabel* loginCargado_;
    QLineEdit* clave_;
    QLineEdit* repeticion_;
    QLineEdit* nombre_;
    QLineEdit* paterno_;
    QLineEdit* materno_;
    QComboBox* nivel_;
    QLineEdit* departamento_;
    QLabel* lblClaveDepartamento_;
    QLabel* lblDepartamento_;
    QLineEdit* proyecto_;
    QLabel* lblClaveProyecto_;
    QLabel* lblProyecto_;
    QPushButton* nuevo_;
    QPushButton* guardar_;
    QPushButton* suprimir_;
    QPushButton* buscaDepartamento_;
    QPushButton* buscaProyecto_;
    QAction* accionModificar_;
    QString accesos_;
    int claveDepartamento_ = 0;
    int claveProyecto_ = 0;
    bool modificar_ = false;
};
