/*
 * Sets the C library's numeric locale to C for the whole process.
 */
#include "core/text/CLocale.h"

#include <clocale>

namespace vantrel {

void UseCNumericLocale() { std::setlocale(LC_NUMERIC, "C"); }

}  // namespace vantrel
