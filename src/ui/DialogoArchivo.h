#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class QWidget;

// What a save dialog is asked for: default extension, initial file name
// and filter, as each export gives them.
struct PeticionDeArchivo {
    QString extension;
    QString nombreInicial;
    QString filtro;
};

// Asks for a file name to write. nullopt when the person cancels.
std::optional<QString> PideArchivoParaGuardar(QWidget* padre, const PeticionDeArchivo& peticion);

// Opens a written file with its default application, never through a shell.
void AbreArchivoExportado(const QString& ruta);

// The local date and time exports print.
QDateTime Ahora();

// While alive, no dialog shows and nothing is launched: save dialogs take
// their answers from the queue (nullopt cancels; an empty queue cancels),
// opened files are recorded, and Ahora() gives the fixed instant when set.
// The newest instance takes over until it is destroyed.
class SimuladorDeArchivos {
public:
    SimuladorDeArchivos();
    ~SimuladorDeArchivos();
    SimuladorDeArchivos(const SimuladorDeArchivos&) = delete;
    SimuladorDeArchivos& operator=(const SimuladorDeArchivos&) = delete;

    void responde(std::optional<QString> nombre) { respuestas_.append(std::move(nombre)); }
    void fijaAhora(const QDateTime& ahora) { ahora_ = ahora; }

    const QList<PeticionDeArchivo>& peticiones() const { return peticiones_; }
    const QStringList& abiertos() const { return abiertos_; }

    static SimuladorDeArchivos* activo();
    std::optional<QString> pide(const PeticionDeArchivo& p);
    void abre(const QString& ruta) { abiertos_ << ruta; }
    std::optional<QDateTime> ahora() const { return ahora_; }

private:
    SimuladorDeArchivos* anterior_;
    QList<std::optional<QString>> respuestas_;
    QList<PeticionDeArchivo> peticiones_;
    QStringList abiertos_;
    std::optional<QDateTime> ahora_;
};
