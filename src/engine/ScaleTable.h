#pragma once

#include "MusicTheory.h"

namespace MusicTheory
{
    /** The scale rows in menu order; read through MusicTheory::scales(). */
    std::vector<ScaleDefinition> makeScaleTable();
}
