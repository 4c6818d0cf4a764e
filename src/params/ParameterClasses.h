#pragma once

// Every parameter class, for the code that builds and wires them.
#include "VelaParam.h"
#include "VelaParamFilterSlot.h"
#include "VelaParamModDepth.h"
#include "VelaParamModulators.h"
#include "VelaParamSelectors.h"
