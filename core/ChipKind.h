#pragma once
// Names the chip a dump belongs to, judged only by its size and the chosen series.

#include <string>

enum TSeries { ser93, ser24 };

// Item 0 of the series selector is "93cXX"; every other item means the 24cXX series.
TSeries SeriesFromIndex(int itemIndex);

std::string ChipKindName(TSeries series, int count);
