#pragma once

// Registers the payroll interface windows with the option table.
void registraVentanasDeNomina();
