// One QApplication for the whole binary, made before the first test and
// destroyed after the last, while widgets can still be torn down cleanly.

#include "support/EntornoQt.h"

#include "platform/ClavePrograma.h"
#include "platform/Preferencias.h"
#include "support/BaseDePrueba.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

namespace {

class EntornoQt : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Running the binary by hand must not need a display either.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc_, argv_);
        QApplication::setOrganizationName(QStringLiteral("Chelvo"));
        QApplication::setApplicationName(QStringLiteral("ChelvoPruebas"));
        // Never the user's own preferences or program key.
        Preferencias::usaArchivo(basesDePrueba::carpeta() + QStringLiteral("/preferencias.ini"));
        usaArchivoClavePrograma(basesDePrueba::carpeta() + QStringLiteral("/clave-programa"));
    }

    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char nombre_[8] = "pruebas";
    char* argv_[2] = {nombre_, nullptr};
    std::unique_ptr<QApplication> app_;
};

} // namespace

bool registraEntornoQt()
{
    static const bool hecho = [] {
        ::testing::AddGlobalTestEnvironment(new EntornoQt);
        return true;
    }();
    return hecho;
}
