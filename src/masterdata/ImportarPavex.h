#pragma once

#include "masterdata/ImportacionDeListas.h"

#include <QTableWidget>
#include <QWidget>
#include <array>

class ContextoDeVentana;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;

// A spreadsheet-like grid of text cells the person types or pastes a list
// into: the row numbers are the fixed column, cut, copy, paste and Delete
// work on the selected cells, and every apostrophe pasted arrives as a blank.
class TRejillaDeImportacion : public QTableWidget {
    Q_OBJECT
public:
    explicit TRejillaDeImportacion(const QStringList& titulos, QWidget* padre = nullptr);

    std::vector<RenglonDeLista> renglones() const;
    // Replaces every cell; the number of rows follows the list.
    void ponRenglones(const std::vector<RenglonDeLista>& renglones);

    // Pastes tab-separated rows at the current cell (the first cell when
    // none), adding rows as needed.
    void pega(const QString& texto);
    QString textoSeleccionado() const;
    void copia();
    void corta();
    void borraSeleccion();

signals:
    // The number of rows changed by a paste.
    void renglonesCambiados(int n);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void pegaDelPortapapeles();
};

class TfrmImportarPavex : public QWidget {
    Q_OBJECT
public:
    explicit TfrmImportarPavex(ContextoDeVentana& ctx, QWidget* padre = nullptr);

    // "Importar" of a list's tab.
    void Importar(ListaDeImportacion lista);
    // "Generar Claves" of a list's tab.
    void GenerarClaves(ListaDeImportacion lista);
    // "Actualizar empleados de Chelvo Enroll".
    void ActualizarChelvoEnroll();
    void btnAyudaClick();

    void ponNoRepetir(ListaDeImportacion lista, NoRepetir modo);
    NoRepetir noRepetir(ListaDeImportacion lista) const;

    QTabWidget* pcImportar() const { return tabs_; }
    TRejillaDeImportacion* rejilla(ListaDeImportacion lista) const { return pestana(lista).rejilla; }
    QSpinBox* seNumReg(ListaDeImportacion lista) const { return pestana(lista).seNumReg; }
    QPushButton* btnImportar(ListaDeImportacion lista) const { return pestana(lista).btnImportar; }
    QPushButton* btnGenerarClaves(ListaDeImportacion lista) const { return pestana(lista).btnGenerarClaves; }
    QPushButton* btnActualizarChelvoEnroll() const { return btnActualizar_; }
    QLabel* lblStatus() const { return lblStatus_; }

private:
    struct Pestana {
        TRejillaDeImportacion* rejilla = nullptr;
        QSpinBox* seNumReg = nullptr;
        QPushButton* btnImportar = nullptr;
        QPushButton* btnGenerarClaves = nullptr;
        QGroupBox* rgNoRepetir = nullptr;
        QButtonGroup* grupo = nullptr;
    };
    const Pestana& pestana(ListaDeImportacion lista) const { return pestanas_[size_t(lista)]; }
    QWidget* creaPestana(ListaDeImportacion lista);
    void muestraAvance(const QString& status);

    ContextoDeVentana& ctx_;
    QTabWidget* tabs_ = nullptr;
    QLabel* lblStatus_ = nullptr;
    QPushButton* btnActualizar_ = nullptr;
    std::array<Pestana, 5> pestanas_;
};
