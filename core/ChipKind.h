#pragma once
// Names the chip a dump belongs to, judged only by its size and the chosen series.

#include <string>
#include <vector>

// The series of the Series box, in the order of its items: the Microwire and I2C EEPROMs,
// then the SPI EEPROMs and the SPI flash.
enum TSeries { ser93, ser24, ser95, ser25 };

// The texts of the Series box's items, item 0 first; item i is series i.
const std::vector<std::string>& SeriesLabels();

// The series of an item of the Series box. Item 0 is "93cXX"; an index that is no item
// (-1 when none is chosen) means the 24cXX series, as item 1 does.
TSeries SeriesFromIndex(int itemIndex);

// The chip of the series that holds exactly count bytes; "unknown" when it has none.
std::string ChipKindName(TSeries series, int count);
