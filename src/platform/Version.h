#pragma once

// The program's version text, shown in the caption, the about box and
// compared against a database's version at login.
inline constexpr const char* kVersionChelvo = "2.5.60";
