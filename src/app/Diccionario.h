#pragma once

#include <QWidget>

class QPushButton;
class QTableWidget;
class ContextoDeVentana;

// "Diccionario": the titles, descriptions and alignments of every field
// name, saved back to table `Diccionario` by field name.
class TfrmDiccionario : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDiccionario(ContextoDeVentana& ctx, QWidget* padre = nullptr);

    QTableWidget* sgDiccionario() const { return grid_; }
    QPushButton* btnGuardar() const { return guardar_; }

    // Reads the dictionary into the grid; an empty table leaves the grid as it is.
    void TraeDiccionario();
    // Writes every row in one transaction, then reloads the session's dictionary.
    void Guardar();

private:
    ContextoDeVentana& ctx_;
    QTableWidget* grid_;
    QPushButton* guardar_;
};

// Registers the windows of the application folder with the option table.
void registraVentanasDeLaAplicacion();

inline const QString kDiccionarioActualizado = QStringLiteral("Los datos del Diccionario han sido actualizados");
