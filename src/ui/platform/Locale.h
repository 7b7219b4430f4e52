#pragma once

// Qt sets the C library's locale from the environment when the application object is made; under a
// decimal-comma locale "%lf" would then read "1.5" as 1 and write "1,500000". Call right after it.
void FixNumericLocale();
