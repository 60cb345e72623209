/*
 * Builds the program's small standalone windows: a placeholder for options not built yet, a
 * calendar, a four-operation calculator, an about box and a skin chooser. Each constructor lays
 * out its widgets and wires their signals. The calculator is the one window with state of its own:
 * a running total, a pending operator and whether the next digit starts a new number. The skin
 * chooser reads and writes the Skin and AplicarSkin preferences and asks the main window to apply
 * or drop a style sheet.
 */
#include "app/VentanasBasicas.h"

#include "app/Main.h"
#include "platform/Preferencias.h"
#include "platform/Version.h"
#include "ui/Formatos.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Lays out an optional row of buttons above a large title and an "En construcción" label. The
// buttons carry the object names btnNuevo, btnGuardar and btnSuprimir, so other code can find them
// by name.
VentanaEnConstruccion::VentanaEnConstruccion(const QString& titulo, bool conBotones, QWidget* padre) : QWidget(padre)
{
    auto* l = new QVBoxLayout(this);
    if (conBotones) {
        auto* botones = new QHBoxLayout;
        for (const char* nombre : {"btnNuevo", "btnGuardar", "btnSuprimir"}) {
            // The caption drops the "btn" prefix, so "btnGuardar" shows as "Guardar".
            auto* b = new QPushButton(QString::fromLatin1(nombre).mid(3));
            b->setObjectName(QString::fromLatin1(nombre));
            botones->addWidget(b);
        }
        botones->addStretch();
        l->addLayout(botones);
    }
    auto* t = new QLabel(titulo);
    t->setObjectName(QStringLiteral("lblTitulo"));
    QFont f = t->font();
    f.setPointSize(f.pointSize() + 4);
    t->setFont(f);
    auto* c = new QLabel(QStringLiteral("En construcción"));
    c->setObjectName(QStringLiteral("lblEnConstruccion"));
    l->addWidget(t, 0, Qt::AlignHCenter);
    l->addWidget(c, 0, Qt::AlignHCenter);
    l->addStretch();
}

// The dialog is parented to padre and returned without being shown, so the caller decides when to
// run it. Its single Aceptar button is wired to accept().
QDialog* creaDialogoEnConstruccion(QWidget* padre, const QString& titulo)
{
    auto* d = new QDialog(padre);
    d->setWindowTitle(titulo);
    auto* l = new QVBoxLayout(d);
    l->addWidget(new QLabel(QStringLiteral("En construcción")));
    auto* b = new QDialogButtonBox;
    b->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    QObject::connect(b, &QDialogButtonBox::accepted, d, &QDialog::accept);
    l->addWidget(b);
    return d;
}

TfrmCalendario::TfrmCalendario(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("TfrmCalendario"));
    auto* l = new QVBoxLayout(this);
    encabezado_ = new QLabel;
    encabezado_->setObjectName(QStringLiteral("lblFecha"));
    calendario_ = new QCalendarWidget;
    calendario_->setLocale(QLocale(QLocale::Spanish, QLocale::Mexico));
    l->addWidget(encabezado_, 0, Qt::AlignHCenter);
    l->addWidget(calendario_, 1);
    // Called once right away so the header shows the initial selection before any pick, then again
    // on each selection change.
    auto actualiza = [this] { encabezado_->setText(fechaLarga(calendario_->selectedDate())); };
    connect(calendario_, &QCalendarWidget::selectionChanged, this, actualiza);
    actualiza();
}

TfrmCalculadora::TfrmCalculadora(QWidget* padre) : QDialog(padre)
{
    setWindowTitle(QStringLiteral("Calculadora"));
    auto* l = new QGridLayout(this);
    pantalla_ = new QLineEdit(QStringLiteral("0"));
    pantalla_->setReadOnly(true);
    pantalla_->setAlignment(Qt::AlignRight);
    l->addWidget(pantalla_, 0, 0, 1, 4);
    // Sixteen keys fill a 4×4 grid row by row: key i goes to row 1 + i/4, column i%4, so "*" (i =
    // 7) lands in row 2, column 3. Row 0 holds the display and row 5 the full-width C key.
    const char* teclas[] = {"7", "8", "9", "/", "4", "5", "6", "*", "1", "2", "3", "-", "0", ".", "=", "+"};
    for (int i = 0; i < 16; ++i) {
        const QString t = QString::fromLatin1(teclas[i]);
        auto* b = new QPushButton(t);
        connect(b, &QPushButton::clicked, this, [this, t] { tecla(t); });
        l->addWidget(b, 1 + i / 4, i % 4);
    }
    auto* borrar = new QPushButton(QStringLiteral("C"));
    connect(borrar, &QPushButton::clicked, this, [this] { tecla(QStringLiteral("C")); });
    l->addWidget(borrar, 5, 0, 1, 4);
}

QString TfrmCalculadora::pantalla() const
{
    return pantalla_->text();
}

// Digits build the displayed number. An operator folds the displayed number into acumulado_ using
// the pending operator, shows the total and becomes the new pending operator. Example: 2, +, 3, =
// sets acumulado_ to 2 on "+", then to 5 on "=", which clears the pending operator.
void TfrmCalculadora::tecla(const QString& t)
{
    // C resets the total, the pending operator and the display.
    if (t == u"C") {
        acumulado_ = 0;
        operacion_.clear();
        pantalla_->setText(QStringLiteral("0"));
        nuevoNumero_ = true;
        return;
    }
    // After an operator, the next digit replaces the display instead of appending to it.
    if (t.size() == 1 && (t[0].isDigit() || t == u".")) {
        QString s = nuevoNumero_ ? QString() : pantalla_->text();
        // A second decimal point in the same number is ignored.
        if (t == u"." && s.contains(u'.'))
            return;
        s += t;
        // A leading point gets a zero, so a "." typed first shows "0.".
        if (s.startsWith(u'.'))
            s.prepend(u'0');
        pantalla_->setText(s);
        nuevoNumero_ = false;
        return;
    }
    // Any other key (+ - * / =) acts as an operator and reads the display as a number.
    const double v = pantalla_->text().toDouble();
    // The pending operation is applied only when a number was typed since the last operator. Two
    // operators in a row just replace the pending one and leave the total alone.
    if (!operacion_.isEmpty() && !nuevoNumero_) {
        if (operacion_ == u"+")
            acumulado_ += v;
        else if (operacion_ == u"-")
            acumulado_ -= v;
        else if (operacion_ == u"*")
            acumulado_ *= v;
        else if (operacion_ == u"/") {
            // Division by zero shows "Error" and drops the pending operation; the total is left as
            // it was.
            if (v == 0) {
                pantalla_->setText(QStringLiteral("Error"));
                operacion_.clear();
                nuevoNumero_ = true;
                return;
            }
            acumulado_ /= v;
        }
    } else if (operacion_.isEmpty()) {
        // With no pending operation, the typed number starts the total.
        acumulado_ = v;
    }
    // The total is shown with up to 15 significant digits, so 0.1 + 0.2 displays 0.3.
    pantalla_->setText(QString::number(acumulado_, 'g', 15));
    // "=" leaves no pending operation. A following digit then starts a fresh calculation, while
    // another operator continues from the shown total.
    operacion_ = t == u"=" ? QString() : t;
    nuevoNumero_ = true;
}

TfrmAcercaDe::TfrmAcercaDe(const QString& razonSocial, QWidget* padre) : QDialog(padre)
{
    setWindowTitle(QStringLiteral("Acerca de..."));
    auto* l = new QVBoxLayout(this);
    auto* nombre = new QLabel(QStringLiteral("Chelvo"));
    QFont f = nombre->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    nombre->setFont(f);
    l->addWidget(nombre, 0, Qt::AlignHCenter);
    auto* version = new QLabel(QStringLiteral("Versión ") + QString::fromLatin1(kVersionChelvo));
    version->setObjectName(QStringLiteral("lblVersion"));
    l->addWidget(version, 0, Qt::AlignHCenter);
    auto* empresa = new QLabel(razonSocial);
    empresa->setObjectName(QStringLiteral("lblEmpresa"));
    l->addWidget(empresa, 0, Qt::AlignHCenter);
    auto* b = new QPushButton(QStringLiteral("Aceptar"));
    // The button calls close(), which ends a modal run as rejected, not accepted.
    connect(b, &QPushButton::clicked, this, &QDialog::close);
    l->addWidget(b, 0, Qt::AlignHCenter);
}

// The check box starts checked, and the current skin name comes from the application's "skin"
// property. A double-click on a list entry applies that skin at once.
TfrmSelectSkins::TfrmSelectSkins(TMainForm& main) : QDialog(&main), main_(main)
{
    setWindowTitle(QStringLiteral("Seleccionar Skins"));
    auto* l = new QVBoxLayout(this);
    aplicar_ = new QCheckBox(QStringLiteral("Aplicar Skin"));
    aplicar_->setChecked(true);
    l->addWidget(aplicar_);
    l->addWidget(new QLabel(QStringLiteral("Skin seleccionado:")));
    seleccionado_ = new QLabel(qApp->property("skin").toString());
    l->addWidget(seleccionado_);
    lista_ = new QListWidget;
    l->addWidget(lista_);
    auto* aceptar = new QPushButton(QStringLiteral("Aceptar"));
    l->addWidget(aceptar, 0, Qt::AlignRight);
    connect(aceptar, &QPushButton::clicked, this, &TfrmSelectSkins::Aceptar);
    connect(lista_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* i) { aplica(i->text()); });

    // Without the Skins folder, the saved preference is not read, the list stays empty and
    // toggling the box does nothing.
    const bool hayCarpeta = QDir(main_.carpetaSkins()).exists();
    if (hayCarpeta) {
        aplicar_->setChecked(Preferencias::lee(QStringLiteral("AplicarSkin")) == u"Si");
        llenaLista();
    }
    // Unchecking removes any skin. Checking rescans the folder and reapplies the shown skin, or
    // the first listed one when none is shown.
    connect(aplicar_, &QCheckBox::toggled, this, [this, hayCarpeta](bool si) {
        if (!hayCarpeta)
            return;
        if (!si) {
            main_.aplicaSkin(QString());
            return;
        }
        llenaLista();
        if (seleccionado_->text().isEmpty() && lista_->count() > 0)
            aplica(lista_->item(0)->text());
        else
            aplica(seleccionado_->text());
    });
}

void TfrmSelectSkins::llenaLista()
{
    lista_->clear();
    // Only .qss files are listed, sorted by name; chopped(4) strips the extension, so "Azul.qss"
    // lists as "Azul".
    const QStringList archivos = QDir(main_.carpetaSkins()).entryList({QStringLiteral("*.qss")}, QDir::Files, QDir::Name);
    for (const QString& a : archivos)
        lista_->addItem(a.chopped(4));
}

void TfrmSelectSkins::aplica(const QString& nombre)
{
    main_.aplicaSkin(nombre);
    seleccionado_->setText(nombre);
}

// The choices are persisted only here. Skins applied while browsing stay in effect even if the
// dialog is closed without Aceptar.
void TfrmSelectSkins::Aceptar()
{
    Preferencias::escribe(QStringLiteral("Skin"), seleccionado_->text());
    Preferencias::escribe(QStringLiteral("AplicarSkin"), aplicar_->isChecked() ? QStringLiteral("Si") : QStringLiteral("No"));
    accept();
}
