/*
 * Defines the module's out-of-line destructor and its name setter.
 */
#include "app/calibrator/color_math_module.h"

#include <utility>

CColorMathModule::~CColorMathModule() = default;

void CColorMathModule::SetName(std::string name) { m_name = std::move(name); }
