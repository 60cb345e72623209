#pragma once

#include "ui/Sesion.h"

#include <QString>

// Clears the table and names entries 1 to 55 after the option table's
// menu items (entry 7 repeats entry 6).
void InitAccesos(TablaDeAccesos& tabla);

// Decodes an access string into the table. Shorter than 80 characters:
// nothing changes. Returns false in that case.
bool PoneAccesos(TablaDeAccesos& tabla, const QString& accesos);

// Every named entry loses its four rights.
void QuitaAccesos(TablaDeAccesos& tabla);

// The right of one option by menu item name (without regard to case). SYSDBA
// gets every right on options that are not reports. Unknown name: an empty
// right with Posicion -1.
TAcceso TraeAcceso(const TablaDeAccesos& tabla, const QString& opcion, const QString& usuario);

TAcceso HexToAcceso(QChar digito);
QChar AccesoToStrHex(const TAcceso& acceso);

QString AccesosAdministrador();
QString AccesosNormal();

// The string the rights editor stores: 80 "0" with each entry's digit at its position.
QString AccesosDeTabla(const TablaDeAccesos& tabla);


// ---------------------------------------------------------------- window

#include "ui/ContextoDeVentana.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QAction;
class TRejillaEditable;

inline const QString kSeleccioneUsuarioValido = QStringLiteral("Seleccione un usuario del sistema válido");
inline const QString kDerechosActualizados = QStringLiteral("Los derechos del usuario han sido actualizados");

// "Accesos": the rights string of one user, edited in a grid of options.
class TfrmAccesos : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAccesos(ContextoDeVentana& ctx, QWidget* padre = nullptr);

    enum Columna { ColPosicion, ColOpcion, ColAcceso, ColAnadir, ColModificar, ColSuprimir };

    bool TraeUsuario(const QString& login);
    // Double click on a cell: toggles it and keeps the row coherent.
    void cambiaCelda(int fila, int columna);
    void Nuevo();
    void Guardar();
    void ponModificar(bool activo);
    bool modificando() const { return modificar_; }
    // The string the grid stands for now.
    QString accesosDeRejilla() const;

    TRejillaEditable* rejilla() const { return rejilla_; }
    QLineEdit* edLogin() const { return login_; }
    QLabel* lblNombre() const { return nombre_; }
    QLabel* lblNivel() const { return nivel_; }
    QAction* accionGuardar() const { return accionGuardar_; }
    // The row of an entry of the rights table; -1 when none.
    int filaDePosicion(int posicion) const;

private:
    void llenaRejilla(const QString& accesos);
    void ponCelda(int fila, int columna, bool si);

    ContextoDeVentana& ctx_;
    QLineEdit* login_;
    QLabel* loginCargado_;
    QLabel* nombre_;
    QLabel* nivel_;
    TRejillaEditable* rejilla_;
    QPushButton* nuevo_;
    QPushButton* guardar_;
    QAction* accionModificar_;
    QAction* accionGuardar_;
    QString accesos_;
    bool modificar_ = false;
};
