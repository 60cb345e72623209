/*
 * Registers the Qt environment when this binary's statics are initialized.
 */
#include "support/EntornoQt.h"

[[maybe_unused]] static const bool entorno = registraEntornoQt();
