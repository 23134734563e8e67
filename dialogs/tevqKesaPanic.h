#pragma once
// The test-mode trap of the windows (F1 held for two seconds): with the
// feature module "itsg" on for the current company it simulates an internal
// communication error and ends the program as a broken invariant does.

class tevqKesaIf;

void tevqKesaPanic(tevqKesaIf *kesa);
