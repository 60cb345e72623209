#pragma once

#include <QWidget>

class QPushButton;
class QTableWidget;
class TMainForm;

// "Diccionario": the titles, descriptions and alignments of every field
// name, saved back to table `Diccionario` by field name.
class TfrmDiccionario : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDiccionario(TMainForm& main, QWidget* padre = nullptr);

    QTableWidget* sgDiccionario() const { return grid_; }
    QPushButton* btnGuardar() const { return guardar_; }

    // Reads the dictionary into the grid; an empty table leaves the grid as it is.
    void TraeDiccionario();
    // Writes every row in one transaction, then reloads the session's dictionary.
    void Guardar();

private:
    TMainForm& main_;
    QTableWidget* grid_;
    QPushButton* guardar_;
};

// Registers the windows of this module with the main window's option table.
void registraVentanasDeReportes();

inline const QString kDiccionarioActualizado = QStringLiteral("Los datos del Diccionario han sido actualizados");
