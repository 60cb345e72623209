#pragma once

#include <QDialog>

class QListWidget;
class TRejillaDeDatos;

// "Seleccionar Columnas": one check per grid column; checking or unchecking
// shows or hides the column at once.
class TfrmSeleccionarColumnas : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSeleccionarColumnas(TRejillaDeDatos& rejilla, QWidget* padre = nullptr);

    QListWidget* lista() const { return lista_; }

private:
    TRejillaDeDatos& rejilla_;
    QListWidget* lista_;
};
