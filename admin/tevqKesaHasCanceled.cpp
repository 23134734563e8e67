#include "tevqKesaHasCanceled.h"

tevqKesaHasCanceled::~tevqKesaHasCanceled() = default;
