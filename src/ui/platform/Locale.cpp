/*
 * Forces the C library to parse and print numbers with a decimal point.
 */
#include "ui/platform/Locale.h"

#include <clocale>

void FixNumericLocale() { std::setlocale(LC_NUMERIC, "C"); }
