#pragma once

#include <QDialog>
#include <QWidget>

class QCalendarWidget;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class TMainForm;

// The window of an option that is not built yet. Options whose edit buttons
// follow the rights get the three buttons, so the rights still act on them.
class VentanaEnConstruccion : public QWidget {
    Q_OBJECT
public:
    VentanaEnConstruccion(const QString& titulo, bool conBotones, QWidget* padre = nullptr);
};

QDialog* creaDialogoEnConstruccion(QWidget* padre, const QString& titulo);

// "Calendario": a month calendar whose header shows the selected date.
class TfrmCalendario : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCalendario(QWidget* padre = nullptr);
    QCalendarWidget* calendario() const { return calendario_; }
    QLabel* encabezado() const { return encabezado_; }

private:
    QCalendarWidget* calendario_;
    QLabel* encabezado_;
};

// "Calculadora": the four operations, keyed or clicked.
class TfrmCalculadora : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCalculadora(QWidget* padre = nullptr);
    // Feeds one key: digits, ".", + - * /, "=", "C".
    void tecla(const QString& t);
    QString pantalla() const;

private:
    QLineEdit* pantalla_;
    double acumulado_ = 0;
    QString operacion_;
    bool nuevoNumero_ = true;
};

class TfrmAcercaDe : public QDialog {
    Q_OBJECT
public:
    TfrmAcercaDe(const QString& razonSocial, QWidget* padre = nullptr);
};

// "Seleccionar Skins": skins are style sheets in the folder "Skins" beside the program.
class TfrmSelectSkins : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectSkins(TMainForm& main);
    QCheckBox* cbAplicarSkin() const { return aplicar_; }
    QListWidget* lista() const { return lista_; }
    QLabel* seleccionado() const { return seleccionado_; }
    void Aceptar();
    void llenaLista();
    void aplica(const QString& nombre);

private:
    TMainForm& main_;
    QCheckBox* aplicar_;
    QListWidget* lista_;
    QLabel* seleccionado_;
};
