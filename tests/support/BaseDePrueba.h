#pragma once

#include "db/Conexion.h"

#include <gtest/gtest.h>

#include <QString>
#include <functional>

// Test databases. A template is created once per test binary (the first
// time one is asked for) and each test gets its own copy of the file:
// copying is far faster than creating.
namespace basesDePrueba {

// Folder of this process's test files; removed when the process ends.
QString carpeta();

// What the template holds beyond an empty database. Set it before the
// first copy is asked for (e.g. in a test environment).
void fijaPreparacion(std::function<void(const Conexion&)> prepara);

// A new copy of the template, named after `nombre`, ready to open embedded.
QString copia(const QString& nombre);

// A new copy of a whole company database (schema, seeds, dictionary,
// roles and the `Empresa` row), made once per test binary.
QString copiaEmpresa(const QString& nombre);

// Embedded connection parameters for a local file (SYSDBA, no password).
ParametrosConexion embebida(const QString& ruta, const QString& rol = {});

} // namespace basesDePrueba

// A test with its own embedded database copy, opened as SYSDBA.
class PruebaConBase : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString ruta;
    Conexion cx;
};

// A test with its own copy of a company database, opened as SYSDBA.
class PruebaConEmpresa : public PruebaConBase {
protected:
    void SetUp() override;
};
