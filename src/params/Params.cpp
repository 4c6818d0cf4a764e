#include "Params.h"

Params::Params() = default;
Params::~Params() = default;
